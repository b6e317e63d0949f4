#include "content/script_reading.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/byte_scan.h"
#include "core/char_class.h"

namespace zq {
namespace {

constexpr bool is_gap_byte(u8 byte) {
    return byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f' || is_line_break(byte);
}

// The words after which an expression begins, so that a '/' there opens a regular expression.
constexpr std::array<std::string_view, 14> EXPRESSION_WORDS = {
    "return", "typeof", "instanceof", "in", "of",   "new",   "delete",
    "void",   "throw",  "case",       "do", "else", "yield", "await",
};

}  // namespace

WordId text_cc_directive(TextSpan text) {
    constexpr WordId DIRECTIVES[] = {w::at_cc_on, w::at_set, w::at_if, w::at_elif, w::at_else, w::at_end};
    if (text.at(0) != '@') return NO_CC_DIRECTIVE;
    for (const WordId directive : DIRECTIVES) {
        if (kw_starts_with_word(text, directive) &&
            !is_script_name_byte(text.at(kw_get_word_length(directive))))
            return directive;
    }
    return NO_CC_DIRECTIVE;
}

bool text_cc_turns_on(WordId directive) {
    return directive == w::at_cc_on || directive == w::at_set || directive == w::at_if;
}

ScriptSlash text_script_slash(TextSpan before) {
    const auto skip_blanks = [before](i32 end) {
        while (end > 0 && is_gap_byte(before[end - 1])) --end;
        return end;
    };
    i32 end = skip_blanks(before.len);
    // The "@*/" that closes code of conditional compilation is a gap too. Behind a run of them, which no
    // script writes, an expression may as well begin: a walk back over the run would cost as much as the run.
    if (before.first(end).ends_with("@*/")) end = skip_blanks(end - 3);
    if (end == 0 || before.first(end).ends_with("@*/")) return ScriptSlash::EXPRESSION;
    const u8 last = before[end - 1];
    if (last == ')' || last == '}') return ScriptSlash::EITHER;
    if (last == ']' || last == '/' || is_quote(last) || last == '`') return ScriptSlash::DIVISION;
    // "a++ / b" divides; "x = ++ /a/.lastIndex" hardly occurs.
    if ((last == '+' || last == '-') && end >= 2 && before[end - 2] == last) return ScriptSlash::EITHER;
    if (!is_script_name_byte(last)) return ScriptSlash::EXPRESSION;

    i32 start = end;
    while (start > 0 && is_script_name_byte(before[start - 1])) --start;
    // A property may bear a keyword's name: "a.return / 2".
    if (start > 0 && before[start - 1] == '.') return ScriptSlash::DIVISION;
    const TextSpan word = before.sub(start, end - start);
    const bool begins_expression = std::ranges::any_of(
        EXPRESSION_WORDS, [word](std::string_view keyword) { return word == TextSpan(keyword); });
    return begins_expression ? ScriptSlash::EXPRESSION : ScriptSlash::DIVISION;
}

i32 text_script_string_end(TextSpan text, i32 from, u8 quote, bool opened_escaped) {
    for (i32 at = from; at < text.len;) {
        at = find_any_of<'\'', '"', '\\', '\n'>(text, at);
        if (at == text.len) break;
        const u8 byte = text[at];
        if (byte == quote) return at + 1;
        if (byte == '\n') return at;
        if (byte != '\\') {
            ++at;
        } else if (opened_escaped && text.at(at + 1) == quote) {
            return at + 2;
        } else {
            at += 2;
        }
    }
    return text.len;
}

namespace {

// The braces open in each substitution of the templates being read, one count for each substitution open.
// Templates nest as deep as a script likes, and a count for each level would be a limit where a sender
// could push: the first levels are counted in place, and deeper ones in memory from the host.
class BraceCounts {
public:
    explicit BraceCounts(const HostContext& host) : host_(host) {}
    BraceCounts(const BraceCounts&) = delete;
    BraceCounts& operator=(const BraceCounts&) = delete;
    ~BraceCounts() {
        if (counts_ != in_place_.data()) host_free(counts_, host_);
    }

