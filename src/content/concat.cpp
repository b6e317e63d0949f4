#include "content/concat.h"

#include "content/text_helpers.h"
#include "core/byte_scan.h"
#include "core/char_class.h"

namespace zq {
namespace {

i32 skip_spaces(TextSpan text, i32 position) {
    return position + text_skip_class(text.from(position), CC_SPACE);
}

// Collects the operands around one '+' after another.
class OperandSplitter {
public:
    OperandSplitter(TextSpan text, std::span<ConcatOperand> out) : text_(text), out_(out) {}

    i32 split() {
        for (i32 plus = 0; count_ < out_.size(); ++plus) {
            plus += text_find_byte(text_.from(plus), '+');
            if (plus >= text_.len) break;
            if (needs_left_ && !take_left(plus)) continue;
            if (count_ == out_.size() || !take_right(plus)) break;
        }
        return static_cast<i32>(count_);
    }

private:
    void record(i32 start, i32 end, bool is_string) {
        out_[count_++] = {text_.sub(start, end - start), is_string};
    }

    // False when the '+' is to be passed over: it adds to a number, or its operand starts before the text.
    bool take_left(i32 plus) {
        const i32 last = text_skip_class_back(text_, plus - 1, CC_SPACE);
        if (last == NOT_FOUND) return false;
        if (is_name(text_[last])) {
            const i32 before = text_skip_class_back(text_, last, CC_NAME);
            if (before == NOT_FOUND || text_is_all_digits(text_.sub(before + 1, last - before))) return false;
            record(before + 1, last + 1, false);
        } else if (is_quote(text_[last])) {
            i32 opening = last - 1;
            while (opening >= 0 && text_[opening] != text_[last]) --opening;
            if (opening < 0) return false;
            record(opening + 1, last, true);
        }
        return true;
    }

    // False when the text ends in the operand or right after it.
    bool take_right(i32 plus) {
        const i32 start = skip_spaces(text_, plus + 1);
        if (start == text_.len) return false;
        const u8 first = text_[start];
        const bool is_string = is_quote(first);
        if (!is_string && !is_letter(first) && first != '_') {
            needs_left_ = true;
            return true;
        }
        const TextSpan rest = text_.from(start + 1);
        const i32 end =
            start + 1 + (is_string ? text_find_byte(rest, first) : text_skip_class(rest, CC_NAME));
        if (end == text_.len) return false;
        record(start + is_string, end, is_string);

        // Unless the expression ends here, this operand is also the left one of the next '+'.
        const i32 after = skip_spaces(text_, end + is_string);
        const u8 next = text_.at(after);
        needs_left_ = next == ')' || next == ']' || next == ';' || next == '.';
        return after < text_.len;
    }

    TextSpan text_;
    std::span<ConcatOperand> out_;
    size_t count_ = 0;
    bool needs_left_ = true;
};

// Gives the operand the quoted string that `after_name` assigns, if it does.
void take_assigned_string(TextSpan after_name, ConcatOperand& operand) {
    const i32 sign = skip_spaces(after_name, 0);
    if (after_name.at(sign) != '=') return;
    const TextSpan value = after_name.from(skip_spaces(after_name, sign + 1));
    const TextSpan literal = value.from(text_skip_byte_run(value, '('));
    if (!is_quote(literal.at(0))) return;
    const TextSpan rest = literal.from(1);
    const i32 length = text_find_byte(rest, literal[0]);
    if (length < rest.len || rest.empty()) operand = {rest.first(length), true};
}

// The operands whose names have not been met yet, by the hash of the name. With it one pass over the text
// serves them all, where a search for each could be made to stop at every other byte.
class PendingNames {
public:
    static constexpr size_t CAPACITY = 256;

    explicit PendingNames(std::span<ConcatOperand> operands) : operands_(operands) {
        for (size_t index = 0; index < operands.size(); ++index) {
            if (operands[index].is_string) continue;
            u16& head = heads_[hash(operands[index].text)];
            next_[index] = std::exchange(head, static_cast<u16>(index + 1));
            ++count_;
        }
    }

    bool empty() const { return count_ == 0; }

    void resolve(TextSpan name, TextSpan after_name) {
        for (u16* link = &heads_[hash(name)]; *link != 0;) {
            const size_t index = *link - 1;
            if (operands_[index].text != name) {
                link = &next_[index];
                continue;
            }
            take_assigned_string(after_name, operands_[index]);
            *link = next_[index];
            --count_;
        }
    }

private:
    static constexpr i32 HASH_BITS = 10;

    static u32 hash(TextSpan name) {
        u32 value = 0;
        for (const u8 byte : name) value = (value ^ byte) * 0x9E3779B1u;
        return value >> (32 - HASH_BITS);
    }

