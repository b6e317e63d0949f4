// The one encoding of a page whose escapes change what ASCII bytes mean, read as a browser reads it.
#pragma once

#include "core/span.h"

namespace zq {

// Whether a browser decodes the page as ISO-2022-JP: whether the first meta element of its first 1,024
// bytes that names an encoding names that one, and no byte-order mark speaks first.
bool text_declares_iso_2022_jp(TextSpan raw);

// Writes 0x80 over every byte that ISO-2022-JP reads as part of a Japanese character: from ESC $ @, ESC $ B
// or ESC ( I up to the next ESC ( B or ESC ( J. So a '<' or a letter in them makes no tag and no word, as to
// a browser, while every byte stays where it was.
void text_mask_iso_2022_jp(TextBuffer raw);

}  // namespace zq
