/*
 * Decides whether a scan text carries marks that exempt it from the rule sets. The public test
 * passes a fixed table of marks to the general one, which looks the words up through a view of the
 * keyword index and the text. Positions from the index are used to address bytes of that same
 * text, so the index has to be built after the last rewrite of it.
 */
#include "module/exclusions.h"

#include "core/char_class.h"
#include "words/word_view.h"

namespace zq {
namespace {

// One of these anywhere is enough.
constexpr WordId EXCLUDING_WORDS[] = {
    w::unset_1801, w::unset_1,    w::unset_932,  w::unset_1736, w::unset_1378, w::unset_1536, w::unset_1619,
    w::unset_887,  w::unset_185,  w::unset_265,  w::unset_965,  w::unset_1198, w::unset_980,  w::unset_972,
    w::unset_382,  w::unset_745,  w::unset_1487, w::unset_427,  w::unset_545,  w::unset_363,  w::unset_194,
    w::unset_1586, w::unset_1827, w::unset_1698, w::unset_520,  w::unset_1744, w::unset_1669, w::unset_696,
    w::unset_847,  w::unset_114,  w::unset_588,  w::unset_589,  w::unset_1601, w::unset_1158, w::unset_832,
    w::unset_551,  w::unset_455,  w::unset_221,  w::unset_347,  w::unset_35,   w::unset_1228, w::unset_266,
    w::unset_312,  w::unset_1409, w::unset_1597, w::unset_383,  w::unset_10,   w::unset_1533, w::unset_973,
    w::unset_833,  w::unset_1019, w::unset_92,   w::unset_700,  w::unset_1046, w::unset_533,  w::unset_1050,
    w::unset_1190, w::unset_1454, w::unset_963,  w::unset_1142, w::unset_272,  w::unset_495,  w::unset_773,
    w::unset_159,  w::unset_1441,
};

// These count only as the very beginning of the text.
constexpr WordId EXCLUDING_STARTS[] = {w::unset_1397, w::unset_925, w::unset_744, w::unset_163};

// These count when all of one row occur.
constexpr WordId SET_1[] = {w::unset_1722, w::unset_605};
constexpr WordId SET_2[] = {w::unset_1525, w::unset_568};
constexpr WordId SET_3[] = {w::unset_723, w::unset_922};
constexpr WordId SET_4[] = {w::unset_1798, w::unset_1000, w::unset_1491};
constexpr WordList EXCLUDING_SETS[] = {SET_1, SET_2, SET_3, SET_4};

}  // namespace

constexpr ExclusionMarks MODULE_EXCLUSIONS = {EXCLUDING_WORDS, EXCLUDING_SETS, EXCLUDING_STARTS,
                                              w::unset_295};

bool scan_is_excluded(const ScanContext& context) {
    return scan_is_excluded_by(context, MODULE_EXCLUSIONS);
}

bool scan_is_excluded_by(const ScanContext& context, const ExclusionMarks& marks) {
    const WordView words(*context.keyword_index, KW_SLOT_ALL, context.text);
    const auto has_all = [&](WordList set) { return words.has_all(set); };
    if (words.has_any(marks.anywhere) || std::ranges::any_of(marks.together, has_all)) return true;
    // Only a first occurrence at position 0 opens the text; a word first found at 7 does not count
    // here.
    if (std::ranges::any_of(marks.at_start, [&](WordId word) { return words.first(word) == 0; })) return true;

    // This one must not be the end of a longer name.
    const Pos position = words.first(marks.after_non_letter);
    // Only the first occurrence is judged, whatever stands before later ones. At position 5 the
    // byte at 4 must not be a letter; at 0 or 1 the answer is false. The position is compared
    // before it is dereferenced, so the order of the two tests matters.
    return position >= 2 && !is_letter(context.text.span()[*position - 1]);
}

}  // namespace zq
