/*
 * Parses a function argument from left to right: bounds in any order, then one list of words,
 * which ends the parse. env_parse_params loops over the keywords, and the helpers for keywords and
 * numbers shorten its `rest` span, so each continues where the one before stopped. A malformed
 * bound gives no value, and neither does a text that has bounds but no list.
 */
#include "env/params.h"

#include "content/text_helpers.h"
#include "core/char_class.h"

namespace zq {
namespace {

// `$STR:` takes 5 bytes and the shortest list 3, so fewer than 8 cannot hold both.
constexpr i32 KEYWORD_REST_MIN = 8;
constexpr i32 NUMBER_DIGITS_MAX = 8;
constexpr i32 WORD_LIST_LENGTH_MIN = 3;

enum ParamKeyword { PARAM_NONE, PARAM_MIN, PARAM_MAX, PARAM_RANGE, PARAM_MIN_FROM_END, PARAM_STR, PARAM_MUL };

// These functions move `rest` past what they have read.

bool take(TextSpan& rest, TextSpan prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest = rest.from(prefix.len);
    return true;
}

ParamKeyword env_parse_param_keyword(TextSpan& rest) {
    if (rest.len < KEYWORD_REST_MIN) return PARAM_NONE;
    // Tested before `$MIN:`, which would match here too and leave the minus sign to the number
    // parser, where it counts as a missing digit.
    if (take(rest, "$MIN:-")) return PARAM_MIN_FROM_END;
    if (take(rest, "$MIN:")) return PARAM_MIN;
    if (take(rest, "$MAX:")) return PARAM_MAX;
    if (take(rest, "$RANGE:")) return PARAM_RANGE;
    if (take(rest, "$STR:")) return PARAM_STR;
    return rest.ends_with("]") && take(rest, "$MUL:[") ? PARAM_MUL : PARAM_NONE;
}

std::optional<i32> env_parse_param_number(TextSpan& rest) {
    const TextSpan digits = rest.first(text_skip_class(rest, CC_DIGIT));
    rest = rest.from(digits.len);
    // Eight digits reach at most 99999999, which fits an i32.
    if (digits.empty() || digits.len > NUMBER_DIGITS_MAX || !take(rest, ",")) return std::nullopt;
    return static_cast<i32>(text_parse_number(digits, 10));
}

// Reads from behind an opening quote. No value when the quote is never closed.
std::optional<WordId> parse_quoted_word(TextSpan& rest, const WordDictionary& dictionary) {
    u8 word[WORD_LENGTH_MAX + 1];  // a text that fills it is too long to be found
    i32 length = 0;
    while (!rest.empty()) {
        if (take(rest, "'")) return js_lookup_word(dictionary, {word, length});
        // Only the backslash is skipped; the quote behind it is then stored without being tested
        // as the closing one, so `it\'s'` is read as the word `it's`.
        if (rest.starts_with("\\'")) rest = rest.from(1);
        if (length <= WORD_LENGTH_MAX) word[length++] = rest[0];
        rest = rest.from(1);
    }
    return std::nullopt;
}

// The list ends at the first byte that cannot continue it.
bool env_parse_param_words(TextSpan rest, RuleFunctionParams& params, const WordDictionary& dictionary) {
    if (rest.len < WORD_LIST_LENGTH_MIN) return false;
    const auto take_token = [&rest](TextSpan token) {
        rest = rest.from(text_skip_blanks(rest));
        return take(rest, token);
    };
    while (take_token("'")) {
        const std::optional<WordId> word = parse_quoted_word(rest, dictionary);
        // An unclosed word ends the list without failing it, and the words before it stay. A word
        // outside the dictionary, or a 23rd word, refuses the whole argument.
        if (!word) break;
        if (*word == NO_WORD || params.word_count == PARAM_WORDS_MAX) return false;
        params.words[params.word_count++] = *word;
        take_token(",");
    }
    return true;
}

}  // namespace

std::optional<RuleFunctionParams> env_parse_params(TextSpan text, i32 buffer_length,
                                                   const WordDictionary& dictionary) {
    RuleFunctionParams params{.max = buffer_length};
    for (TextSpan rest = text;;) {
        rest = rest.from(text_skip_class(rest, CC_SPACE));
        const ParamKeyword keyword = env_parse_param_keyword(rest);
        if (keyword == PARAM_NONE) return std::nullopt;
        if (keyword == PARAM_STR || keyword == PARAM_MUL)
            return env_parse_param_words(rest, params, dictionary) ? std::optional(params) : std::nullopt;

        const std::optional<i32> number = env_parse_param_number(rest);
        if (!number) return std::nullopt;
        if (keyword == PARAM_MIN) params.min = *number;
        // In a buffer of 2000 bytes `$MIN:-500,` gives 1500; in one of 300 it gives 0 instead of
        // -200.
        if (keyword == PARAM_MIN_FROM_END) params.min = std::max(buffer_length - *number, 0);
        if (keyword == PARAM_MAX) params.max = *number;
        if (keyword == PARAM_RANGE) params.range = *number;
    }
}

}  // namespace zq