    i32 levels() const { return levels_; }
    i32& top() { return counts_[levels_ - 1]; }
    void pop() { --levels_; }

    // False when the host refuses the memory for another level.
    bool push() {
        if (levels_ == capacity_ && !grow()) return false;
        counts_[levels_++] = 0;
        return true;
    }

private:
    static constexpr i32 IN_PLACE = 64;

    bool grow() {
        if (capacity_ > INT32_MAX / 2) return false;
        i32* more = host_new<i32>(host_, static_cast<size_t>(capacity_) * 2);
        if (!more) return false;
        std::copy_n(counts_, levels_, more);
        if (counts_ != in_place_.data()) host_free(counts_, host_);
        counts_ = more;
        capacity_ *= 2;
        return true;
    }

    const HostContext& host_;
    std::array<i32, IN_PLACE> in_place_{};
    i32* counts_ = in_place_.data();
    i32 capacity_ = IN_PLACE;
    i32 levels_ = 0;
};

// Reads a template literal with its substitutions, which are code and may hold strings, comments, braces and
// templates of their own.
class TemplateReader {
public:
    TemplateReader(TextSpan text, const HostContext& host) : text_(text), braces_(host) {}

    Status end(i32 from, i32* out) {
        for (i32 at = from; at < text_.len;) at = in_code_ ? read_code(at) : read_text(at);
        if (lacks_memory_) return RES_OUT_OF_MEMORY;
        *out = done_ ? end_ : text_.len;
        return RES_OK;
    }

private:
    i32 read_text(i32 at) {
        at = find_any_of<'`', '\\', '$'>(text_, at);
        if (at == text_.len) return at;
        switch (text_[at]) {
            case '\\': return at + 2;
            case '$':
                if (text_.at(at + 1) != '{') return at + 1;
                if (!braces_.push()) {
                    lacks_memory_ = true;
                    return text_.len;
                }
                in_code_ = true;
                return at + 2;
            default:
                if (braces_.levels() == 0) {
                    done_ = true;
                    end_ = at + 1;
                    return text_.len;
                }
                in_code_ = true;  // back in the substitution that holds this template
                return at + 1;
        }
    }

    i32 read_code(i32 at) {
        at = find_any_of<'{', '}', '\'', '"', '`', '/'>(text_, at);
        if (at == text_.len) return at;
        const u8 byte = text_[at];
        switch (byte) {
            case '{': ++braces_.top(); return at + 1;
            case '}':
                if (braces_.top()-- == 0) {
                    braces_.pop();
                    in_code_ = false;
                }
                return at + 1;
            case '`': in_code_ = false; return at + 1;
            case '/': return read_slash(at);
            default: return text_script_string_end(text_, at + 1, byte);
        }
    }

    // Comments inside a substitution stay: a reader of templates only finds where they end.
    i32 read_slash(i32 at) {
        if (text_.at(at + 1) == '/') return text_script_line_end(text_, at);
        if (text_.at(at + 1) == '*') return std::min(find_pair<'*', '/'>(text_, at + 2) + 2, text_.len);
        if (text_script_slash(text_.first(at)) == ScriptSlash::DIVISION) return at + 1;
        const i32 end = regexes_.end(text_, at + 1);
        return end == NOT_FOUND ? at + 1 : end;
    }

