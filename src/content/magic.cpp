#include "content/magic.h"

#include "content/encoded_script.h"
#include "core/byte_scan.h"
#include "core/text_search.h"

namespace zq {
namespace {

using namespace std::string_view_literals;

constexpr i32 HEAD_LENGTH_MIN = 30;

struct Signature {
    std::string_view bytes;
    Magic magic;
};

constexpr Signature SIGNATURES[] = {
    {"\xCA\xFE\xBA\xBE", MAGIC_JAVA_CLASS},
    {"%PDF-", MAGIC_PDF},
    {"PK\x03\x04", MAGIC_ZIP},
    {"Rar!", MAGIC_RAR},
    {"CWS", MAGIC_SWF_COMPRESSED},
    {"cws", MAGIC_SWF_COMPRESSED},
    {"FWS", MAGIC_SWF},
    {"fws", MAGIC_SWF},
    {"ITSF", MAGIC_CHM},
    {"GIF", MAGIC_GIF},
    {"\xFF\xD8\xFF", MAGIC_JPEG},
    {"\x89PNG\r\n\x1A\n", MAGIC_PNG},
    {ENCODED_SCRIPT_MARKER, MAGIC_ENCODED_SCRIPT},
    {"\x78\x01", MAGIC_ZLIB},
    {"\x78\x9C", MAGIC_ZLIB},
    {"\x78\xDA", MAGIC_ZLIB},
    {"BM", MAGIC_BMP},
};

constexpr std::string_view PNG_END_CHUNK = "\0\0\0\0IEND\xAE\x42\x60\x82"sv;

// The first segment of a real JPEG is followed by another marker.
bool has_second_jpeg_segment(TextSpan head) {
    const i32 next = (head[4] * 256 + head[5] + 4) % 0x10000;
    return next >= head.len || head[next] == 0xFF;
}

bool narrow_to_after_last(TextSpan& tail, u8 first, u8 second) {
    for (i32 i = tail.len - 2; i >= 1; --i) {
        if (tail[i] == first && tail[i + 1] == second) {
            tail = tail.from(i + 2);
            return true;
        }
    }
    return false;
}

}  // namespace

Magic ctype_sniff_magic(TextSpan head) {
    if (head.len < HEAD_LENGTH_MIN) return MAGIC_SHORT;
    for (const auto& [bytes, magic] : SIGNATURES) {
        if (head[0] != static_cast<u8>(bytes[0]) || !head.starts_with(bytes)) continue;
        return magic != MAGIC_JPEG || has_second_jpeg_segment(head) ? magic : MAGIC_TEXT;
    }
    return MAGIC_TEXT;
}

bool ctype_is_foreign_magic(Magic magic) {
    switch (magic) {
        case MAGIC_SHORT:
        case MAGIC_JAVA_CLASS:
        case MAGIC_PDF:
        case MAGIC_ZIP:
        case MAGIC_RAR:
        case MAGIC_CHM:
        case MAGIC_ZLIB: return true;
        default: return false;
    }
}

bool ctype_find_gif_appended(TextSpan& tail) {
    return narrow_to_after_last(tail, 0x00, 0x3B);
}

bool ctype_find_jpeg_appended(TextSpan& tail) {
    return narrow_to_after_last(tail, 0xFF, 0xD9);
}

bool ctype_find_png_appended(TextSpan& tail) {
    const TextSpan chunk = PNG_END_CHUNK;
    const u8* hit = text_find(tail.from(1), chunk);
    if (hit) tail = tail.from(tail.offset_of(hit) + chunk.len);
    return hit != nullptr;
}

bool ctype_has_bmp_appended(TextSpan tail) {
    constexpr i32 SIZE_FIELD = 2;
    constexpr i64 PADDING_MAX = 4;
    if (tail.len == HOST_BUFFER_MAX) return true;
    if (tail.len < SIZE_FIELD + static_cast<i32>(sizeof(i32))) return false;
    // A negative size is as false as one that is too small.
    return load_block<i32>(tail.ptr + SIZE_FIELD) + PADDING_MAX < tail.len;
}

}  // namespace zq
