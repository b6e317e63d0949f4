// Gathering the strings that a script spreads over array literals.
#pragma once

#include <span>

#include "core/span.h"

namespace zq {

// Appends the short quoted elements of the arrays in `code` to the zero-terminated text in the zero-filled
// `buffer`, with a space after each array. Of an element in parentheses the last string counts, at any
// length. What does not fit is left out, and the first line is skipped. True when an array was closed.
bool jsrules_read_array_strings(TextSpan code, std::span<u8> buffer);

}  // namespace zq
