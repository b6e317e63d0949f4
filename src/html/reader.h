// The position in a page that is being parsed, and the decoded copy that is written meanwhile.
#pragma once

#include <array>
#include <string_view>

#include "core/char_class.h"
#include "html/records.h"

namespace zq {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet byte_set(std::string_view members) {
    ByteSet set{};
    for (const char member : members) set[static_cast<u8>(member)] = true;
    return set;
}

// What a look-ahead answers past the end of the input, and a look-back before the start of a token.
constexpr u8 NO_BYTE = 0;

// The blanks that part the pieces of a tag as a browser reads them. The normalised page has a CR only for
// U+2028 or U+2029, which part nothing.
constexpr bool is_tag_blank(u8 byte) {
    return byte == ' ' || byte == '\n' || byte == '\t' || byte == '\f';
}

// What ends a tag's name: a blank, '/' or '>'. A quote or a '<' is part of it.
constexpr ByteSet TAG_NAME_STOPS = byte_set("\t\n\f />");

// Each byte that is kept stands for at least one that was read, and input is only given back together with
// what was kept of it. So `used` never passes `position`, and a buffer of the input's size is never full.
struct HtmlReader {
    TextSpan input;
    u8* buffer;
    i32 position = 0;
    i32 used = 0;

    bool at_end() const { return position >= input.len; }
    TextSpan rest() const { return {input.ptr + position, input.len - position}; }
    u8 peek(i32 ahead = 0) const { return ahead < input.len - position ? input[position + ahead] : NO_BYTE; }
    // The input must not be at its end.
    u8 read() { return input[position++]; }

    // Consumes the next byte when it is this one.
    bool accept(u8 byte) {
        if (at_end() || input[position] != byte) return false;
        ++position;
        return true;
    }

    // The number of bytes of these classes that stand `ahead` bytes from here.
    i32 run_length(u8 classes, i32 ahead = 0) const {
        i32 end = position + ahead;
        while (end < input.len && in_class(input[end], classes)) ++end;
        return end - position - ahead;
    }

    void skip_spaces() { position += run_length(CC_SPACE); }

    // False when the input ends first.
    bool skip_past(u8 byte) {
        while (!at_end()) {
            if (read() == byte) return true;
        }
        return false;
    }

    void skip_tag_blanks() {
        while (is_tag_blank(peek())) ++position;
    }

    void keep(u8 byte) { buffer[used++] = byte; }

    // Reads and keeps bytes that the input is known to have.
    void copy(i32 count) {
        std::memcpy(buffer + used, input.ptr + position, static_cast<size_t>(count));
        used += count;
        position += count;
    }

    // Reads and keeps all bytes before the next of `stops`. False when the input ends first.
    bool copy_until(const ByteSet& stops) {
        // Locals, since a store through `buffer` would make the compiler load the members again.
        const TextSpan source = rest();
        u8* const target = buffer + used;
        i32 count = 0;
        for (; count < source.len && !stops[source[count]]; ++count) target[count] = source[count];
        used += count;
        position += count;
        return count < source.len;
    }

    TextSpan kept_since(i32 start) const { return {buffer + start, used - start}; }
    HtmlRange range_since(i32 start) const { return {start, used - start}; }

    // The byte kept `back` places before the last one, as far as that lies in the token from `start` on.
    u8 last_kept(i32 start, i32 back = 0) const {
        return used - back > start ? buffer[used - back - 1] : NO_BYTE;
    }
};

// Reads what follows an '&' that was just read, and keeps the byte it stands for or else its text. True when
// a byte was decoded; it is then the last one kept.
bool html_read_entity(HtmlReader& reader);

}  // namespace zq
