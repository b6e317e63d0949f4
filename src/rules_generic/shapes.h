// What rules in several tables of the generic set ask.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// A script of min..max bytes with next to no markup around it.
inline bool is_bare_script(const RuleView& v, i32 min, i32 max = INT32_MAX) {
    return between(v.length, min, max) && v.page.element_count() < 10;
}

// The same, and stripping its comments and escapes took away at most `slack` bytes.
inline bool is_plain_script(const RuleView& v, i32 min, i32 max, i32 slack) {
    return is_bare_script(v, min, max) && between(v.content.len, v.length, v.length + slack);
}

// The plus signs with a quote at most two bytes away on either side, in a window of the content.
i32 count_quoted_pluses(const RuleView& v, i32 from, i32 length);
// Whether 2 KB from each inner fifth of the content hold more than `count` of them.
bool quoted_pluses_throughout(const RuleView& v, i32 count);

// The bytes that a base64 text is made of, without its padding.
i32 count_base64_bytes(TextSpan text);

// A loader that throws from removeChild, then decodes a list of fractions.
bool is_remove_child_loader(const RuleView& v);

// Whether a VBScript item holds the calls of one control's exploit and names the id of an object of its
// class.
bool scripts_exploited_object(const RuleView& v);

}  // namespace zq
