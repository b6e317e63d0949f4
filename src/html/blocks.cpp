#include "html/blocks.h"

#include "core/text_search.h"

namespace zq {
namespace {

constexpr ByteSet DASH = byte_set("-");
constexpr ByteSet CLOSING_ANGLE = byte_set(">");
// What an XML declaration keeps of its pseudo-attributes: their names and values, without '=' or quotes.
constexpr ByteSet XML_DECLARATION_STOPS = byte_set(">=\"'");

// Reads on at "--" in a comment: dashes are kept, and a '!' among them dropped. True when the run closes the
// comment, which only "--" or "--!" right in front of a '>' does.
bool read_dash_run(HtmlReader& reader) {
    const i32 start = reader.position;
    while (reader.peek() == '-' || reader.peek() == '!') {
        if (reader.read() == '-') reader.keep('-');
    }
    const TextSpan run = reader.input.sub(start, reader.position - start);
    if (reader.peek() == '>' && (run.ends_with("--") || run.ends_with("--!"))) {
        ++reader.position;
        reader.used -= 2;
        return true;
    }
    reader.buffer[reader.used - 1] = '=';
    return false;
}

// Keeps all bytes before `closing`, which is consumed.
void read_block(HtmlReader& reader, TextSpan closing) {
    const TextSpan rest = reader.rest();
    const u8* end = text_find(rest, closing);
    reader.copy(end ? rest.offset_of(end) : rest.len);
    if (end) reader.position += closing.len;
}

// Drops `ending` from the bytes kept since `start` when they end with it and hold more.
void drop_ending(HtmlReader& reader, i32 start, TextSpan ending) {
    const TextSpan kept = reader.kept_since(start);
    if (kept.len > ending.len && kept.ends_with(ending)) reader.used -= ending.len;
}

}  // namespace

void html_read_comment(HtmlReader& reader) {
    if (reader.accept('>')) return;
    if (reader.rest().starts_with("->")) {
        reader.position += 2;
        return;
    }
    while (reader.copy_until(DASH)) {
        if (reader.peek(1) != '-') {
            reader.copy(std::min(2, reader.rest().len));
        } else if (read_dash_run(reader)) {
            return;
        }
    }
}

void html_read_doctype(HtmlReader& reader) {
    reader.skip_past('>');
}

bool html_read_bracket(HtmlReader& reader, bool allows_cdata) {
    const TextSpan cdata = "cdata[";
    const bool is_cdata = reader.rest().starts_with(cdata);
    if (is_cdata) reader.position += cdata.len;
    if (is_cdata && allows_cdata) {
        read_block(reader, "]]>");
        return true;
    }

    // What the comment keeps is what a CDATA section or a conditional comment holds between its brackets.
    const i32 start = reader.used;
    reader.copy_until(CLOSING_ANGLE);
    if (!reader.accept('>')) return false;
    if (is_cdata) {
        if (reader.kept_since(start).ends_with("]]")) reader.used -= 2;
    } else {
        drop_ending(reader, start, "]");
        drop_ending(reader, start, "--");
    }
    return false;
}

void html_read_instruction(HtmlReader& reader) {
    const i32 start = reader.used;
    const TextSpan xml = "xml";
    const bool is_declaration = reader.rest().starts_with(xml) && is_space(reader.peek(xml.len));
    if (is_declaration) {
        while (reader.copy_until(XML_DECLARATION_STOPS) && reader.peek() != '>') ++reader.position;
    } else {
        reader.copy_until(CLOSING_ANGLE);
    }
    if (!reader.accept('>')) return;
    // In a declaration, a blank in front of the '>' is dropped as the start of a pseudo-attribute.
    if (is_declaration && is_space(reader.last_kept(start))) {
        --reader.used;
    } else if (reader.last_kept(start) == '?') {
        --reader.used;
    }
}

}  // namespace zq
