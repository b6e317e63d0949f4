#include "html/script_reader.h"

#include <algorithm>

#include "content/script_reading.h"
#include "core/byte_scan.h"

namespace zq {
namespace {

// The states in which a browser's tokenizer reads a script element's content, as far as they decide where it
// ends. What a state does not consume, the next one reads again.
enum class ScriptData : u8 {
    TEXT,
    LESS_THAN,          // behind '<'
    END_TAG_OPEN,       // behind "</"
    ESCAPE_START,       // behind "<!"
    ESCAPE_START_DASH,  // behind "<!-"
    ESCAPED,            // behind "<!--"
    ESCAPED_DASH,
    ESCAPED_DASH_DASH,
    ESCAPED_LESS_THAN,
    ESCAPED_END_TAG_OPEN,
    DOUBLE_ESCAPED,  // behind "<!--" and a start tag of the element, which a script writes into the page
    DOUBLE_ESCAPED_DASH,
    DOUBLE_ESCAPED_DASH_DASH,
    DOUBLE_ESCAPED_LESS_THAN,
    DOUBLE_ESCAPE_END,  // behind "</" there
    END,
};

// Finds where the content ends: before the '<' of its end tag, or at the text's end. The tag names are read
// whole where they stand, since only the whole of a name counts, and each byte is read once.
class ElementEnd {
public:
    ElementEnd(TextSpan text, TextSpan name) : text_(text), name_(name) {}

    i32 find() {
        ScriptData state = ScriptData::TEXT;
        while (state != ScriptData::END && at_ < text_.len) state = step(state);
        return state == ScriptData::END ? tag_start_ : text_.len;
    }

private:
    ScriptData step(ScriptData state) {
        switch (state) {
            case ScriptData::TEXT: return text();
            case ScriptData::LESS_THAN: return less_than();
            case ScriptData::END_TAG_OPEN: return reads_own_name() ? ScriptData::END : ScriptData::TEXT;
            case ScriptData::ESCAPE_START:
                return take('-') ? ScriptData::ESCAPE_START_DASH : ScriptData::TEXT;
            case ScriptData::ESCAPE_START_DASH:
                return take('-') ? ScriptData::ESCAPED_DASH_DASH : ScriptData::TEXT;
            case ScriptData::ESCAPED: return escaped();
            case ScriptData::ESCAPED_DASH: return escaped_byte(ScriptData::ESCAPED_DASH_DASH);
            case ScriptData::ESCAPED_DASH_DASH:
                return take('>') ? ScriptData::TEXT : escaped_byte(ScriptData::ESCAPED_DASH_DASH);
            case ScriptData::ESCAPED_LESS_THAN: return escaped_less_than();
            case ScriptData::ESCAPED_END_TAG_OPEN:
                return reads_own_name() ? ScriptData::END : ScriptData::ESCAPED;
            case ScriptData::DOUBLE_ESCAPED: return double_escaped();
            case ScriptData::DOUBLE_ESCAPED_DASH:
                return double_escaped_byte(ScriptData::DOUBLE_ESCAPED_DASH_DASH);
            case ScriptData::DOUBLE_ESCAPED_DASH_DASH:
                return take('>') ? ScriptData::TEXT
                                 : double_escaped_byte(ScriptData::DOUBLE_ESCAPED_DASH_DASH);
            case ScriptData::DOUBLE_ESCAPED_LESS_THAN:
                return take('/') ? ScriptData::DOUBLE_ESCAPE_END : ScriptData::DOUBLE_ESCAPED;
            case ScriptData::DOUBLE_ESCAPE_END:
                return reads_own_name() ? ScriptData::ESCAPED : ScriptData::DOUBLE_ESCAPED;
            case ScriptData::END: break;
        }
        return ScriptData::END;
    }

    ScriptData text() {
        at_ = find_any_of<'<'>(text_, at_);
        if (at_ == text_.len) return ScriptData::TEXT;
        tag_start_ = at_++;
        return ScriptData::LESS_THAN;
    }

    ScriptData less_than() {
        if (take('/')) return ScriptData::END_TAG_OPEN;
        return take('!') ? ScriptData::ESCAPE_START : ScriptData::TEXT;
    }

    ScriptData escaped() {
        at_ = find_any_of<'-', '<'>(text_, at_);
        return at_ == text_.len ? ScriptData::ESCAPED : escaped_byte(ScriptData::ESCAPED_DASH);
    }

    // A byte of escaped text, where a dash leads to `after_dash`.
    ScriptData escaped_byte(ScriptData after_dash) {
        const u8 byte = text_[at_];
        if (byte == '<') tag_start_ = at_;
        ++at_;
        if (byte == '-') return after_dash;
        return byte == '<' ? ScriptData::ESCAPED_LESS_THAN : ScriptData::ESCAPED;
    }

