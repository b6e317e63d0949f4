// The form of text in which words are searched.
#pragma once

#include "core/span.h"

namespace zq {

// Lower-cases letters, drops control bytes, turns a run of blanks (space, tab, vertical tab, form feed)
// and non-ASCII bytes into one blank and a run of line breaks into one LF, and drops the blanks that start
// a line. U+2028 and U+2029, which end a script's line but not its string, become a CR each. `dest` holds
// source.len + 1 bytes and may be the source's own storage.
TextBuffer text_normalise(TextSpan source, u8* dest);

// The length of what text_normalise makes of the source: where a byte that it keeps ends up.
i32 text_normalised_length(TextSpan source);

}  // namespace zq
