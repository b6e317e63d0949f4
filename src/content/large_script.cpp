#include "content/large_script.h"

#include "content/classifier.h"
#include "core/char_class.h"
#include "words/word_view.h"

namespace zq {
namespace {

constexpr i32 KIB = 1024;
constexpr i32 MIB = 1024 * KIB;

// Real code shows at least this many different typing words in its head.
constexpr i32 DISTINCT_WORDS_OF_CODE = 3;

bool opens_with_line_comment(const TypeDetector& detector) {
    return detector.size < 256 * KIB && detector.head.starts_with("//");
}

// A filter list's and a VBScript family's markers are typing words, but in a text that typing took for a
// script they marked nothing: a line in front that holds one is a comment or a string, and says nothing of
// the code.
constexpr WordId MARKERS_OF_OTHER_FILES[] = {w::bracket_adblock, w::safa7_22};

i32 distinct_words_of_code(const WordView& words) {
    const auto marks = [&words](WordId word) { return words.has(word); };
    return words.distinct_words() - static_cast<i32>(std::ranges::count_if(MARKERS_OF_OTHER_FILES, marks));
}

i32 words_of_code(const WordView& words) {
    return words.total_words() - words.count_of(MARKERS_OF_OTHER_FILES);
}

// The head is one string with hardly any blanks.
bool opens_with_long_string(const TypeDetector& detector) {
    return detector.size < 512 * KIB && detector.head.starts_with("\"") &&
           detector.head.len == HOST_BUFFER_MAX && detector.norm_head.len > 19 * KIB;
}

// A head with next to no variety: a payload, filler, or one statement over and over.
bool has_monotonous_head(const TypeDetector& detector, const WordView& words) {
    if (words_of_code(words) < 10 && detector.type == CT_JAVASCRIPT) return true;
    if (words.count(w::var_blank) > 20 || words.count(w::function) > 50) return true;
    if (words_of_code(words) < 5) {
        if (opens_with_line_comment(detector)) return true;
        if (opens_with_long_string(detector))
            return std::ranges::all_of(detector.head.sub(1, KIB - 1), is_hex_digit);
    }
    return ctype_has_repeated_comment_block(detector.norm_head);
}

// A library with a coin miner attached to its end.
bool ends_with_miner(const TypeDetector& detector, const WordView& words) {
    if (detector.size >= MIB || detector.type != CT_JAVASCRIPT || detector.norm_tail.len <= 16 * KIB)
        return false;
    const KeywordTable& table = kw_get_table(*detector.index);
    const TextSpan end = detector.norm_tail.span().last(300);
    return (words.has(w::jquery, 0, 100) && kw_find_word_text(table, end, w::dot_anonymous_paren)) ||
           kw_find_word_text(table, end, w::miner);
}

bool is_large_javascript(const TypeDetector& detector, const WordView& words) {
    if (detector.size >= 2 * MIB || (detector.type != CT_NONE && detector.type != CT_JAVASCRIPT))
        return false;
    if (distinct_words_of_code(words) < DISTINCT_WORDS_OF_CODE) return has_monotonous_head(detector, words);
    if (opens_with_line_comment(detector)) return words_of_code(words) < 20;
    return ends_with_miner(detector, words);
}

// One that carries an executable, in any of three spellings.
bool is_large_vbscript(const TypeDetector& detector, const WordView& words) {
    return detector.size < 4 * MIB && detector.type == CT_VBSCRIPT &&
           words.has_any({w::tvqqaamaaaaeaaaa, w::n77_90_144, w::n4d5a90});
}

// Libraries are a favourite place to inject code.
bool has_library_banner(const WordView& words) {
    if (words.has(w::mootools, 0, KIB) || words.has(w::jquery, 0, 16 * KIB) ||
        words.has(w::prototype_javascript_framework, 0, 4 * KIB))
        return true;
    if (words.has(w::bind, 0, 200) && words.has(w::webpack, 0, 200)) return true;
    if (words.has(w::licensed, 0, 4 * KIB)) {
        const i32 notice = words.first(w::copyright).or_minus_one();
        return notice != NOT_FOUND && words.has(w::licensed, notice, notice + 200);
    }
    return words.has(w::slash_star_bang, 0, 100) ||
           (words.has(w::http_colon, 0, KIB) && words.has(w::license, 0, 2 * KIB)) ||
           (words.has(w::document_write, 0, 100) && words.has(w::iframe, 0, 100) &&
            words.has(w::dot_php, 0, 150));
}

bool is_large_library(const TypeDetector& detector, const WordView& words) {
    return detector.size < 3 * MIB && detector.type == CT_JAVASCRIPT && detector.norm_tail.len > 10 * KIB &&
           has_library_banner(words);
}

}  // namespace

void ctype_classify_large_script(TypeDetector& detector) {
    const WordView words(*detector.index, KW_SLOT_TYPING, detector.norm_head);
    if (is_large_javascript(detector, words)) {
        detector.type = CT_JAVASCRIPT;
        detector.subtype = SUBTYPE_LARGE;
    } else if (is_large_vbscript(detector, words)) {
        detector.subtype = SUBTYPE_LARGE;
    } else if (is_large_library(detector, words)) {
        detector.subtype = SUBTYPE_LARGE_MARKED;
    }
}

}  // namespace zq
