/*
 * Collects the short strings of array literals in script code into a caller's buffer. ArrayReader
 * moves one span forward through the code: read_arrays finds an opening bracket, read_elements
 * takes the strings up to the closing one, and read_parenthesised handles bracketed lists inside
 * it. Strings are joined without separators and each closed array ends with a space, so
 * ["ab","cd"] adds "abcd ".
 */
#include "rules_js/array_strings.h"

#include "content/text_helpers.h"
#include "core/char_class.h"

namespace zq {
namespace {

constexpr i32 CODE_LENGTH_MIN = 11;
constexpr i32 ELEMENT_LENGTH_MAX = 12;

class ArrayReader {
public:
    // Writing starts at the buffer's first zero byte, so text already there is kept. A buffer
    // without a zero byte takes nothing more.
    ArrayReader(TextSpan code, std::span<u8> buffer)
        : rest_(code),
          buffer_(buffer.data()),
          capacity_(static_cast<i32>(buffer.size())),
          used_(text_find_byte({buffer_, capacity_}, 0)) {}

    bool read_arrays() {
        bool closed = false;
        while (!rest_.empty()) {
            // The rest of the current line is dropped first, so the search begins on the line
            // after the one where the reader stands.
            skip(text_skip_line(rest_));
            skip(text_skip_blanks(rest_));
            if (!is_letter(rest_.at(0))) continue;
            skip(text_find_byte(rest_, '[') + 1);
            if (read_elements()) closed = true;
        }
        return closed;
    }

private:
    void skip(i32 count) { rest_ = rest_.from(count); }

    void append(TextSpan text) {
        // Text that does not fit is dropped whole, and the last byte is never written. No
        // terminator is added, so the bytes after the text must already be zero.
        if (used_ + text.len >= capacity_) return;
        std::ranges::copy(text, buffer_ + used_);
        used_ += text.len;
    }

    // A string that is not closed is empty and takes the rest of the code with it.
    TextSpan take_string() {
        const TextSpan inside = rest_.from(1);
        const i32 length = text_find_byte(inside, rest_[0]);
        skip(length + 2);
        return length < inside.len ? inside.first(length) : TextSpan();
    }

    bool read_elements() {
        while (!rest_.empty()) {
            const u8 byte = rest_[0];
            if (is_quote(byte)) {
                const TextSpan element = take_string();
                if (element.len <= ELEMENT_LENGTH_MAX) append(element);
                // A closing bracket is left in place, because the loop must see it to end the
                // array.
                if (rest_.at(0) != ']') skip(1);
                continue;
            }
            skip(1);
            if (byte == '(') read_parenthesised();
            if (byte == ']') {
                append(" ");
                return true;
            }
        }
        return false;
    }

    // Anything but a list of strings is left to be read as plain elements.
    void read_parenthesised() {
        const TextSpan start = rest_;
        TextSpan last;
        while (!rest_.empty()) {
            const u8 byte = rest_[0];
            if (is_quote(byte)) {
                last = take_string();
            } else if (byte == ',' || byte <= ' ') {
                skip(1);
            } else if (byte == ')') {
                // As with JavaScript's comma operator, only the last string counts: ("ab","cd")
                // adds "cd". ELEMENT_LENGTH_MAX is not applied here.
                append(last);
                skip(1);
                return;
            } else {
                // Going back to just after the parenthesis lets read_elements take both strings of
                // ("ab"+"cd").
                rest_ = start;
                return;
            }
        }
    }

    TextSpan rest_;
    u8* buffer_;
    i32 capacity_;
    // Stays declared after buffer_ and capacity_, since its initializer reads both.
    i32 used_;
};

}  // namespace

bool jsrules_read_array_strings(TextSpan code, std::span<u8> buffer) {
    // True means that at least one array was closed, even if none of its strings was stored.
    return code.len >= CODE_LENGTH_MIN && ArrayReader(code, buffer).read_arrays();
}

}  // namespace zq
