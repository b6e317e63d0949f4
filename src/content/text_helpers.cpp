/*
 * Scans, parses and rewrites short pieces of text without allocating. The skipping routines share
 * one search for the first byte that fails a test, and the parsers chain them: each skips to a
 * token, cuts it out and goes on from the rest. Spans returned by the parsers point into the
 * caller's text and live no longer than it does; the copying and decoding routines write into a
 * buffer that the caller supplies.
 */
#include "content/text_helpers.h"

#include "core/byte_scan.h"
#include "core/char_class.h"

namespace zq {
namespace {

template <typename Test>
i32 skip_while(TextSpan text, Test test) {
    return text.offset_of(std::ranges::find_if_not(text, test));
}

TextSpan after_spaces(TextSpan text) {
    return text.from(text_skip_class(text, CC_SPACE));
}

bool is_line_end(u8 byte) {
    return byte == '\r' || byte == '\n';
}

// Whether a number that is no part of a name ends before `position`, blanks allowed.
bool follows_number(TextSpan text, i32 position) {
    // In "x=12 + 3" the walk from '+' stops at '2', then passes the digits and stops at '=', so 12
    // counts. In "(a12+3" it stops at 'a', and 12 is part of a name. Digits that reach back to the
    // text's first byte give NOT_FOUND and do not count.
    const i32 last = text_skip_class_back(text, position - 1, CC_SPACE);
    if (!is_digit(text.at(last))) return false;
    const i32 before = text_skip_class_back(text, last, CC_DIGIT);
    return before != NOT_FOUND && !is_name(text[before]);
}

// A byte that is no symbol has the value -1.
constexpr std::array<i8, 256> B64_VARIANT_TABLE = [] {
    constexpr std::string_view SYMBOLS = "abcdwxyzstuvrqponmijklefghABCDWXYZSTUVMNOPQRIJKLEFGH9876543210+/";
    static_assert(SYMBOLS.size() == 64);
    std::array<i8, 256> table{};
    table.fill(-1);
    // A symbol's position is its value: 'a' is 0 and '/' is 63.
    for (size_t value = 0; value < SYMBOLS.size(); ++value)
        table[static_cast<u8>(SYMBOLS[value])] = static_cast<i8>(value);
    return table;
}();

}  // namespace

i32 text_find_byte(TextSpan text, u8 byte) {
    // An empty span may hold a null pointer, which memchr must not be given.
    if (text.empty()) return 0;
    const auto* hit = static_cast<const u8*>(std::memchr(text.ptr, byte, text.len));
    return hit ? text.offset_of(hit) : text.len;
}

i32 text_skip_byte_run(TextSpan text, u8 byte) {
    return skip_while(text, [byte](u8 other) { return other == byte; });
}

i32 text_skip_class(TextSpan text, u8 classes) {
    return skip_while(text, [classes](u8 byte) { return in_class(byte, classes); });
}

i32 text_skip_blanks(TextSpan text) {
    return skip_while(text, [](u8 byte) { return byte <= ' '; });
}

i32 text_skip_line(TextSpan text) {
    const i32 line_end = find_any_of<'\r', '\n'>(text, 0);
    // The whole run of line breaks goes, blank lines included: "ab\r\n\r\ncd" gives 6.
    return line_end + skip_while(text.from(line_end), is_line_end);
}

i32 text_skip_class_back(TextSpan text, i32 position, u8 classes) {
    if (position >= text.len) return NOT_FOUND;
    while (position > 0 && in_class(text[position], classes)) --position;
    return position > 0 ? position : NOT_FOUND;
}

bool text_is_all_digits(TextSpan text) {
    return text_skip_class(text, CC_DIGIT) == text.len;
}

u32 text_parse_number(TextSpan text, i32 radix) {
    if (radix != 10 && radix != 16) return 0;
    u32 value = 0;
    // The digits are cut off first, so hex_value meets only valid ones. "1f" is 31 in radix 16 and
    // 1 in radix 10; a text without leading digits gives 0, just as "0" does.
    for (const u8 digit : text.first(text_skip_class(text, radix == 10 ? CC_DIGIT : CC_HEXDIGIT)))
        value = value * radix + hex_value(digit);
    return value;
}

i32 text_count_numeric_operators(TextSpan text) {
    i32 count = 0;
    for (i32 position = 0; (position = find_any_of<'*', '+', '-', '/'>(text, position)) < text.len;
         ++position)
        count += is_digit(after_spaces(text.from(position + 1)).at(0)) && follows_number(text, position);
    return count;
}

i32 text_compare_spans(TextSpan left, TextSpan right, i32 length) {
    if (length < 0 || length > left.len || length > right.len) return SPANS_NOT_COMPARABLE;
    const int order = length > 0 ? std::memcmp(left.ptr, right.ptr, length) : 0;
    // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1, which also
    // keeps it apart from SPANS_NOT_COMPARABLE.
    return (order > 0) - (order < 0);
}

TextSpan text_find_name_token(TextSpan text) {
    const TextSpan rest = text.from(text_skip_byte_run(text, ' '));
    return rest.first(text_skip_class(rest, CC_NAME));
}

TextSpan text_find_identifier(TextSpan text) {
    const TextSpan rest = text.from(text_skip_byte_run(text, ' '));
    return rest.first(skip_while(rest, [](u8 byte) { return is_alnum(byte) || byte == '_'; }));
}

TextSpan text_find_quoted_string(TextSpan text) {
    const i32 opening = find_any_of<'"', '\''>(text, 0);
    if (opening >= text.len) return {};
    const TextSpan rest = text.from(opening + 1);
    for (i32 end = 0; (end += text_find_byte(rest.from(end), text[opening])) < rest.len; ++end) {
        i32 backslashes = 0;
        while (rest.at(end - 1 - backslashes) == '\\') ++backslashes;
        // Backslashes pair up from the left, so an even run leaves the quote unescaped: one in
        // front of it continues the string, two are an escaped backslash and the string ends.
        if (backslashes % 2 == 0) return rest.first(end);
    }
    return {};
}

NameValue text_parse_name_value(TextSpan text) {
    if (!is_letter(text.at(0)) && text.at(0) != '_') return {};
    const TextSpan name = text.first(text_skip_class(text, CC_NAME));
    const TextSpan assignment = after_spaces(text.from(name.len));
    if (assignment.at(0) != '=') return {};
    const TextSpan literal = after_spaces(assignment.from(1));
    if (!is_quote(literal.at(0))) return {};
    const TextSpan rest = literal.from(1);
    for (i32 end = 0; (end += text_find_byte(rest.from(end), literal[0])) < rest.len; ++end) {
        if (rest.at(end - 1) != '\\') return {name, rest.first(end)};
    }
    return {};
}

bool text_is_attribute_value_start(TextSpan text, i32 position) {
    // The walk back starts in front of the quote and needs '=' at offset 1 or later, hence a
    // position of at least 3, as in a="x with the position at x.
    return position > 2 && is_quote(text.at(position - 1)) &&
           text.at(text_skip_class_back(text, position - 2, CC_SPACE)) == '=';
}

bool text_is_plain_call_argument(TextSpan text, const KeywordTable& table) {
    // Of the leading word only the first and sixth bytes are compared.
    if (text.at(0) != 's' || text.at(5) != 'h') return false;
    const TextSpan call = after_spaces(text.from(6));
    const i32 closing = text_find_byte(call, ')');
    if (call.at(0) != '(' || closing == call.len) return false;
    const TextSpan argument = call.sub(1, closing - 1);
    // Needed before the tests below: the first reads argument[0], and text_is_all_digits accepts
    // an empty text.
    if (argument.empty()) return false;
    return (is_quote(argument[0]) && is_quote(argument[argument.len - 1])) || text_is_all_digits(argument) ||
           (argument.len == 4 && kw_find_word_text(table, argument, w::true_)) ||
           (argument.len == 5 && kw_find_word_text(table, argument, w::false_));
}

TextSpan text_reverse_copy(TextSpan source, std::span<u8> out) {
    if (source.empty() || out.empty()) return {};
    // One byte is kept back for the zero. When `source` is too long its end is what survives:
    // "abcdef" into four bytes gives "fed". The two buffers must not overlap.
    const TextSpan kept = source.last(static_cast<i32>(out.size()) - 1);
    *std::reverse_copy(kept.begin(), kept.end(), out.data()) = 0;
    return {out.data(), kept.len};
}

i32 text_decode_base64_variant(TextSpan source, std::span<u8> out) {
    const i32 capacity = static_cast<i32>(out.size());
    i32 written = 0;
    for (i32 group = 0; group <= source.len - 4 && written < capacity; group += 4) {
        // A byte outside the alphabet gives -1, whose set bits make the second or third byte below
        // negative, so that padding ends the decoding.
        const auto value = [&](i32 index) -> i32 { return B64_VARIANT_TABLE[source[group + index]]; };
        // The first byte of a group is written untested. "nwlb" has the values 16, 4, 21 and 1 and
        // decodes to 64, 69 and 65.
        out[written++] = static_cast<u8>(value(0) * 4 | value(1) >> 4);
        for (const i32 bits : {value(1) * 16 | value(2) >> 2, value(2) * 64 | value(3)}) {
            // Bits above the low eight already went into the byte before; the cast drops them and
            // leaves the sign to show a byte over 127.
            if (static_cast<i8>(bits) <= 0 || written == capacity) return written;
            out[written++] = static_cast<u8>(bits);
        }
    }
    return written;
}

}  // namespace zq
