// Small readers for the inside of a call that a rule found near one of its words.
#pragma once

#include "rules/rule_view.h"

namespace zq {

enum CallArgumentType : u8 { CALL_ARG_NONE, CALL_ARG_NAME, CALL_ARG_STRING };

struct CallArguments {
    TextSpan args[3];  // a string without its quotes
    CallArgumentType arg_type[3] = {};
    i32 count = 0;

    // Whether there are exactly these arguments. CALL_ARG_NONE stands for one of either type.
    bool are(std::initializer_list<CallArgumentType> types) const;
};

// The first three arguments of the text's first call; none when there is no '(' or the text is under 3 bytes.
CallArguments wshrules_parse_call_args(TextSpan text);

// The name that the text begins with after any spaces; empty when there is none.
TextSpan wshrules_find_name(TextSpan text);
// The text's first name if a '(' follows it at once, else empty.
TextSpan wshrules_find_call_name(TextSpan text);
// The number of three to five digits that the text begins with after any spaces; empty when there is none.
TextSpan wshrules_find_number(TextSpan text);

// The number of VBScript conditions, and of its loop words.
i32 wshrules_count_left_bounded_word(const RuleView& v);
i32 wshrules_count_whole_word_triple(const RuleView& v);

// Obfuscators put their data into a variable at the very top: whether `name` occurs in the first `length`
// bytes.
inline bool is_named_early(const RuleView& v, TextSpan name, i32 length) {
    return contains(v.text.first(length), name);
}

// The argument of a call that has one name and nothing else; empty for any other call.
TextSpan sole_name_argument(TextSpan call);

// The argument between the '(' at `paren` and a ')' within twenty bytes; empty when either is missing.
TextSpan short_argument_at(const RuleView& v, Pos paren);

}  // namespace zq
