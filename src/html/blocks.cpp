#include "html/blocks.h"

#include "core/text_search.h"
#include "html/attribute_reader.h"

namespace zq {
namespace {

constexpr ByteSet COMMENT_STOPS = byte_set("->");
constexpr ByteSet CLOSING_ANGLE = byte_set(">");

// Reads on after "--" in a comment. True when the dashes close it.
bool read_dash_run(HtmlReader& reader) {
    while (reader.peek() == '-' || reader.peek() == '!') {
        if (reader.read() == '-') reader.keep('-');
    }
    if (reader.accept('>')) {
        reader.used -= 2;
        return true;
    }
    reader.buffer[reader.used - 1] = '=';
    return false;
}

// The length of the "<name" or "</name" that a comment ends with, or 0.
i32 measure_trailing_tag(TextSpan comment, TextSpan name) {
    if (name.empty() || !comment.ends_with(name)) return 0;
    const TextSpan before = comment.first(comment.len - name.len);
    if (before.ends_with("<")) return name.len + 1;
    return before.ends_with("</") ? name.len + 2 : 0;
}

void read_xml_declaration(HtmlReader& reader, HtmlDocument& document) {
    const i32 start = reader.used;
    while (true) {
        reader.copy(reader.run_length(CC_SPACE));
        if (reader.at_end()) return;
        if (reader.accept('?')) {
            reader.keep('?');
        } else if (!html_read_pseudo_attribute(reader, document)) {
            --reader.used;
            return;
        }
        if (reader.accept('>')) {
            if (reader.last_kept(start) == '?') --reader.used;
            return;
        }
    }
}

}  // namespace

void html_read_comment(HtmlReader& reader, TextSpan open_name) {
    const i32 start = reader.used;
    while (reader.copy_until(COMMENT_STOPS)) {
        if (reader.peek() == '>') {
            if (const i32 tag_length = measure_trailing_tag(reader.kept_since(start), open_name)) {
                reader.give_back(tag_length);
                return;
            }
            reader.copy(1);
        } else {
            const bool is_run = reader.peek(1) == '-';
            reader.copy(std::min(2, reader.rest().len));
            if (is_run && read_dash_run(reader)) return;
        }
    }
}

void html_read_doctype(HtmlReader& reader) {
    while (!reader.at_end() && !is_space(reader.peek()) && reader.peek() != '>') ++reader.position;

    bool in_double_quotes = false;
    bool in_single_quotes = false;
    bool in_brackets = false;
    u8 previous = NO_BYTE;
    while (!reader.at_end()) {
        const u8 byte = reader.read();
        if (byte == '"') in_double_quotes = !in_double_quotes;
        if (byte == '\'') in_single_quotes = !in_single_quotes;
        if (byte == '[' || byte == ']') in_brackets = byte == '[';
        const bool is_quoted = in_double_quotes || in_single_quotes;
        if (byte == '>' && !in_brackets && (!is_quoted || is_quote(previous))) return;
        previous = byte;
    }
}

void html_read_bracket(HtmlReader& reader) {
    if (const TextSpan cdata = "cdata["; reader.rest().starts_with(cdata)) {
        reader.position += cdata.len;
        html_read_block(reader, "]]>");
        return;
    }

    const i32 start = reader.used;
    while (reader.copy_until(CLOSING_ANGLE)) {
        reader.copy(1);
        const TextSpan after_first_byte = reader.kept_since(start + 1);
        for (const TextSpan closing : {"]>", "-->"}) {
            if (after_first_byte.ends_with(closing)) {
                reader.used -= closing.len;
                return;
            }
        }
    }
}

void html_read_instruction(HtmlReader& reader, HtmlDocument& document) {
    if (reader.rest().starts_with("php")) {
        html_read_block(reader, "?>");
    } else if (const TextSpan xml = "xml"; reader.rest().starts_with(xml) && is_space(reader.peek(xml.len))) {
        reader.copy(xml.len);
        read_xml_declaration(reader, document);
    } else {
        const i32 start = reader.used;
        reader.copy_until(CLOSING_ANGLE);
        if (reader.accept('>') && reader.last_kept(start) == '?') --reader.used;
    }
}

void html_read_block(HtmlReader& reader, TextSpan closing) {
    const TextSpan rest = reader.rest();
    const u8* end = text_find(rest, closing);
    reader.copy(end ? rest.offset_of(end) : rest.len);
    if (end) reader.position += closing.len;
}

}  // namespace zq
