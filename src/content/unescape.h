// Undoing the escapes and comments that scripts hide their words behind.
#pragma once

#include <span>

#include "core/span.h"

namespace zq {

// Decodes %HH, %u00HH, \xHH, \u00HH, &#D; and &#xH; in place. A decoded letter is written in lower case, and
// a value outside printable ASCII as a space. The byte that breaks an escape off does not begin another.
void text_unescape_once(TextBuffer& text);
// Repeats that until nothing changes, for at most UNESCAPE_PASSES_MAX passes.
void text_unescape(TextBuffer& text);
constexpr i32 UNESCAPE_PASSES_MAX = 32;

// Writes the printable characters of the calls chr(N), in lower case, until `out` is full. Returns how many.
i32 text_decode_chr_calls(TextSpan text, std::span<u8> out);
// The same over the bytes start..end, both included, which must lie in the text. An `end` of 0 is its last
// byte.
i32 text_decode_chr_range(TextSpan text, i32 start, i32 end, std::span<u8> out);

// Whether a text of more than 8 bytes begins with a conditional-compilation word, '@' included.
bool text_is_cc_directive(TextSpan text);
// Removes the block comments outside quotes, except those that hold such a word. True when there were any.
bool text_strip_comments(TextBuffer& text);

}  // namespace zq