    ScriptData escaped_less_than() {
        if (take('/')) return ScriptData::ESCAPED_END_TAG_OPEN;
        return reads_own_name() ? ScriptData::DOUBLE_ESCAPED : ScriptData::ESCAPED;
    }

    ScriptData double_escaped() {
        at_ = find_any_of<'-', '<'>(text_, at_);
        return at_ == text_.len ? ScriptData::DOUBLE_ESCAPED
                                : double_escaped_byte(ScriptData::DOUBLE_ESCAPED_DASH);
    }

    ScriptData double_escaped_byte(ScriptData after_dash) {
        const u8 byte = text_[at_++];
        if (byte == '-') return after_dash;
        return byte == '<' ? ScriptData::DOUBLE_ESCAPED_LESS_THAN : ScriptData::DOUBLE_ESCAPED;
    }

    // Consumes the next byte when it is this one.
    bool take(u8 byte) {
        if (text_[at_] != byte) return false;
        ++at_;
        return true;
    }

    // Consumes a tag name, if one begins here, and answers whether it is the element's own and ends where a
    // tag's name ends. The ':' of "xfa:script" is read into the name, where a browser takes the tag for text:
    // no name that holds one is "script", and no state reads a ':' or a letter, so both come to the same.
    bool reads_own_name() {
        const i32 start = at_;
        if (!is_letter(text_[at_])) return false;
        while (at_ < text_.len && (is_letter(text_[at_]) || text_[at_] == ':')) ++at_;
        return text_.sub(start, at_ - start) == name_ && at_ < text_.len && TAG_NAME_STOPS[text_[at_]];
    }

    const TextSpan text_;
    const TextSpan name_;
    i32 at_ = 0;
    i32 tag_start_ = 0;  // the latest '<' at which an end tag may begin
};

constexpr ByteSet CODE_STOPS = byte_set("\"'`/*<&\\\n\r");
constexpr ByteSet QUOTED_STOPS = byte_set("\"'`/\\[]\n\r");
constexpr ByteSet BLOCK_COMMENT_STOPS = byte_set("/&");
constexpr ByteSet LINE_COMMENT_STOPS = byte_set("\n\r>&");
constexpr ByteSet MARKUP_LINE_STOPS = byte_set("\n\r&");

// Reads the code of a content whose end is the end of the reader's input.
class ScriptReader {
public:
    ScriptReader(HtmlReader& reader, bool ends_at_tag, const HostContext& host)
        : reader_(reader), host_(host), start_(reader.used), ends_at_tag_(ends_at_tag) {}

    Status read(HtmlRange* out);

private:
    bool keep_next_byte();
    void handle_code_byte();
    bool opens_regex() const;
    bool reads_template();
    void read_block_comment();
    bool only_blanks_on_line() const;
    void reads_close_comment();
    void read_line_comment();
    void read_markup_line();

    u8 last_kept(i32 back = 0) const { return reader_.last_kept(start_, back); }
    bool is_quoted() const { return quote_ != NO_BYTE; }

