#include "content/unescape.h"

#include "content/text_helpers.h"
#include "core/byte_scan.h"
#include "core/char_class.h"
#include "core/host.h"
#include "words/dictionary.h"

namespace zq {
namespace {

bool is_printable(u32 value) {
    return value >= ' ' && value <= '~';
}

u8 decoded_character(u32 value) {
    return is_printable(value) ? to_lower(static_cast<u8>(value)) : ' ';
}

bool begins_escape(u8 byte) {
    return byte == '%' || byte == '&' || byte == '\\';
}

// How far an escape has come, a byte at a time, so that reading can stop and later go on where it stopped.
enum class Escape : u8 {
    PERCENT,        // %
    WIDE,           // %u or \u
    WIDE_ZERO,      // %u0 or \u0
    FIRST_HEX,      // %u00, \u00 or \x
    LAST_HEX,       // one of those, or %, and a hexadecimal digit
    AMPERSAND,      // &
    REFERENCE,      // &#
    DECIMAL,        // &# and digits
    HEX_REFERENCE,  // &#x
    HEX_DIGITS,     // &#x and digits
    BACKSLASH,      // a backslash
    COMPLETE,       // the byte ended an escape
    BROKEN,         // the byte broke the escape off
};

Escape escape_begun_by(u8 byte) {
    return byte == '%' ? Escape::PERCENT : byte == '&' ? Escape::AMPERSAND : Escape::BACKSLASH;
}

Escape escape_step(Escape state, u8 byte) {
    const auto either = [](bool taken, Escape next) { return taken ? next : Escape::BROKEN; };
    const bool hex = is_hex_digit(byte);
    switch (state) {
        case Escape::PERCENT: return byte == 'u' ? Escape::WIDE : either(hex, Escape::LAST_HEX);
        case Escape::WIDE: return either(byte == '0', Escape::WIDE_ZERO);
        case Escape::WIDE_ZERO: return either(byte == '0', Escape::FIRST_HEX);
        case Escape::FIRST_HEX: return either(hex, Escape::LAST_HEX);
        case Escape::LAST_HEX: return either(hex, Escape::COMPLETE);
        case Escape::AMPERSAND: return either(byte == '#', Escape::REFERENCE);
        case Escape::REFERENCE:
            return byte == 'x' ? Escape::HEX_REFERENCE : either(is_digit(byte), Escape::DECIMAL);
        case Escape::DECIMAL: return is_digit(byte) ? Escape::DECIMAL : either(byte == ';', Escape::COMPLETE);
        case Escape::HEX_REFERENCE: return either(hex, Escape::HEX_DIGITS);
        case Escape::HEX_DIGITS: return hex ? Escape::HEX_DIGITS : either(byte == ';', Escape::COMPLETE);
        case Escape::BACKSLASH: return byte == 'u' ? Escape::WIDE : either(byte == 'x', Escape::FIRST_HEX);
        default: return Escape::BROKEN;
    }
}

// The value with the digit that `byte` adds in that state, if it is one.
u32 escape_value(Escape state, u32 value, u8 byte) {
    switch (state) {
        case Escape::REFERENCE:
        case Escape::DECIMAL: return is_digit(byte) ? value * 10 + hex_value(byte) : value;
        case Escape::PERCENT:
        case Escape::FIRST_HEX:
        case Escape::LAST_HEX:
        case Escape::HEX_REFERENCE:
        case Escape::HEX_DIGITS: return is_hex_digit(byte) ? value * 16 + hex_value(byte) : value;
        default: return value;
    }
}

// Reads the escape that may start at a '%', '&' or '\'. It stops at the byte that breaks the escape off.
class EscapeReader {
public:
    EscapeReader(TextSpan text, i32 start) : text_(text), next_(start) {}

    bool read() {
        Escape state = escape_begun_by(text_[next_++]);
        for (;;) {
            // Past the end the byte is 0, which breaks every escape off.
            const u8 byte = text_.at(next_);
            value_ = escape_value(state, value_, byte);
            state = escape_step(state, byte);
            if (state == Escape::BROKEN) return false;
            ++next_;
            if (state == Escape::COMPLETE) return true;
        }
    }

    i32 next() const { return next_; }
    u8 character() const { return decoded_character(value_); }

private:
    TextSpan text_;
    i32 next_;
    u32 value_ = 0;
};

// Decodes until the text is stable, reading it whole only once.
//
// A run is a row of escapes in which each but the first is the byte that broke the one before it off. A pass
// takes the first escape of a run and copies it with the second, which broke it off and so is read no
// further; then it takes the third, and so on. So of a run it can decode only the last escape: when the run
// has an odd number of them and the last is complete. That changes nothing but the run that holds it: the
// escape before reads the decoded byte, which may begin an escape of its own, and either may then be broken
// off by the first escape of the run that follows, which joins theirs. Runs keep their last escapes and
// escapes the ones before them, so that the next pass need look only where this one decoded. As an even
// number of escapes stand before the one decoded, the rest of its run is read as though it began there.
// Decoded escapes leave gaps, closed only at the end, so that every byte keeps its place through all passes.
class Runs {
public:
    Runs(TextBuffer& text, const HostContext& host)
        : text_(text), host_(host), links_(text.len + 1, host), marks_(text.len + 1, host) {}

