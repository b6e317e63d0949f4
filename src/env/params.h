// The argument of the function variables that take bounds and a list of words, such as
//     $MIN:-500,$RANGE:80,$MUL:['one','two']
// The bounds are optional, and each ends with a comma. The list, after $STR: or $MUL:[, comes last.
#pragma once

#include <array>
#include <optional>

#include "js/word_dictionary.h"

namespace zq {

constexpr size_t PARAM_WORDS_MAX = 22;

struct RuleFunctionParams {
    i32 min = 0;
    i32 max = 0;
    i32 range = NOT_FOUND;
    std::array<WordId, PARAM_WORDS_MAX> words{};
    size_t word_count = 0;

    WordList word_list() const { return {words.data(), word_count}; }
};

// No value when the text is malformed or lists anything but dictionary words. `buffer_length` is the length
// of the scan text: the default of `max`, and what a negative $MIN: counts back from.
std::optional<RuleFunctionParams> env_parse_params(TextSpan text, i32 buffer_length,
                                                   const WordDictionary& dictionary);

}  // namespace zq
