/*
 * The encoder builds a block by substituting the plain text character by character and framing the
 * result with a length and a checksum. The two fields measure different things: the length counts
 * the encoded body, the checksum adds up the plain bytes.
 */
#include "support/script_encoder.h"

#include "content/encoded_script_tables.h"

namespace zq {

std::string encode_number(u32 value) {
    constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Swapping puts the lowest byte in front, and four zero bits fill 32 up to 36, six digits of
    // six bits. The value 1 becomes AQAAAA==.
    const u64 bits = u64{__builtin_bswap32(value)} << 4;
    std::string field;
    for (int shift = 30; shift >= 0; shift -= 6) field += DIGITS[bits >> shift & 63];
    return field + "==";
}

namespace {

std::string encode_character(char plain, size_t index) {
    constexpr std::string_view ESCAPED = "\n\r<>@";
    constexpr std::string_view ESCAPES = "&#!*$";
    // Escaped characters become two bytes, a line feed "@&" for example, and are settled before an
    // alphabet is chosen.
    if (const size_t at = ESCAPED.find(plain); at != ESCAPED.npos) return {'@', ESCAPES[at]};
    // The index counts plain characters, so a two-byte escape still moves the pattern on by one.
    const u8 alphabet = ENCODED_SCRIPT_PATTERN[index % std::size(ENCODED_SCRIPT_PATTERN)];
    for (const EncodedCharacter& row : ENCODED_SCRIPT_ALPHABETS)
        if (row.plain == plain) return {static_cast<char>(row.encoded[alphabet])};
    // A character without a row stands for itself.
    return {plain};
}

}  // namespace

std::string encode_script(std::string_view plain) {
    std::string body;
    u32 checksum = 0;
    for (size_t index = 0; index < plain.size(); ++index) {
        body += encode_character(plain[index], index);
        checksum += static_cast<u8>(plain[index]);
    }
    return "#@~^" + encode_number(static_cast<u32>(body.size())) + body + encode_number(checksum) + "^#~@";
}

}  // namespace zq
