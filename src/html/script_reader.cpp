#include "html/script_reader.h"

#include "content/script_reading.h"

namespace zq {
namespace {

// How many times over a page may be read again.
constexpr i64 REREAD_FACTOR_MAX = 4;

constexpr ByteSet CODE_STOPS = byte_set("\"'`/*<&\\\n\r");
constexpr ByteSet QUOTED_STOPS = byte_set("\"'`/<\\[]\n\r");
constexpr ByteSet BLOCK_COMMENT_STOPS = byte_set("/&");
constexpr ByteSet LINE_COMMENT_STOPS = byte_set("\n\r>&");
constexpr ByteSet MARKUP_LINE_STOPS = byte_set("\n\r<&");

constexpr bool is_line_break(u8 byte) {
    return byte == '\n' || byte == '\r';
}

class ScriptReader {
public:
    ScriptReader(HtmlReader& reader, const HtmlTagRow& element, i64& reread)
        : reader_(reader), element_(element), reread_(reread), start_(reader.used) {}

    HtmlRange read();

private:
    bool keep_next_byte();
    bool handle_code_byte();
    bool opens_regex() const;
    void read_block_comment();
    void read_line_comment();
    bool read_markup_line();
    bool ends_at_angle();
    bool ends_at_start_tag();
    bool ends_at_end_tag(i32 opening_length);
    void return_to_quoted_end_tag();

    u8 last_kept(i32 back = 0) const { return reader_.last_kept(start_, back); }
    bool is_quoted() const { return quote_ != NO_BYTE; }