    HtmlReader& reader_;
    const HostContext& host_;
    Status status_ = RES_OK;
    const i32 start_;
    const bool ends_at_tag_;  // the content ends at an end tag and not at the page's end
    bool is_blank_ = true;
    bool template_left_open_ = false;
    u8 quote_ = NO_BYTE;     // '/' in a regular expression, '`' in a template literal
    i32 quote_start_ = 0;    // where it opened
    bool in_class_ = false;  // inside a regular expression's [...], where '/' closes nothing
    // The place behind the latest '/' that closes something: a regular expression, or the "@*/" of code that
    // conditional compilation runs. It opens no comment with the byte after it.
    i32 slash_end_ = NOT_FOUND;
    mutable ScriptRegexScanner regexes_;
    i32 escaped_offset_ = NOT_FOUND;  // the place that follows the latest odd run of backslashes
    i32 line_start_ = 0;              // behind the latest comment gone that held a line break
};

Status ScriptReader::read(HtmlRange* out) {
    while (true) {
        if (!is_blank_) reader_.copy_until(is_quoted() ? QUOTED_STOPS : CODE_STOPS);
        if (reader_.at_end()) break;
        ZQ_TRY(status_);
        if (!is_quoted() && reader_.rest().starts_with("<!--")) {
            reader_.copy(4);
            read_markup_line();
        } else if (keep_next_byte()) {
            handle_code_byte();
        }
    }
    // What an end tag cuts off of a string or a template literal is no code that an engine runs, and its
    // quote would pair with one of the next script in the page's joined scripts. What the page's end cuts off
    // stays, since the page may be read only in part, and so does a regular expression, which is only a guess
    // where it does not close.
    if (ends_at_tag_ && is_quoted() && quote_ != '/') reader_.used = quote_start_;
    *out = is_blank_ ? HtmlRange{} : reader_.range_since(start_);
    return status_;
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

void ScriptReader::handle_code_byte() {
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
            return;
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
    } else if (!is_escaped && byte == '`' && reads_template()) {
        is_blank_ = false;
    } else if (!is_escaped && (is_quote(byte) || byte == '`' || opens_regex())) {
        quote_ = byte;
        quote_start_ = reader_.used - 1;
    } else if (follows_slash && byte == '/' && reader_.peek() == '@') {
        // JScript runs a "//@" line once conditional compilation is on, and "//@cc_on" turns it on.
        read_markup_line();
    } else if (follows_slash && byte == '/') {
        read_line_comment();
    } else if (follows_slash && byte == '*' && reader_.peek() != '@') {
        // "/*@" opens conditional compilation, which is code.
        read_block_comment();
    } else if (is_line_break(byte) && reader_.rest().starts_with("-->")) {
        reader_.copy(3);
        read_markup_line();
    } else if (!is_space(byte)) {
        is_blank_ = false;
    }
}

// Keeps a template literal that closes within the element whole, its substitutions read as code, so that
// no backquote in them ends it. One that does not close is read as a quote to the next backquote, and so is
// every later one: no engine runs the script, and they are not each read to the element's end.
bool ScriptReader::reads_template() {
    if (template_left_open_) return false;
    i32 end = reader_.input.len;
    status_ = text_script_template_end(reader_.input, reader_.position, host_, &end);
    template_left_open_ = end == reader_.input.len;
    if (template_left_open_) return false;
    reader_.copy(end - reader_.position);
    return true;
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

void ScriptReader::read_block_comment() {
    const i32 comment_start = reader_.used - 2;
    while (reader_.copy_until(BLOCK_COMMENT_STOPS)) {
        if (keep_next_byte() && last_kept() == '/' && last_kept(1) == '*') {
            const TextSpan comment = reader_.kept_since(comment_start);
            const bool holds_break = std::ranges::any_of(comment, is_line_break);
            reader_.used = comment_start;
            if (holds_break) line_start_ = reader_.used;
            if (holds_break || only_blanks_on_line()) reads_close_comment();
            return;
        }
    }
    // What an end tag cuts off goes, as of a string (see read).
    if (ends_at_tag_) reader_.used = comment_start;
}

// Whether only blanks, and comments that are gone, stand in front of the next byte on its line.
bool ScriptReader::only_blanks_on_line() const {
    i32 at = reader_.used;
    while (at > std::max(start_, line_start_) &&
           (reader_.buffer[at - 1] == ' ' || reader_.buffer[at - 1] == '\t'))
        --at;
    return at == start_ || at == line_start_ || is_line_break(reader_.buffer[at - 1]);
}

// Behind comments alone on their line, or one that holds a line break, a "-->" opens a comment to the line's
// end, as it does at the line's start.
void ScriptReader::reads_close_comment() {
    i32 ahead = 0;
    while (reader_.peek(ahead) == ' ' || reader_.peek(ahead) == '\t') ++ahead;
    if (!reader_.rest().from(ahead).starts_with("-->")) return;
    reader_.copy(ahead + 3);
    read_markup_line();
}

// It ends at its line's end or the element's, and at "]>" and "-->", which close the markup that hides a
// script from readers that know none, so that the rest of their line is code again.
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
    reader_.used = comment_start;
}

// "<!--", and "-->" at the start of a line, open a comment to the end of the line, as a browser reads a
// script, and so does "//@", which JScript may run. Its bytes stay, and nothing in it opens a string or a
// comment.
void ScriptReader::read_markup_line() {
    is_blank_ = false;
    while (reader_.copy_until(MARKUP_LINE_STOPS) && reader_.peek() == '&') keep_next_byte();
}

}  // namespace

Status html_read_script_content(HtmlReader& reader, const HtmlTagRow& element, const HostContext& host,
                                HtmlRange* out) {
    // The code is read with the element's end as the end of its input, so that none of it runs on past it.
    HtmlReader content = reader;
    const i32 end = reader.position + ElementEnd(reader.rest(), element.name).find();
    content.input = reader.input.first(end);
    ZQ_TRY(ScriptReader(content, end < reader.input.len, host).read(out));
    reader.position = content.position;
    reader.used = content.used;
    return RES_OK;
}

}  // namespace zq