    std::span<ConcatOperand> operands_;
    // A link is an operand's index plus 1, and 0 ends a chain.
    u16 heads_[1 << HASH_BITS] = {};
    u16 next_[CAPACITY];
    i32 count_ = 0;
};

void resolve_batch(TextSpan text, std::span<ConcatOperand> operands) {
    PendingNames pending(operands);
    for (TextSpan rest = text; !pending.empty();) {
        rest = rest.from(rest.offset_of(std::ranges::find_if(rest, is_name)));
        const TextSpan name = rest.first(text_skip_class(rest, CC_NAME));
        rest = rest.from(name.len);
        if (rest.empty()) return;
        pending.resolve(name, rest);
    }
}

// A literal joined to the one that a quote ends.
struct JoinedLiteral {
    i32 opening = NOT_FOUND;  // the offset of its quote
    u8 sign = 0;              // the operator that joins it
};

JoinedLiteral find_joined_literal(TextSpan text, i32 closing) {
    const auto next_after = [text](i32 position) {
        ++position;
        while (text.at(position) == ' ' || text.at(position) == '\n') ++position;
        return position;
    };
    const i32 sign = next_after(closing);
    if (text.at(sign) != '+' && text.at(sign) != '&') return {};
    const i32 opening = next_after(sign);
    return is_quote(text.at(opening)) ? JoinedLiteral{opening, text[sign]} : JoinedLiteral{};
}

// How a string ends.
struct StringEnd {
    i32 at;  // its closing quote, or the line feed or the text's end that came first
    bool closed;
    bool holds_refused;  // the quote asked after stands in it unescaped
};

// Where a script's string whose quote stands at `opening` ends, as its engine reads it: a backslash escapes
// the byte after it, a line break too, which continues the string, and a line feed that no backslash
// escapes ends it unclosed. A CR, which in a prepared text stands for U+2028 or U+2029, ends no string.
StringEnd read_string(TextSpan text, i32 opening, u8 refused = 0) {
    const u8 quote = text[opening];
    bool holds_refused = false;
    for (i32 at = opening + 1;; at += 2) {
        at = find_any_of<'"', '\'', '\\', '\n'>(text, at);
        if (at == text.len || text[at] == '\n') return {at, false, holds_refused};
        if (text[at] == quote) return {at, true, holds_refused};
        if (text[at] != '\\') {
            holds_refused |= text[at] == refused;
            --at;
        }
    }
}

// The first "//" from `from` up to `to`, or `to`. The caller knows no string to stand there.
i32 find_line_comment(TextSpan text, i32 from, i32 to) {
    return find_pair<'/', '/'>(text.first(to), from);
}

// Drops the continuations of the one string that holds the backslash at `backslash`, if one does, reading
// its line from `from`. Returns where the text has been read to.
i32 join_continued_string(TextSpan input, i32 from, i32 backslash, TextCutter& cutter) {
    for (;;) {
        // Few lines end in a backslash, so that a plain walk may find the quotes of those that do.
        i32 opening = from;
        while (opening < backslash && !is_quote(input[opening])) ++opening;
        // Behind "//" the line is a comment, in which no string opens.
        if (opening == backslash || find_line_comment(input, from, opening) < opening) return backslash + 1;
        const StringEnd end = read_string(input, opening);
        if (end.at < backslash) {
            from = end.at + 1;
            continue;
        }
        for (i32 at = opening + 1; end.closed && at < end.at; ++at) {
            if (input[at] != '\\') continue;
            if (is_line_break(input[at + 1])) cutter.cut(at, at + 2);
            ++at;
        }
        return end.at + 1;
    }
}

}  // namespace

bool text_join_continued_strings(TextBuffer& text) {
    const TextSpan input = text;
    TextCutter cutter(text);
    // Up to here the text has been read, and no string is open there.
    i32 read = 0;
    for (i32 backslash = find_pair<'\\', '\n', '\r'>(input, 0); backslash < input.len;
         backslash = find_pair<'\\', '\n', '\r'>(input, backslash + 1)) {
        if (backslash < read) continue;
        // A string ends with its line unless a backslash continues it, so that one which holds this
        // backslash begins on its line, behind what has been read.
        i32 from = backslash;
        while (from > read && input[from - 1] != '\n') --from;
        read = join_continued_string(input, from, backslash, cutter);
    }
    return cutter.finish();
}

i32 text_split_concat_operands(TextSpan text, std::span<ConcatOperand> out) {
    return OperandSplitter(text, out).split();
}

void text_resolve_concat_operands(TextSpan text, std::span<ConcatOperand> operands) {
    for (size_t done = 0; done < operands.size(); done += PendingNames::CAPACITY)
        resolve_batch(text, operands.subspan(done, std::min(operands.size() - done, PendingNames::CAPACITY)));
}

i32 text_join_concat_operands(std::span<const ConcatOperand> operands, std::span<u8> out) {
    i32 written = 0;
    for (const ConcatOperand& operand : operands) {
        if (!operand.is_string) continue;
        if (operand.text.len >= static_cast<i32>(out.size()) - written) break;
        std::ranges::copy(operand.text, out.begin() + written);
        written += operand.text.len;
    }
    return written;
}

i32 text_join_string_literals(TextBuffer& text) {
    const TextSpan input = text;
    TextCutter cutter(text);
    i32 joins = 0;
    // The closing quote of a literal joined to one of the other kind, which it closes in the kind of the
    // first.
    i32 requoted = NOT_FOUND;
    u8 requoted_as = 0;
    for (i32 position = 0; (position = find_any_of<'"', '\''>(input, position)) < input.len; ++position) {
        const JoinedLiteral joined = find_joined_literal(input, position);
        const i32 opening = joined.opening;
        if (opening == NOT_FOUND && position != requoted) continue;
        const u8 quote = position == requoted ? requoted_as : input[position];
        if (opening != NOT_FOUND && input[opening] == quote) {
            cutter.cut(position, opening + 1);
            ++joins;
            // The literal's first byte can begin another join only when it also ends the literal.
            position = input.at(opening + 1) == input[opening] ? opening : opening + 1;
            continue;
        }
        // The joined literal keeps the first one's quote, so that it reads as one string. It does not when
        // the second does not close, or holds that quote, which would end it early. Only '+' joins them: '&'
        // joins VBScript's strings, in which an apostrophe opens a comment.
        const StringEnd second = joined.sign == '+' ? read_string(input, opening, quote) : StringEnd{};
        if (!second.closed || second.holds_refused) {
            if (position == requoted) cutter.replace(position, position + 1, quote);
            continue;
        }
        cutter.cut(position, opening + 1);
        ++joins;
        requoted = second.at;
        requoted_as = quote;
        position = second.at - 1;
    }
    cutter.finish();
    return joins;
}

}  // namespace zq