    HtmlReader& reader_;
    const HtmlTagRow& element_;
    i64& reread_;
    const i32 start_;
    bool is_blank_ = true;
    u8 quote_ = NO_BYTE;     // '/' in a regular expression, '`' in a template literal
    bool in_class_ = false;  // inside a regular expression's [...], where '/' closes nothing
    // The place behind the latest '/' that closes something: a regular expression, or the "@*/" of code that
    // conditional compilation runs. It opens no comment with the byte after it.
    i32 slash_end_ = NOT_FOUND;
    mutable ScriptRegexScanner regexes_;
    i32 escaped_offset_ = NOT_FOUND;  // the place that follows the latest odd run of backslashes
    // Where the element's latest end tag inside quotes stands in the buffer and in the input.
    i32 quoted_end_offset_ = NOT_FOUND;
    i32 quoted_end_position_ = 0;
};

HtmlRange ScriptReader::read() {
    while (true) {
        if (!is_blank_) reader_.copy_until(is_quoted() ? QUOTED_STOPS : CODE_STOPS);
        if (reader_.at_end()) {
            if (!is_blank_) return_to_quoted_end_tag();
            break;
        }
        if (reader_.peek() == '<') {
            if (ends_at_angle()) break;
        } else if (keep_next_byte() && handle_code_byte()) {
            break;
        }
    }
    return is_blank_ ? HtmlRange{} : reader_.range_since(start_);
}

// Keeps one byte, or outside quotes one entity. False when that leaves nothing.
bool ScriptReader::keep_next_byte() {
    const i32 used = reader_.used;
    const u8 byte = reader_.read();
    if (byte == '&' && !is_quoted()) {
        html_read_entity(reader_);
    } else {
        reader_.keep(byte);
    }
    return reader_.used > used;
}

// True when the content ends at a markup line's end tag.
bool ScriptReader::handle_code_byte() {
    const u8 byte = last_kept();
    const bool is_escaped = escaped_offset_ == reader_.used - 1;
    if (byte == '\\' && !is_escaped) escaped_offset_ = reader_.used;

    const bool follows_slash = !is_quoted() && last_kept(1) == '/' && slash_end_ != reader_.used - 1;
    if (!is_quoted() && byte == '/' && last_kept(1) == '*' && last_kept(2) == '@') {
        slash_end_ = reader_.used;
        is_blank_ = false;
    } else if (is_quoted()) {
        if (!is_escaped && byte == quote_ && !in_class_) {
            if (quote_ == '/') slash_end_ = reader_.used;
            quote_ = NO_BYTE;
            return false;
        }
        if (!is_escaped && quote_ == '/' && (byte == '[' || byte == ']')) {
            in_class_ = byte == '[';
        } else if (!is_escaped && ((byte == '\n' && quote_ != '`') || (byte == '\r' && quote_ == '/'))) {
            // No string goes on past a line feed, nor a regular expression past any line break; the CR of
            // U+2028 or U+2029 ends no string.
            quote_ = NO_BYTE;
            in_class_ = false;
        }
        if (!is_space(byte)) is_blank_ = false;
    } else if (!is_escaped && (is_quote(byte) || byte == '`' || opens_regex())) {
        quote_ = byte;
    } else if (follows_slash && byte == '/' && reader_.peek() == '@') {
        // JScript runs a "//@" line once conditional compilation is on, and "//@cc_on" turns it on.
        return read_markup_line();
    } else if (follows_slash && byte == '/') {
        read_line_comment();
    } else if (follows_slash && byte == '*' && !reader_.at_end() && reader_.peek() != '@') {
        // "/*@" opens conditional compilation, which is code.
        read_block_comment();
    } else if (is_line_break(byte) && reader_.rest().starts_with("-->")) {
        reader_.copy(3);
        return read_markup_line();
    } else if (!is_space(byte)) {
        is_blank_ = false;
    }
    return false;
}

// A '/' that opens no comment opens a regular expression where an expression begins, and where the token in
// front cannot tell, when it closes on its line: read as one, its bytes are safe from the comment reader.
bool ScriptReader::opens_regex() const {
    if (last_kept() != '/' || reader_.peek() == '/' || reader_.peek() == '*') return false;
    const TextSpan before = reader_.kept_since(start_);
    switch (text_script_slash(before.first(before.len - 1))) {
        case ScriptSlash::DIVISION: return false;
        case ScriptSlash::EXPRESSION: return true;
        case ScriptSlash::EITHER: return regexes_.end(reader_.input, reader_.position) != NOT_FOUND;
    }
    return false;
}

// A comment that the page leaves open stays in the content.
void ScriptReader::read_block_comment() {
    const i32 comment_start = reader_.used - 2;
    while (reader_.copy_until(BLOCK_COMMENT_STOPS)) {
        if (keep_next_byte() && last_kept() == '/' && last_kept(1) == '*') {
            reader_.used = comment_start;
            return;
        }
    }
}

// "]>" and "-->" end it as well, since the end tag often follows them on the same line.
void ScriptReader::read_line_comment() {
    const i32 comment_start = reader_.used - 2;
    while (reader_.copy_until(LINE_COMMENT_STOPS)) {
        if (!keep_next_byte()) continue;
        const TextSpan comment = reader_.kept_since(comment_start);
        const u8 last = last_kept();
        const bool ends_line = is_line_break(last);
        if (ends_line || comment.ends_with("]>") || comment.ends_with("-->")) {
            reader_.used = comment_start;
            if (ends_line) reader_.keep(last);
            return;
        }
    }
}

// "<!--", and "-->" at the start of a line, open a comment to the end of the line, as a browser reads a
// script, and so does "//@", which JScript may run. Its bytes stay, and nothing in it opens a string or a
// comment; an end tag in it still counts. True when the content ends there.
bool ScriptReader::read_markup_line() {
    is_blank_ = false;
    while (reader_.copy_until(MARKUP_LINE_STOPS)) {
        if (reader_.rest().starts_with("<!--")) {
            reader_.copy(4);
        } else if (reader_.peek() == '<') {
            if (ends_at_angle()) return true;
        } else if (reader_.peek() == '&') {
            keep_next_byte();
        } else {
            return false;
        }
    }
    return false;
}

// With a '<' next in the input: true when the content ends before it. Otherwise it is consumed.
bool ScriptReader::ends_at_angle() {
    if (reader_.peek(1) == '/') return ends_at_end_tag(2);
    if (reader_.peek(1) == '\\' && reader_.peek(2) == '/') return ends_at_end_tag(3);
    if (!is_quoted() && is_letter(reader_.peek(1)) && ends_at_start_tag()) return true;
    if (!is_quoted() && reader_.rest().starts_with("<!--")) {
        reader_.copy(4);
        return read_markup_line();
    }
    reader_.copy(1);
    is_blank_ = false;
    return false;
}

bool ScriptReader::ends_at_start_tag() {
    if (is_blank_ && element_.id == TAG_SCRIPT) {
        reader_.used = start_;
        return true;
    }
    const TextSpan name = reader_.rest().sub(1, reader_.run_length(CC_LETTER, 1));
    return name == element_.name && name.end() != reader_.input.end();
}

bool ScriptReader::ends_at_end_tag(i32 opening_length) {
    if (!is_letter(reader_.peek(opening_length))) {
        reader_.copy(opening_length);
        is_blank_ = false;
        return false;
    }

    i32 length = opening_length;
    while (is_letter(reader_.peek(length)) || reader_.peek(length) == ':') ++length;
    if (length == reader_.rest().len) {
        // The page ends inside the name.
        reader_.copy(length);
        return false;
    }

    if (reader_.rest().first(length).from(opening_length) != element_.name) {
        if (!is_blank_) reader_.copy(1);
        return is_blank_;
    }
    if (!is_quoted()) return true;
    if (reread_ > REREAD_FACTOR_MAX * reader_.input.len) {
        // Read as a browser reads it, which ends a script at its first "</" and never at "<\/".
        if (opening_length == 2) return true;
        reader_.copy(length);
        return false;
    }
    quoted_end_offset_ = reader_.used;
    quoted_end_position_ = reader_.position;
    reader_.copy(length);
    return false;
}

void ScriptReader::return_to_quoted_end_tag() {
    if (quoted_end_offset_ == NOT_FOUND) return;
    reread_ += reader_.position - quoted_end_position_;
    reader_.used = quoted_end_offset_;
    reader_.position = quoted_end_position_;
}

}  // namespace

HtmlRange html_read_script_content(HtmlReader& reader, const HtmlTagRow& element, i64& reread) {
    return ScriptReader(reader, element, reread).read();
}

}  // namespace zq
