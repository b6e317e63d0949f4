// Putting together the strings that a script assembles from pieces.
#pragma once

#include <span>

#include "core/span.h"

namespace zq {

// A name, or the contents of a quoted string, beside a '+'.
struct ConcatOperand {
    TextSpan text;
    bool is_string;
};

// Collects the operands of the text's concatenations, in order, until `out` is full. Returns how many.
i32 text_split_concat_operands(TextSpan text, std::span<ConcatOperand> out);
// Replaces each name whose first occurrence in `text` is assigned a quoted string by that string.
void text_resolve_concat_operands(TextSpan text, std::span<ConcatOperand> operands);
// Appends the strings among the operands, up to the first that would fill `out`. Returns the bytes written.
i32 text_join_concat_operands(std::span<const ConcatOperand> operands, std::span<u8> out);

// Turns 'ab' + 'cd' and "ab" & "cd" into one literal, in place, and 'ab' + "cd" into 'abcd', unless the
// second does not close on its line or holds the first one's quote. Returns the number of joins.
i32 text_join_string_literals(TextBuffer& text);

// Drops, in place, each backslash that continues a JavaScript string over a line break, with the line break,
// as its engine reads them: "ab\<LF>cd" becomes "abcd". Only a string that closes is read so, and none behind
// a line comment. True when the text became shorter.
bool text_join_continued_strings(TextBuffer& text);

}  // namespace zq
