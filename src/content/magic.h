// File formats known by their first bytes, and data that was appended to an image.
#pragma once

#include "core/scan_context.h"

namespace zq {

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

// A bitmap has no trailer: true when it is longer than its header says, or too long for the tail to tell.
bool ctype_has_bmp_appended(TextSpan tail);

}  // namespace zq