    const TextSpan text_;
    BraceCounts braces_;
    bool in_code_ = false;
    bool done_ = false;
    bool lacks_memory_ = false;
    i32 end_ = 0;
    ScriptRegexScanner regexes_;
};

}  // namespace

Status text_script_template_end(TextSpan text, i32 from, const HostContext& host, i32* end) {
    return TemplateReader(text, host).end(from, end);
}

i32 text_script_regex_end(TextSpan text, i32 from) {
    bool in_class = false;
    for (i32 at = from; at < text.len; ++at) {
        const u8 byte = text[at];
        if (is_line_break(byte)) return NOT_FOUND;
        if (byte == '\\') {
            if (is_line_break(text.at(++at))) return NOT_FOUND;
        } else if (in_class) {
            in_class = byte != ']';
        } else if (byte == '[') {
            in_class = true;
        } else if (byte == '/') {
            for (++at; at < text.len && is_script_name_byte(text[at]);) ++at;
            return at;
        }
    }
    return NOT_FOUND;
}

i32 ScriptRegexScanner::end(TextSpan text, i32 from) {
    if (from <= failed_from_ || from >= failed_to_) {
        const i32 end = text_script_regex_end(text, from);
        if (end == NOT_FOUND) {
            failed_from_ = from;
            failed_to_ = text_script_line_end(text, from);
        }
        return end;
    }
    for (i32 at = from; at < failed_to_; ++at) {
        const u8 byte = text[at];
        if (byte == '[' || byte == ']') break;
        if (byte == '\\') {
            ++at;
        } else if (byte == '/') {
            return text_script_regex_end(text, from);
        }
    }
    return NOT_FOUND;
}

i32 text_script_line_end(TextSpan text, i32 from) {
    return find_any_of<'\n', '\r'>(text, from);
}

namespace {

// The comment stripper's walk over a JavaScript text. It reads token by token only where a "/*" lies ahead,
// and jumps between the bytes that can change what it reads.
class CommentStripper {
public:
    CommentStripper(TextBuffer& text, const HostContext& host) : input_(text), cutter_(text), host_(host) {}

    Status strip() {
        // A "-->" that begins a line begins a line comment; the others are found at the line break before
        // them.
        for (i32 at = input_.starts_with("-->") ? text_script_line_end(input_, 0) : 0; at < input_.len;) {
            if (at > opener_) {
                opener_ = find_pair<'/', '*'>(input_, at);
                if (opener_ == input_.len) break;
            }
            at = read_from(at);
        }
        cutter_.finish();
        return status_;
    }

private:
    // Reads from a place in code to the next place in code, and answers it.
    i32 read_from(i32 at) {
        at = cc_on_ ? find_any_of<'/', '\'', '"', '`', '\\', '<', '\n'>(input_, at)
                    : find_any_of<'/', '\'', '"', '`', '\\', '<', '\n', '@'>(input_, at);
        if (at == input_.len) return at;
        switch (input_[at]) {
            case '/': return read_slash(at);
            case '\'':
            case '"': return text_script_string_end(input_, at + 1, input_[at]);
            case '`': return read_template(at + 1);
            case '\\':
                // A script written into a string: `\"` opens a string that an escaped quote closes too.
                if (is_quote(input_.at(at + 1)))
                    return text_script_string_end(input_, at + 2, input_[at + 1], true);
                return is_line_break(input_.at(at + 1)) ? at + 1 : at + 2;
            case '<': return input_.from(at).starts_with("<!--") ? text_script_line_end(input_, at) : at + 1;
            case '\n':
                return input_.from(at + 1).starts_with("-->") ? text_script_line_end(input_, at + 1) : at + 1;
            default: turn_on_at(at); return at + 1;
        }
    }

    // A walk that runs out of memory ends there.
    i32 read_template(i32 from) {
        i32 end = input_.len;
        status_ = text_script_template_end(input_, from, host_, &end);
        return end;
    }

    i32 read_slash(i32 at) {
        if (at - 2 >= cut_end_ && input_[at - 1] == '*' && input_[at - 2] == '@') return at + 1;  // "@*/"
        const u8 next = input_.at(at + 1);
        if (next == '*') return read_block_comment(at);
        if (next == '/') {
            // "//@cc_on" turns conditional compilation on as "/*@cc_on" does.
            turn_on_at(at + 2);
            return text_script_line_end(input_, at);
        }
        if (text_script_slash(before(at)) == ScriptSlash::DIVISION) return at + 1;
        const i32 end = regexes_.end(input_, at + 1);
        return end == NOT_FOUND ? at + 1 : end;
    }

