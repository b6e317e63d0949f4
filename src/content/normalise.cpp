#include "content/normalise.h"

#include <array>

#include "content/text_helpers.h"
#include "core/byte_scan.h"

namespace zq {
namespace {

// A text is worked on in chunks that stay in the cache. Mapping and collapsing are written without tables
// or branches, so that the compiler turns them into vector code.
constexpr i32 CHUNK_SIZE = 1024;
constexpr u8 DROPPED = 0;

constexpr u8 map_byte(u8 byte) {
    u8 mapped = static_cast<u8>(byte - 'A') <= 'Z' - 'A' ? static_cast<u8>(byte | 0x20) : byte;
    mapped = byte < ' ' ? DROPPED : mapped;
    // Scripts read vertical tab and form feed as blanks, as they read a tab: they part words.
    const bool is_blank = (byte == '\t') | (byte == '\v') | (byte == '\f') | (byte >= 0x7F);
    mapped = is_blank ? u8{' '} : mapped;
    return ((byte == '\n') | (byte == '\r')) ? u8{'\n'} : mapped;
}

// Scripts end a line at U+2028 and U+2029: a line comment ends there, though a string goes on. They become
// the one line break that the text has no other use for, since every other becomes a line feed.
constexpr bool is_line_separator(TextSpan source, i32 at) {
    return source[at] == 0xE2 && source.at(at + 1) == 0x80 && (source.at(at + 2) | 1) == 0xA9;
}

constexpr u8 map_at(TextSpan source, i32 at) {
    return is_line_separator(source, at) ? u8{'\r'} : map_byte(source[at]);
}

constexpr u8 collapse(u8 previous, u8 mapped) {
    const bool is_blank = mapped == ' ';
    const bool repeats = ((previous == '\n') & (is_blank | (mapped == '\n'))) |
                         (((previous == ' ') | (previous == '\r')) & is_blank);
    return repeats ? DROPPED : mapped;
}

u8* copy_kept_bytes(const u8* bytes, i32 count, u8* out) {
    for (i32 i = 0; i < count; ++i) {
        const u8 byte = bytes[i];
        *out = byte;
        out += byte != DROPPED;
    }
    return out;
}

// Most blocks lose nothing and are copied whole.
u8* copy_kept(TextSpan chunk, u8* out) {
    constexpr i32 STEP = sizeof(size_t);
    i32 at = 0;
    for (; at <= chunk.len - STEP; at += STEP) {
        const auto block = load_block<size_t>(chunk.ptr + at);
        if (mark_bytes(block, DROPPED) == 0) {
            std::memcpy(out, &block, STEP);
            out += STEP;
        } else {
            out = copy_kept_bytes(chunk.ptr + at, STEP, out);
        }
    }
    return copy_kept_bytes(chunk.ptr + at, chunk.len - at, out);
}

}  // namespace

TextBuffer text_normalise(TextSpan source, u8* dest) {
    std::array<u8, CHUNK_SIZE + 1> mapped;  // starts with the last byte of the chunk before
    std::array<u8, CHUNK_SIZE> collapsed;
    mapped[0] = DROPPED;

    u8* out = dest;
    while (!source.empty()) {
        const TextSpan chunk = source.first(CHUNK_SIZE);
        for (i32 i = 0; i < chunk.len; ++i) mapped[i + 1] = map_byte(chunk[i]);
        // Its other two bytes become blanks, which collapse behind the line break.
        for (i32 i = text_find_byte(chunk, 0xE2); i < chunk.len;
             i += 1 + text_find_byte(chunk.from(i + 1), 0xE2)) {
            if (is_line_separator(source, i)) mapped[i + 1] = '\r';
        }
        for (i32 i = 0; i < chunk.len; ++i) collapsed[i] = collapse(mapped[i], mapped[i + 1]);
        out = copy_kept({collapsed.data(), chunk.len}, out);
        mapped[0] = mapped[chunk.len];
        source = source.from(chunk.len);
    }
    *out = 0;
    return {dest, static_cast<i32>(out - dest)};
}

i32 text_normalised_length(TextSpan source) {
    i32 length = 0;
    u8 previous = DROPPED;
    for (i32 at = 0; at < source.len; ++at) {
        const u8 mapped = map_at(source, at);
        length += collapse(previous, mapped) != DROPPED;
        previous = mapped;
    }
    return length;
}

}  // namespace zq