    explicit operator bool() const { return links_ && marks_; }

    Status decode_until_stable() {
        const i32 most = find_runs();
        if (most == 0) return RES_OK;
        const HostArray<Decode> list(most, host_);
        if (!list) return RES_OUT_OF_MEMORY;
        list_due(list.data());
        // Each decoded escape adds at most one to the next pass's list, which grows down from the end of this
        // one's over entries already settled.
        for (Decode* due = list.begin(); due < list.end();) {
            for (const Decode* decode = due; decode < list.end(); ++decode) decode_escape(decode->last);
            // From the right, so that the run which follows an escape is settled when the escape joins it.
            Decode* next = list.end();
            for (const Decode* decode = list.end(); decode != due;) settle(*--decode, next, list.end());
            due = next;
        }
        close_gaps();
        return RES_OK;
    }

private:
    enum class Role : u8 {
        NONE,        // a byte of the text, and no escape
        GONE,        // decoded away; the link points on towards the next byte that is not
        FIRST,       // a run's first escape; the link is its last one, the state how that one ends
        DUE_FIRST,   // the same, while the runs are first found, of a run whose last escape is decoded
        BROKEN_OFF,  // an escape that broke the one before off, which is the link; the state is how far it
                     // came
    };

    struct Mark {
        Role role = Role::NONE;
        Escape state = Escape::PERCENT;
    };

    // The last escape of a run, which the next pass decodes.
    struct Decode {
        i32 last;
        i32 first;
    };

    // How reading an escape ended, and where: at its last byte, at the escape that broke it off, or at the
    // byte that broke it off or the text's end. `state` is how far it had come before that byte.
    struct Read {
        enum End : u8 { COMPLETE, BROKEN_OFF, BROKEN } end;
        i32 at;
        Escape state;
    };

    i32 live(i32 at) {
        while (marks_[at].role == Role::GONE) {
            const i32 next = links_[at];
            if (marks_[next].role == Role::GONE) links_[at] = links_[next];
            at = next;
        }
        return at;
    }

    Read read_on(Escape state, i32 at) {
        for (;; ++at) {
            at = live(at);
            if (at == text_.len) return {Read::BROKEN, at, state};
            const u8 byte = text_.ptr[at];
            const Escape next = escape_step(state, byte);
            if (next == Escape::COMPLETE) return {Read::COMPLETE, at, state};
            if (next == Escape::BROKEN)
                return {begins_escape(byte) ? Read::BROKEN_OFF : Read::BROKEN, at, state};
            state = next;
        }
    }

    Read read_escape(i32 start) { return read_on(escape_begun_by(text_.ptr[start]), start + 1); }

    void end_run(i32 first, i32 last, bool complete) {
        marks_[first] = {Role::FIRST, complete ? Escape::COMPLETE : Escape::BROKEN};
        links_[first] = last;
    }

    // Marks every run, and answers how many the first pass decodes.
    i32 find_runs() {
        i32 due = 0;
        for (i32 at = find_any_of<'%', '&', '\\'>(text_, 0); at < text_.len;) {
            const i32 first = at;
            i32 length = 1;
            Read read = read_escape(at);
            for (; read.end == Read::BROKEN_OFF; ++length) {
                marks_[read.at] = {Role::BROKEN_OFF, read.state};
                links_[read.at] = at;
                at = read.at;
                read = read_escape(at);
            }
            end_run(first, at, read.end == Read::COMPLETE);
            if (read.end == Read::COMPLETE && length % 2 == 1) {
                marks_[first].role = Role::DUE_FIRST;
                ++due;
            }
            at = find_any_of<'%', '&', '\\'>(text_, read.at + 1);
        }
        return due;
    }

    void list_due(Decode* due) {
        for (i32 at = 0; at < text_.len; ++at) {
            if (marks_[at].role != Role::DUE_FIRST) continue;
            marks_[at].role = Role::FIRST;
            *due++ = {links_[at], at};
        }
    }

    void decode_escape(i32 start) {
        Escape state = escape_begun_by(text_.ptr[start]);
        u32 value = 0;
        i32 at = start;
        while (state != Escape::COMPLETE && state != Escape::BROKEN) {
            at = live(at + 1);
            value = escape_value(state, value, text_.ptr[at]);
            state = escape_step(state, text_.ptr[at]);
        }
        if (state != Escape::COMPLETE) return;
        text_.ptr[start] = decoded_character(value);
        for (i32 gone = live(start + 1); gone <= at; gone = live(gone + 1)) {
            marks_[gone].role = Role::GONE;
            links_[gone] = at + 1;
        }
        // The gap behind the decoded byte may hold those of earlier passes, and is read past often.
        links_[start + 1] = at + 1;
    }

