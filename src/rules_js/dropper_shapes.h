// Traits that several families of JavaScript droppers share.
#pragma once

#include "content/concat.h"
#include "rules/rule_view.h"

namespace zq {

// How base64 of a script that opens with a variable declaration begins, in lower case; and after a quote.
constexpr std::string_view BASE64_SCRIPT = "dmfy";
constexpr std::string_view QUOTED_BASE64_SCRIPT = "Qdmfy";

// No letter stands right before or after the `length` bytes at `position`.
inline bool stands_alone(const JsRuleView& v, i32 position, i32 length) {
    return !is_letter(v.at(position - 1)) && !is_letter(v.at(position + length));
}

// How many of the words occur in `hay`.
i32 count_words_held(const JsRuleView& v, TextSpan hay, WordList words);

// The declaration at or after `from` is longer than `min_gap`, and one of the next three pairs of
// declarations lies about as far apart and before `limit`.
bool has_evenly_spaced_vars(const JsRuleView& v, Pos from, i32 min_gap, i32 tolerance, Pos limit = INT32_MAX);

// A name of 2 to 5 bytes that is assigned eval, or the start of that word, and where the word stands.
struct EvalAlias {
    TextSpan name;
    i32 position = 0;

    explicit operator bool() const { return !name.empty(); }
};

// Only the first such word beyond `after` is considered.
EvalAlias find_eval_alias(const JsRuleView& v, Pos after);

// The first occurrence of `name` in the text's last `tail` bytes is a call.
bool is_called_in_tail(const JsRuleView& v, TextSpan name, i32 tail);

// An automation object expands a path, and a later one creates the element that decodes base64.
bool decodes_base64_through_dom(const JsRuleView& v);

// Where the value begins when '=' follows `position`, with optional blanks on both sides.
Pos assigned_value(const JsRuleView& v, Pos position);

// Joins the concatenations in `uses`, with names replaced by the strings that `definitions` assigns to them.
struct JoinedOperands {
    i32 operand_count;
    TextSpan text;  // in the caller's buffer
};
JoinedOperands join_operands(TextSpan uses, TextSpan definitions, std::span<ConcatOperand> operands,
                             std::span<u8> buffer);

}  // namespace zq
