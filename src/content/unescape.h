// Undoing the escapes and comments that scripts hide their words behind.
#pragma once

#include <span>

#include "core/host.h"
#include "core/span.h"

namespace zq {

// Decodes %HH, %u00HH, \xHH, \u00HH, &#D; and &#xH; in place. A decoded letter is written in lower case, and
// a value outside printable ASCII as a space. The byte that breaks an escape off does not begin another.
void text_unescape_once(TextBuffer& text);
// Gives what repeating that until nothing changes gives, however deeply the escapes are nested, at a cost
// that grows with the text alone. The first whole passes, which are all that most texts need, take no memory.
// After them it takes from the host up to 9 bytes for each byte of the text, and answers RES_OUT_OF_MEMORY,
// with the text half decoded, when it cannot have them.
Status text_unescape(TextBuffer& text, const HostContext& host);
constexpr i32 UNESCAPE_WHOLE_PASSES = 4;
// The same without whole passes: it follows the runs of escapes that break each other off, and after the
// first pass looks again only where the last one decoded something.
Status text_unescape_in_runs(TextBuffer& text, const HostContext& host);

// Writes the printable characters of the calls chr(N), in lower case, until `out` is full. Returns how many.
i32 text_decode_chr_calls(TextSpan text, std::span<u8> out);
// The same over the bytes start..end, both included, which must lie in the text. An `end` of 0 is its last
// byte.
i32 text_decode_chr_range(TextSpan text, i32 start, i32 end, std::span<u8> out);

// Whether a text of more than 8 bytes begins with a conditional-compilation word, '@' included.
bool text_is_cc_directive(TextSpan text);
// Removes the block comments outside quotes, except those that begin with such a word and, once a directive
// that turns conditional compilation on has stood outside quotes and removed comments, every one that opens
// with "/*@", whose code JScript then runs. True when there were any.
bool text_strip_comments(TextBuffer& text);

}  // namespace zq
