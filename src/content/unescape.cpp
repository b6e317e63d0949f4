#include "content/unescape.h"

#include "core/byte_scan.h"
#include "core/char_class.h"
#include "words/dictionary.h"

namespace zq {
namespace {

bool is_printable(u32 value) {
    return value >= ' ' && value <= '~';
}

// Reads the escape that may start at a '%', '&' or '\'. It stops at the byte that breaks the escape off.
class EscapeReader {
public:
    EscapeReader(TextSpan text, i32 start) : text_(text), next_(start) {}

    bool read() {
        switch (text_[next_++]) {
            case '%': return take('u') ? read_unicode() : read_hex_pair();
            case '&': return take('#') && read_character_reference();
            default: return take('u') ? read_unicode() : take('x') && read_hex_pair();
        }
    }

    i32 next() const { return next_; }
    u8 character() const { return is_printable(value_) ? to_lower(static_cast<u8>(value_)) : ' '; }

private:
    bool take(u8 expected) {
        if (text_.at(next_) != expected) return false;
        ++next_;
        return true;
    }

    bool take_digit(u8 digit_class, u32 radix) {
        const u8 byte = text_.at(next_);
        if (!in_class(byte, digit_class)) return false;
        value_ = value_ * radix + hex_value(byte);
        ++next_;
        return true;
    }

    bool read_hex_pair() { return take_digit(CC_HEXDIGIT, 16) && take_digit(CC_HEXDIGIT, 16); }
    bool read_unicode() { return take('0') && take('0') && read_hex_pair(); }

    bool read_number(u8 digit_class, u32 radix) {
        const i32 start = next_;
        while (take_digit(digit_class, radix)) continue;
        return next_ > start;
    }

    bool read_character_reference() {
        return (take('x') ? read_number(CC_HEXDIGIT, 16) : read_number(CC_DIGIT, 10)) && take(';');
    }

    TextSpan text_;
    i32 next_;
    u32 value_ = 0;
};

// Which quotes are open. Each kind is counted alone, even inside a string of the other kind.
struct OpenQuotes {
    u8 single_quote = 0;
    u8 double_quote = 0;

    // Free of branches, so that the compiler takes many bytes at a time.
    void pass(TextSpan text, i32 from, i32 to) {
        u8 singles = from == 0 && text[0] == '\'';
        u8 doubles = from == 0 && text[0] == '"';
        for (i32 i = std::max(from, 1); i < to; ++i) {
            const u8 unescaped = text[i - 1] != '\\';
            singles ^= unescaped & (text[i] == '\'');
            doubles ^= unescaped & (text[i] == '"');
        }
        single_quote ^= singles;
        double_quote ^= doubles;
    }

    bool any() const { return single_quote || double_quote; }
};

// Whether the "/*" at `position`, outside quotes, begins a comment that is to be removed.
bool opens_comment(TextSpan text, i32 position, const TextCutter& cutter) {
    constexpr i32 SHORTEST_COMMENT = 4;
    if (text.len - position < SHORTEST_COMMENT || text_is_cc_directive(text.from(position + 2))) return false;
    // The slash may end a line comment's "//", or be escaped in a regular expression.
    const u8 before = text.at(position - 1);
    return (before != '/' && before != '\\') || cutter.kept_before(position) != before;
}

}  // namespace

void text_unescape_once(TextBuffer& text) {
    const TextSpan input = text;
    TextCutter cutter(text);
    for (i32 position = 0; position < input.len;) {
        // Escapes mostly come in runs, in which searching would only cost time.
        if (input[position] != '%' && input[position] != '\\') {
            position = find_any_of<'%', '&', '\\'>(input, position);
            if (position == input.len) break;
        }
        EscapeReader escape(input, position);
        if (escape.read()) {
            cutter.replace(position, escape.next(), escape.character());
            position = escape.next();
        } else {
            position = escape.next() + 1;
        }
    }
    cutter.finish();
}

void text_unescape(TextBuffer& text) {
    for (i32 pass = 0; pass < UNESCAPE_PASSES_MAX; ++pass) {
        const i32 length = text.len;
        text_unescape_once(text);
        if (text.len == length) return;
    }
}

i32 text_decode_chr_calls(TextSpan text, std::span<u8> out) {
    constexpr i32 DIGITS_MAX = 3;
    const TextSpan call = "chr(";
    size_t written = 0;
    for (i32 position = 0; written < out.size(); ++position) {
        position = find_pair<'c', 'h'>(text, position);
        if (position >= text.len) break;
        if (!text.from(position).starts_with(call)) continue;

        const TextSpan argument = text.from(position + call.len);
        u32 value = 0;
        i32 digits = 0;
        while (digits < DIGITS_MAX && is_digit(argument.at(digits)))
            value = value * 10 + (argument[digits++] - '0');
        if (argument.at(digits) == ')' && is_printable(value))
            out[written++] = to_lower(static_cast<u8>(value));
    }
    return static_cast<i32>(written);
}

i32 text_decode_chr_range(TextSpan text, i32 start, i32 end, std::span<u8> out) {
    if (end == 0) end = text.len - 1;
    if (start < 0 || start > end || end >= text.len) return 0;
    return text_decode_chr_calls(text.sub(start, end - start + 1), out);
}

bool text_is_cc_directive(TextSpan text) {
    constexpr WordId DIRECTIVES[] = {w::at_cc_on, w::at_set, w::at_if, w::at_elif, w::at_else, w::at_end};
    return text.len > 8 && text[0] == '@' &&
           std::ranges::any_of(DIRECTIVES, [text](WordId word) { return kw_starts_with_word(text, word); });
}

bool text_strip_comments(TextBuffer& text) {
    const TextSpan input = text;
    TextCutter cutter(text);
    OpenQuotes quotes;
    for (i32 position = 0; position < input.len;) {
        const i32 opener = find_pair<'/', '*'>(input, position);
        if (opener == input.len) break;
        quotes.pass(input, position, opener);
        position = opener + 2;
        if (quotes.any() || !opens_comment(input, opener, cutter)) continue;
        position = std::min(find_pair<'*', '/'>(input, position) + 2, input.len);
        cutter.cut(opener, position);
    }
    return cutter.finish();
}

}  // namespace zq
