// The ASCII character classes. Bytes of 0x80 and above belong to none.
#pragma once

#include <array>

#include "core/types.h"

namespace zq {

constexpr u8 CC_DIGIT = 0x01;
constexpr u8 CC_LETTER = 0x02;
constexpr u8 CC_NAME = 0x04;       // letters, digits, '-', '.', ':' and '_'
constexpr u8 CC_SPACE = 0x08;      // line breaks, tab and space
constexpr u8 CC_LINEBREAK = 0x10;  // LF, FF and CR
constexpr u8 CC_LOWER = 0x20;
constexpr u8 CC_UPPER = 0x40;
constexpr u8 CC_HEXDIGIT = 0x80;

inline constexpr std::array<u8, 256> CHAR_CLASS = [] {
    std::array<u8, 256> table{};
    const auto mark = [&table](const char* members, u8 bits) {
        for (; *members != 0; ++members) table[static_cast<u8>(*members)] |= bits;
    };
    mark("0123456789", CC_DIGIT | CC_NAME | CC_HEXDIGIT);
    mark("abcdefghijklmnopqrstuvwxyz", CC_LETTER | CC_NAME | CC_LOWER);
    mark("ABCDEFGHIJKLMNOPQRSTUVWXYZ", CC_LETTER | CC_NAME | CC_UPPER);
    mark("abcdefABCDEF", CC_HEXDIGIT);
    mark("-.:_", CC_NAME);
    mark("\n\f\r", CC_SPACE | CC_LINEBREAK);
    mark("\t ", CC_SPACE);
    return table;
}();

constexpr bool in_class(u8 byte, u8 classes) {
    return (CHAR_CLASS[byte] & classes) != 0;
}
constexpr bool is_digit(u8 byte) {
    return in_class(byte, CC_DIGIT);
}
constexpr bool is_hex_digit(u8 byte) {
    return in_class(byte, CC_HEXDIGIT);
}
constexpr bool is_letter(u8 byte) {
    return in_class(byte, CC_LETTER);
}
constexpr bool is_alnum(u8 byte) {
    return in_class(byte, CC_LETTER | CC_DIGIT);
}
constexpr bool is_name(u8 byte) {
    return in_class(byte, CC_NAME);
}
constexpr bool is_space(u8 byte) {
    return in_class(byte, CC_SPACE);
}
// LF and CR, which end a script's line; a prepared text holds a CR only for U+2028 and U+2029. A form feed,
// which CC_LINEBREAK counts, ends none.
constexpr bool is_line_break(u8 byte) {
    return byte == '\n' || byte == '\r';
}
// A byte of a JavaScript name: a letter, a digit, '_' or '$'.
constexpr bool is_script_name_byte(u8 byte) {
    return is_alnum(byte) || byte == '_' || byte == '$';
}
constexpr bool is_quote(u8 byte) {
    return byte == '"' || byte == '\'';
}
constexpr u8 to_lower(u8 byte) {
    return in_class(byte, CC_UPPER) ? static_cast<u8>(byte | 0x20) : byte;
}

// The value of a byte for which is_hex_digit holds.
constexpr u32 hex_value(u8 digit) {
    return is_digit(digit) ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

}  // namespace zq
