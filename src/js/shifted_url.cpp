#include "js/shifted_url.h"

#include <optional>

#include "core/char_class.h"

namespace zq {
namespace {

constexpr i32 TEXT_LENGTH_MIN = 32;
// No character code is written longer.
constexpr i32 CODE_LENGTH_MAX = 10;
constexpr i32 INDEX_PERIOD = 3;
constexpr i32 NO_SEPARATOR = -1;

using SeenSet = std::array<bool, 256>;

// The digits of all numbers, one after the other, and where each number ends.
struct TokenList {
    HostArray<u8> digits;
    HostArray<i32> ends;  // ends[0] is 0
    i32 count = 0;
    i32 radix = 0;

    // Empty past the last token.
    TextSpan operator[](i32 index) const {
        if (index >= count) return {};
        return {digits.data() + ends[index], ends[index + 1] - ends[index]};
    }
};

// What must be added to a number to undo the shift: a constant, and the index modulo 3 times a sign.
struct Shift {
    i32 key;
    i32 index_sign;

    i32 at(i32 index) const { return key + index_sign * (index % INDEX_PERIOD); }
};

// The token at which "http" seems to begin.
struct Candidate {
    i32 index;
    Shift shift;
};

// Only a number that the separator follows is taken. Some lists write '(' for 8 and a final '#' for 9.
SeenSet jsdet_split_number_tokens(TextSpan text, TokenList& tokens) {
    SeenSet seen{};
    i32 separator = NO_SEPARATOR;
    i32 used = 0;
    for (i32 i = 0; i < text.len && text[i] != ']'; ++i) {
        u8 byte = text[i];
        if (byte == ' ' || byte == '-' || is_quote(byte)) continue;
        if (byte == '(' && separator != NO_SEPARATOR && separator != '(') byte = '8';
        if (byte == '#' && text.at(i + 1) == separator) byte = '9';
        seen[byte] = true;

        if (in_class(byte, CC_DIGIT | CC_LOWER)) {
            tokens.digits[used++] = byte;
            continue;
        }
        if (separator == NO_SEPARATOR) separator = byte;
        if (byte != separator) break;
        if (used > tokens.ends[tokens.count]) tokens.ends[++tokens.count] = used;
    }
    return seen;
}

// One more than the highest digit, plus the unbroken run of letters from "ab" on; 0 when there is neither.
i32 jsdet_guess_radix(const SeenSet& seen) {
    i32 radix = 0;
    for (u8 digit = '1'; digit <= '9'; ++digit) {
        if (seen[digit]) radix = digit - '0' + 1;
    }
    if (seen['a'] && seen['b']) {
        for (u8 letter = 'a'; letter <= 'z' && seen[letter]; ++letter) ++radix;
    }
    return radix;
}

// The value of a token's leading digits. It saturates, at the same value in every build.
i32 get_value(const TokenList& tokens, i32 index) {
    TextSpan token = tokens[index];
    if (tokens.radix == 16 && token.starts_with("0x")) token = token.from(2);
    i64 value = 0;
    for (const u8 byte : token) {
        const i32 digit = is_digit(byte) ? byte - '0' : byte - 'a' + 10;
        if (digit >= tokens.radix) break;
        value = std::min<i64>(value * tokens.radix + digit, INT32_MAX);
    }
    return static_cast<i32>(value);
}

u8 decode(const TokenList& tokens, i32 index, Shift shift) {
    return index < tokens.count ? static_cast<u8>(i64{get_value(tokens, index)} + shift.at(index)) : 0;
}

// Fills `out` from a token on, and cuts the result at its first zero byte.
TextSpan jsdet_decode_number_tokens(const TokenList& tokens, i32 index, Shift shift, std::span<u8> out) {
    i32 length = 0;
    for (u8& byte : out) {
        byte = decode(tokens, index + length, shift);
        if (byte == 0) break;
        ++length;
    }
    return {out.data(), length};
}

// Whether this token and the next stand for the same character, as the two t of "http" do.
bool jsdet_has_shift_pair(const TokenList& tokens, i32 index, Shift shift) {
    const TextSpan token = tokens[index];
    const TextSpan next = tokens[index + 1];
    const i32 last = token.len - 1;
    return token.len == next.len && token.first(last) == next.first(last) &&
           token[last] + shift.at(index) == next[last] + shift.at(index + 1);
}

bool jsdet_is_shifted_http(const TokenList& tokens, i32 index, Shift shift) {
    constexpr i32 LENGTH = 8;
    u8 bytes[LENGTH];
    for (i32 i = 0; i < LENGTH; ++i) {
        const TextSpan token = tokens[index + i];
        if (token.empty() || token.len > CODE_LENGTH_MAX) return false;
        bytes[i] = decode(tokens, index + i, shift);
    }
    const TextSpan scheme(bytes, LENGTH);
    return scheme.starts_with("http://") || scheme == "https://";
}

// The first URL under a shift that depends on the index.
std::optional<Candidate> jsdet_find_shifted_url(const TokenList& tokens) {
    for (i32 index = 0; index + 1 < tokens.count; ++index) {
        if (tokens[index].len < 2 || tokens[index + 1].len < 2) continue;
        for (const Shift shift : {Shift{0, 1}, Shift{0, -1}}) {
            if (jsdet_has_shift_pair(tokens, index + 1, shift) &&
                jsdet_is_shifted_http(tokens, index, shift)) {
                return Candidate{index, shift};
            }
        }
    }
    return {};
}

// Whether the tokens from `index` on have the repeats and the distances of "http" and, soon after, "//".
bool has_http_shape(const TokenList& tokens, i32 index) {
    const auto is_doubled = [&](i32 at) { return at + 1 < tokens.count && tokens[at] == tokens[at + 1]; };
    if (!is_doubled(index + 1) || tokens[index].len != tokens[index + 1].len) return false;
    if (!is_doubled(index + 4) && !is_doubled(index + 5) && !is_doubled(index + 6) &&
        !is_doubled(index + 7)) {
        return false;
    }
    const i32 t = get_value(tokens, index + 1);
    return t - get_value(tokens, index) == 't' - 'h' && t - get_value(tokens, index + 3) == 't' - 'p';
}

// The first such shape, with the constant that turns it into "http".
std::optional<Candidate> jsdet_find_caesar_key(const TokenList& tokens) {
    for (i32 next = 1; next < tokens.count && tokens[next].len <= CODE_LENGTH_MAX; ++next) {
        const i32 index = next - 2;
        if (index < 1 || !has_http_shape(tokens, index)) continue;
        const i32 key = 'h' - get_value(tokens, index);
        if (key == 0) break;
        return Candidate{index, {key, 0}};
    }
    return {};
}

// The colon may be escaped or left out.
bool is_url_start(TextSpan text) {
    if (!text.starts_with("http")) return false;
    text = text.from(text.at(4) == 's' ? 5 : 4);
    if (text.starts_with(":")) {
        text = text.from(1);
    } else if (text.starts_with("%3")) {
        text = text.from(3);
    }
    return text.starts_with("//");
}

bool hides_url(TokenList& tokens, TextSpan text) {
    tokens.radix = jsdet_guess_radix(jsdet_split_number_tokens(text, tokens));
    if (tokens.radix == 0) return false;

    std::optional<Candidate> url = jsdet_find_shifted_url(tokens);
    if (!url || url->index == 0) url = jsdet_find_caesar_key(tokens);
    if (!url) return false;

    // A zero ends the hidden text.
    for (i32 index = 0; index < url->index; ++index) {
        if (decode(tokens, index, url->shift) == 0) return false;
    }
    u8 start[sizeof "https%3a//"];
    return is_url_start(jsdet_decode_number_tokens(tokens, url->index, url->shift, start));
}

}  // namespace

Status jsdet_has_shifted_url(TextSpan text, bool* found, const HostContext& host) {
    *found = false;
    if (text.len < TEXT_LENGTH_MIN) return RES_OK;
    TokenList tokens{{text.len, host}, {text.len / 2 + 1, host}};
    if (!tokens.digits || !tokens.ends) return RES_OUT_OF_MEMORY;
    *found = hides_url(tokens, text);
    return RES_OK;
}

}  // namespace zq
