#include "content/script_reading.h"

#include <algorithm>

namespace zq {
namespace {

constexpr bool is_script_name_byte(u8 byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '$';
}

}  // namespace

WordId text_cc_directive(TextSpan text) {
    constexpr WordId DIRECTIVES[] = {w::at_cc_on, w::at_set, w::at_if, w::at_elif, w::at_else, w::at_end};
    if (text.at(0) != '@') return NO_CC_DIRECTIVE;
    for (const WordId directive : DIRECTIVES) {
        if (kw_starts_with_word(text, directive) &&
            !is_script_name_byte(text.at(kw_get_word_length(directive))))
            return directive;
    }
    return NO_CC_DIRECTIVE;
}

bool text_cc_turns_on(WordId directive) {
    return directive == w::at_cc_on || directive == w::at_set || directive == w::at_if;
}

}  // namespace zq
