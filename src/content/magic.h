// File formats known by their first bytes, and data that was appended to an image.
#pragma once

#include "core/scan_context.h"

namespace zq {

// A format counts only where its header follows its signature as the format writes it: a text that begins
// with the same letters is MAGIC_TEXT.
Magic ctype_sniff_magic(TextSpan head);

// True for the formats that are left to other modules, and for a head too short to tell.
bool ctype_is_foreign_magic(Magic magic);

constexpr bool ctype_is_flash_magic(Magic magic) {
    return magic == MAGIC_SWF_COMPRESSED || magic == MAGIC_SWF;
}

// Each looks for the image's trailer in the object's tail, and narrows `tail` to what follows it.
bool ctype_find_gif_appended(TextSpan& tail);
bool ctype_find_jpeg_appended(TextSpan& tail);
bool ctype_find_png_appended(TextSpan& tail);

// A bitmap has no trailer, but its header gives its size: true when the object of `size` bytes is longer.
// Narrows `tail`, its last bytes, to what follows the image where the image ends inside it.
bool ctype_find_bmp_appended(TextSpan head, i32 size, TextSpan& tail);

}  // namespace zq