    i32 read_block_comment(i32 opener) {
        constexpr i32 SHORTEST_COMMENT = 4;
        if (input_.len - opener < SHORTEST_COMMENT) return opener + 2;
        if (input_.at(opener + 2) == '@' && is_code_comment(opener)) {
            turn_on_at(opener + 2);
            return opener + 2;
        }
        const i32 end = std::min(find_pair<'*', '/'>(input_, opener + 2) + 2, input_.len);
        // Behind comments that alone stand on their line, or one that holds a line break, "-->" begins a
        // line comment as it does at the start of a line.
        const TextSpan comment = input_.sub(opener, end - opener);
        const bool starts_line = only_gaps_before(opener) || std::memchr(comment.ptr, '\n', comment.len);
        cut(opener, end);
        cut_starts_line_ = starts_line;
        i32 after = end;
        while (after < input_.len && (input_[after] == ' ' || input_[after] == '\t')) ++after;
        return starts_line && input_.from(after).starts_with("-->") ? text_script_line_end(input_, after)
                                                                    : end;
    }

    // Whether only blanks and comments stand in front of `at` on its line.
    bool only_gaps_before(i32 at) const {
        while (at > cut_end_ && (input_[at - 1] == ' ' || input_[at - 1] == '\t')) --at;
        if (at == cut_end_ && cut_end_ > 0) return cut_starts_line_;
        return at == 0 || is_line_break(input_[at - 1]);
    }

    // Whether JScript runs the "/*@" comment at `opener`: it opens with a directive or conditional
    // compilation is on, and what closes it is "@*/", or a comment inside it closes first. One that is never
    // closed stays, as every comment of JScript's did before.
    bool is_code_comment(i32 opener) {
        const i32 body = opener + 3;
        if (!cc_on_ && text_cc_directive(input_.from(opener + 2)) == NO_CC_DIRECTIVE) return false;
        const i32 close = next_close_.find(input_, body);
        if (close == input_.len) return true;
        return (close > body && input_[close - 1] == '@') || next_inner_.find(input_, body) + 2 <= close;
    }

    void turn_on_at(i32 at) { cc_on_ = cc_on_ || text_cc_turns_on(text_cc_directive(input_.from(at))); }

    // The text in front of `at` as far back as its last token, as it reads with the comments cut out. The
    // bytes in front of the latest cut have moved: what was kept of them is the cutter's.
    TextSpan before(i32 at) const {
        i32 token_end = at;
        while (token_end > cut_end_ && is_gap_byte(input_[token_end - 1])) --token_end;
        return token_end == cut_end_ ? cutter_.kept() : input_.sub(cut_end_, at - cut_end_);
    }

    void cut(i32 start, i32 end) {
        cut_end_ = end;
        cutter_.cut(start, end);
    }

    const TextSpan input_;
    TextCutter cutter_;
    const HostContext& host_;
    Status status_ = RES_OK;
    ScriptRegexScanner regexes_;
    PairSearch<'*', '/'> next_close_{};  // searches begin behind "/*@", past the first byte
    PairSearch<'/', '*'> next_inner_{};
    i32 opener_ = -1;  // the next "/*" from where the walk stands, or the text's end
    bool cc_on_ = false;
    i32 cut_end_ = 0;               // the end of the latest comment cut out
    bool cut_starts_line_ = false;  // whether only blanks and comments stand in front of it on its line
};

}  // namespace

Status text_strip_script_comments(TextBuffer& text, const HostContext& host) {
    return text.len < 2 ? RES_OK : CommentStripper(text, host).strip();
}

}  // namespace zq
