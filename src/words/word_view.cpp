/*
 * Answers questions about the words of one text by passing them on to searches of a single index
 * slot. Absent range ends are turned away before they are dereferenced, and the searches' plain
 * integers come back as Pos values that can be absent in turn. The list and chain queries are
 * built from the single ones, so they inherit these checks.
 */
#include "words/word_view.h"

#include <cassert>

namespace zq {

bool WordView::has(WordId word, Pos from, Pos to) const {
    return from && to && kw_has_in_range(index_, slot_, indexed(word), *from, *to);
}

bool WordView::has_all(WordList words, Pos from, Pos to) const {
    // An empty list gives true here, even with an absent end, and false in has_any.
    return std::ranges::all_of(words, [&](WordId word) { return has(word, from, to); });
}

bool WordView::has_any(WordList words, Pos from, Pos to) const {
    return std::ranges::any_of(words, [&](WordId word) { return has(word, from, to); });
}

i32 WordView::count(WordId word, Pos from, Pos to) const {
    return from && to ? kw_count_in_range(index_, slot_, indexed(word), *from, *to) : 0;
}

i32 WordView::count_of(WordList words) const {
    i32 sum = 0;
    // A word listed twice is counted twice.
    for (const WordId word : words) sum += count(word);
    return sum;
}

bool WordView::counts(std::initializer_list<Occurs<WordId>> profile) const {
    return std::ranges::all_of(profile,
                               [this](const auto& row) { return counts(row.what, row.low, row.high); });
}

std::span<const i32> WordView::occurrences(WordId word, Pos from, Pos to) const {
    const i32 in_range = count(word, from, to);
    if (in_range == 0) return {};
    // Reached only with a nonzero count, so `from` is present. With positions 5, 20, 40, 90 and
    // the range 10..50, the count is 2 and the ordinal 1, which yields 20 and 40.
    return kw_get_positions(index_, slot_, word)
        .subspan(kw_find_first_ordinal(index_, slot_, word, *from), in_range);
}

Pos WordView::first(WordId word, Pos from) const {
    return from ? Pos::of(kw_find_first(index_, slot_, indexed(word), *from)) : Pos();
}

Pos WordView::first_of(WordList words, Pos from) const {
    // List order decides, not text order: if the first word stands at 90 and the second at 10, the
    // result is 90.
    for (const WordId word : words) {
        if (const Pos position = first(word, from)) return position;
    }
    return {};
}

Pos WordView::last(WordId word, Pos to) const {
    if (!to) return {};
    // The index search would take 0 as position 0, so "no upper bound" has to be translated.
    const i32 upto = *to == 0 ? INT32_MAX : *to;
    return Pos::of(kw_find_last_upto(index_, slot_, indexed(word), upto));
}

Pos WordView::whole(WordId word, Pos from, u8 sides) const {
    return from ? Pos::of(kw_find_whole_word(index_, slot_, indexed(word), *from, text_, sides)) : Pos();
}

i32 WordView::count_whole(WordList words, u8 sides) const {
    return kw_count_whole_words(index_, slot_, text_, indexed(words), sides);
}

i32 WordView::ifs() const {
    return count_whole({w::if_blank, w::if_paren}, WB_LEFT);
}

i32 WordView::loops() const {
    return count_whole({w::while_, w::for_});
}

Pos WordView::seq(i32 span, WordList words, Pos from, Pos limit) const {
    if (!from || !limit) return {};
    return Pos::of(kw_find_sequence(index_, slot_, span, *from, indexed(words), *limit));
}

Pos WordView::seq_of(i32 span, std::initializer_list<WordList> chains, Pos from) const {
    for (const WordList words : chains) {
        if (const Pos end = seq(span, words, from)) return end;
    }
    return {};
}

Pos WordView::seq_repeated(i32 times, i32 span, WordList words, Pos from, i32 step) const {
    Pos end = seq(span, words, from);
    // With a step of 0 the word that ends one chain can begin the next: the chain {a, a} over 10,
    // 20, 30 is found twice, but only once with a step of 1.
    for (i32 found = 1; end && found < times; ++found) end = seq(span, words, end + step);
    return end;
}

WordId WordView::indexed(WordId word) const {
    assert(kw_slot_has_word(slot_, word) && "this slot never holds the word, so the query is always false");
    return word;
}

WordList WordView::indexed(WordList words) const {
    // Called for the check alone; the list itself is returned unchanged.
    for (const WordId word : words) indexed(word);
    return words;
}

}  // namespace zq
