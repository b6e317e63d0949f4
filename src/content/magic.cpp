#include "content/magic.h"

#include "content/encoded_script.h"
#include "core/byte_scan.h"
#include "core/char_class.h"
#include "core/text_search.h"

namespace zq {
namespace {

using namespace std::string_view_literals;

constexpr i32 HEAD_LENGTH_MIN = 30;

// A signature is only the first bytes of a header. The rest of what the format fixes has to follow too, or a
// text that begins with the same letters, as a label or a name of a script does, would be taken for the
// format.
struct Signature {
    std::string_view bytes;
    Magic magic;
    bool (*is_header)(
        TextSpan head);  // the fixed bytes behind the signature; null where there are none to test
};

// The major version, big-endian at bytes 6 and 7, has been 45 or more since the first release.
bool is_class_header(TextSpan head) {
    return head[6] == 0 && head[7] >= 45;
}

// "%PDF-1.7", "%PDF-2.0".
bool is_pdf_header(TextSpan head) {
    return is_digit(head[5]) && head[6] == '.' && is_digit(head[7]);
}

// The body of a compressed flash file is a zlib stream from byte 8, whose two header bytes are a multiple
// of 31.
bool is_compressed_flash_header(TextSpan head) {
    return head[8] == 0x78 && (head[8] * 256 + head[9]) % 31 == 0;
}

// The file length at bytes 4 to 7 is that of the whole file, which the host hands over only below 16 MiB.
bool is_flash_header(TextSpan head) {
    return head[7] == 0;
}

// The version, a 32-bit number: 3, or 2 in early files.
bool is_help_header(TextSpan head) {
    const u32 version = load_block<u32>(head.ptr + 4);
    return version == 2 || version == 3;
}

// The size of the header that follows the file header, which names its version.
bool is_bitmap_header(TextSpan head) {
    constexpr u32 INFO_HEADER_SIZES[] = {12, 16, 40, 52, 56, 64, 108, 124};
    return std::ranges::find(INFO_HEADER_SIZES, load_block<u32>(head.ptr + 14)) !=
           std::end(INFO_HEADER_SIZES);
}

// The first segment of a real JPEG is followed by another marker.
bool has_second_jpeg_segment(TextSpan head) {
    const i32 next = (head[4] * 256 + head[5] + 4) % 0x10000;
    return next >= head.len || head[next] == 0xFF;
}

// Where two rows share their first byte, each is tried in turn.
constexpr Signature SIGNATURES[] = {
    {"\xCA\xFE\xBA\xBE", MAGIC_JAVA_CLASS, is_class_header},
    {"%PDF-", MAGIC_PDF, is_pdf_header},
    {"PK\x03\x04", MAGIC_ZIP, nullptr},
    {"Rar!\x1A\x07\x00"sv, MAGIC_RAR, nullptr},
    {"Rar!\x1A\x07\x01\x00"sv, MAGIC_RAR, nullptr},
    {"CWS", MAGIC_SWF_COMPRESSED, is_compressed_flash_header},
    {"FWS", MAGIC_SWF, is_flash_header},
    {"ITSF", MAGIC_CHM, is_help_header},
    {"GIF87a", MAGIC_GIF, nullptr},
    {"GIF89a", MAGIC_GIF, nullptr},
    {"\xFF\xD8\xFF", MAGIC_JPEG, has_second_jpeg_segment},
    {"\x89PNG\r\n\x1A\n", MAGIC_PNG, nullptr},
    {ENCODED_SCRIPT_MARKER, MAGIC_ENCODED_SCRIPT, nullptr},
    {"\x78\x01", MAGIC_ZLIB, nullptr},
    {"\x78\x9C", MAGIC_ZLIB, nullptr},
    {"\x78\xDA", MAGIC_ZLIB, nullptr},
    {"BM", MAGIC_BMP, is_bitmap_header},
};

constexpr std::string_view PNG_END_CHUNK = "\0\0\0\0IEND\xAE\x42\x60\x82"sv;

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
    for (const auto& [bytes, magic, is_header] : SIGNATURES) {
        if (head[0] != static_cast<u8>(bytes[0]) || !head.starts_with(bytes)) continue;
        return !is_header || is_header(head) ? magic : MAGIC_TEXT;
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

bool ctype_find_bmp_appended(TextSpan head, i32 size, TextSpan& tail) {
    constexpr i32 SIZE_FIELD = 2;
    // Writers may round the file up to a multiple of four.
    constexpr i64 PADDING_MAX = 4;
    if (head.len < SIZE_FIELD + 4 || tail.len > size) return false;
    const i64 image_end = load_block<u32>(head.ptr + SIZE_FIELD);
    if (image_end + PADDING_MAX >= size) return false;
    // An image that ends before the tail has all of it appended.
    const i64 tail_start = size - tail.len;
    if (image_end > tail_start) tail = tail.from(static_cast<i32>(image_end - tail_start));
    return true;
}

}  // namespace zq