    // `escape` is now broken off by `follower`, the first escape of the next run, which joins the run of
    // `first`. When an odd number of escapes come before the follower from where the run is read, the next
    // pass decodes that run's end only if it did not before.
    void join(i32 first, i32 escape, Read read, Decode*& next, const Decode* end, bool odd) {
        const i32 follower = read.at;
        const i32 last = links_[follower];
        const bool complete = marks_[follower].state == Escape::COMPLETE;
        const bool was_due = next < end && next->first == follower;
        marks_[follower] = {Role::BROKEN_OFF, read.state};
        links_[follower] = escape;
        end_run(first, last, complete);
        if (!odd) {
            if (was_due) next->first = first;
        } else if (was_due) {
            ++next;
        } else if (complete) {
            *--next = {last, first};
        }
    }

    // The runs after the last escape of one was decoded, and whether the next pass decodes the run's end.
    void settle(Decode decoded, Decode*& next, const Decode* end) {
        const i32 at = decoded.last;
        const u8 byte = text_.ptr[at];
        const Mark mark = marks_[at];
        if (!begins_escape(byte)) marks_[at] = {};
        if (mark.role == Role::BROKEN_OFF && !begins_escape(byte)) {
            // The escape before goes on over the decoded byte.
            const i32 before = links_[at];
            const Read read = read_on(mark.state, at);
            if (read.end == Read::BROKEN_OFF) {
                join(decoded.first, before, read, next, end, false);
            } else {
                end_run(decoded.first, before, read.end == Read::COMPLETE);
            }
            return;
        }
        if (!begins_escape(byte)) return;
        const Read read = read_escape(at);
        if (read.end == Read::BROKEN_OFF) {
            join(decoded.first, at, read, next, end, true);
            return;
        }
        end_run(decoded.first, at, read.end == Read::COMPLETE);
        if (read.end == Read::COMPLETE) *--next = {at, decoded.first};
    }

    void close_gaps() {
        i32 kept = 0;
        for (i32 at = 0; at < text_.len; ++at) {
            if (marks_[at].role != Role::GONE) text_.ptr[kept++] = text_.ptr[at];
        }
        text_.len = kept;
        text_.ptr[kept] = 0;
    }

    TextBuffer& text_;
    const HostContext& host_;
    HostArray<i32> links_;
    HostArray<Mark> marks_;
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

// Whether a text begins with a directive that turns conditional compilation on, '@' included. The others
// mean something only once it is on.
bool turns_on_directives(TextSpan text) {
    constexpr WordId DIRECTIVES[] = {w::at_cc_on, w::at_set, w::at_if};
    return std::ranges::any_of(DIRECTIVES, [text](WordId word) { return kw_starts_with_word(text, word); });
}

// What the stripper knows of the text that it has read outside comments.
struct Reading {
    OpenQuotes quotes;
    // Once a directive has turned conditional compilation on, JScript runs what a comment that opens with
    // "/*@" holds, so that such a comment is code.
    bool runs_code_comments = false;

    // Reads the bytes from..to, which lie in no comment that is removed. Until a directive is found, the
    // quote pass stops only at the '@' bytes, which few texts hold, and after it not at all.
    void pass(TextSpan text, i32 from, i32 to) {
        const auto next_at = [text, to](i32 start) {
            return start + text_find_byte(text.sub(start, to - start), '@');
        };
        for (i32 at = runs_code_comments ? to : next_at(from); at < to; at = next_at(at + 1)) {
            quotes.pass(text, from, at);
            from = at;
            runs_code_comments = !quotes.any() && turns_on_directives(text.from(at));
            if (runs_code_comments) break;
        }
        quotes.pass(text, from, to);
    }
};

// Whether the "/*" at `position`, outside quotes, begins a comment that is to be removed.
bool opens_comment(TextSpan text, i32 position, const TextCutter& cutter, bool runs_code_comments) {
    constexpr i32 SHORTEST_COMMENT = 4;
    const TextSpan body = text.from(position + 2);
    if (text.len - position < SHORTEST_COMMENT || text_is_cc_directive(body) ||
        (runs_code_comments && body.at(0) == '@'))
        return false;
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

Status text_unescape(TextBuffer& text, const HostContext& host) {
    for (i32 pass = 0; pass < UNESCAPE_WHOLE_PASSES; ++pass) {
        const i32 length = text.len;
        text_unescape_once(text);
        if (text.len == length) return RES_OK;
    }
    return text_unescape_in_runs(text, host);
}

Status text_unescape_in_runs(TextBuffer& text, const HostContext& host) {
    if (!text.ptr || text.len <= 0) return RES_OK;
    Runs runs(text, host);
    if (!runs) return RES_OUT_OF_MEMORY;
    return runs.decode_until_stable();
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
    Reading reading;
    for (i32 position = 0; position < input.len;) {
        const i32 opener = find_pair<'/', '*'>(input, position);
        if (opener == input.len) break;
        reading.pass(input, position, opener);
        position = opener + 2;
        if (reading.quotes.any() || !opens_comment(input, opener, cutter, reading.runs_code_comments))
            continue;
        position = std::min(find_pair<'*', '/'>(input, position) + 2, input.len);
        cutter.cut(opener, position);
    }
    return cutter.finish();
}

}  // namespace zq
