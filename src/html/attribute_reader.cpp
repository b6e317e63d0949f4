#include "html/attribute_reader.h"

#include <bitset>

namespace zq {
namespace {

// A quote or a '<' is part of a name.
constexpr ByteSet NAME_STOPS = byte_set("\t\n\f />=");
constexpr ByteSet VALUE_STOPS = byte_set("\t\n\f\r >\"'&%\\");

// Reads the attributes of one tag, and holds what is known of the one read last.
class AttributeReader {
public:
    // Without `records_escapes` the document is not changed, and nothing can fail.
    AttributeReader(HtmlReader& reader, HtmlDocument& document, bool records_escapes)
        : reader_(reader), document_(document), records_escapes_(records_escapes) {}

    // False at the end of the tag.
    bool read_next();

    const HtmlAttribute& attribute() const { return attribute_; }
    AttributeRole role() const { return role_; }
    bool is_closed() const { return is_closed_; }
    bool is_self_closing() const { return is_self_closing_; }
    Status status() const { return status_; }

private:
    TextSpan read_name();
    void read_value();
    void read_text_value();
    bool starts_percent_escape(u8 byte) const;
    bool keep_value_byte(u8 byte);
    void count_escape(i32 offset);
    HtmlRange trimmed_value() const;

    HtmlReader& reader_;
    HtmlDocument& document_;
    const bool records_escapes_;
    bool is_closed_ = false;
    bool is_self_closing_ = false;
    Status status_ = RES_OK;

    HtmlAttribute attribute_{};
    AttributeRole role_ = AttributeRole::PLAIN;
    i32 value_start_ = 0;
    u8 quote_ = NO_BYTE;
    u8 previous_ = NO_BYTE;  // the byte of the value that was handled last, kept or not
};

bool AttributeReader::read_next() {
    attribute_ = {};
    role_ = AttributeRole::PLAIN;

    while (true) {
        reader_.skip_tag_blanks();
        if (reader_.at_end()) return false;
        if (reader_.accept('>')) {
            is_closed_ = true;
            return false;
        }
        if (!reader_.accept('/')) break;
        // A '/' that no '>' follows is dropped.
        if (reader_.accept('>')) {
            is_closed_ = is_self_closing_ = true;
            return false;
        }
    }

    const TextSpan name = read_name();
    const HtmlAttributeRow& row = html_find_attribute_row(*document_.tables, name);
    role_ = row.role;
    attribute_.id = row.id;
    attribute_.is_url = role_ == AttributeRole::URL;
    attribute_.first_escape = document_.escape_positions.count;
    read_value();
    return true;
}

// Its first byte is part of it even when it is '='.
TextSpan AttributeReader::read_name() {
    const i32 start = reader_.used;
    reader_.copy(1);
    reader_.copy_until(NAME_STOPS);
    return reader_.kept_since(start);
}

void AttributeReader::read_value() {
    reader_.skip_tag_blanks();
    if (!reader_.accept('=')) return;
    reader_.skip_tag_blanks();

    value_start_ = reader_.used;
    if (reader_.peek() != '>') read_text_value();
    attribute_.value = trimmed_value();
}

void AttributeReader::read_text_value() {
    quote_ = is_quote(reader_.peek()) ? reader_.read() : NO_BYTE;
    previous_ = NO_BYTE;
    while (true) {
        const i32 run_start = reader_.used;
        if (!reader_.copy_until(VALUE_STOPS)) return;
        if (reader_.used > run_start) previous_ = reader_.last_kept(run_start);

        u8 byte = reader_.read();
        if (quote_ != NO_BYTE) {
            if (byte == quote_) return;
        } else if (is_tag_blank(byte)) {
            return;
        } else if (byte == '>') {
            --reader_.position;
            return;
        }

        // Decoded only now: an escaped quote, blank or angle bracket belongs to the value and is no markup.
        while (starts_percent_escape(byte)) {
            byte = to_lower(static_cast<u8>(hex_value(reader_.peek()) * 16 + hex_value(reader_.peek(1))));
            reader_.position += 2;
            count_escape(reader_.used);
        }
        if (!keep_value_byte(byte)) return;
    }
}

bool AttributeReader::starts_percent_escape(u8 byte) const {
    return byte == '%' && reader_.peek() >= '1' && reader_.peek() <= '7' && is_hex_digit(reader_.peek(1));
}

// False when the byte ends the value.
bool AttributeReader::keep_value_byte(u8 byte) {
    // A backslash that continues the line is dropped; the line break still ends a value without quotes.
    if (byte == '\\' && reader_.accept('\n')) {
        if (quote_ == NO_BYTE) return false;
        byte = '\n';
    }
    const u8 previous = std::exchange(previous_, byte);

    if (byte == '&') {
        if (!html_read_entity(reader_)) return true;
        count_escape(reader_.used - 1);
        if (u8& decoded = reader_.buffer[reader_.used - 1]; decoded == '\n') decoded = ' ';
    } else if (!is_space(byte)) {
        reader_.keep(byte);
    } else if (byte != '\n' || !attribute_.is_url) {
        previous_ = ' ';
        if (previous != ' ' && (previous != ':' || role_ != AttributeRole::STYLE)) reader_.keep(' ');
    }
    return true;
}

void AttributeReader::count_escape(i32 offset) {
    ++attribute_.escape_count;
    if (attribute_.is_url && records_escapes_ && !failed(status_))
        status_ = document_.escape_positions.append(offset - value_start_, *document_.host);
}

HtmlRange AttributeReader::trimmed_value() const {
    i32 start = value_start_;
    i32 end = reader_.used;
    while (end > start && is_space(reader_.buffer[end - 1])) --end;
    while (start < end && is_space(reader_.buffer[start])) ++start;
    return {start, end - start};
}

// A script URL counts only when a few bytes follow its scheme.
bool holds_script(AttributeRole role, TextSpan value) {
    if (role == AttributeRole::EVENT) return !value.empty();
    if (role != AttributeRole::URL && role != AttributeRole::ACTION) return false;
    return (value.len > 13 && value.starts_with("javascript:")) ||
           (value.len > 24 && value.starts_with("view-source:javascript"));
}

// An attribute that repeats an id is hidden by the first, but still counts among the document's links.
Status html_add_attribute(HtmlDocument& document, HtmlNode& element, const HtmlAttribute& attribute,
                          bool is_first) {
    if (!is_first && !attribute.is_url) return RES_OK;

    auto* added = pool_new<HtmlAttribute>(document.pool, *document.host);
    if (!added) return RES_OUT_OF_MEMORY;
    *added = attribute;
    added->element_tag = element.tag;
    if (is_first) added->next = std::exchange(element.attributes, added);
    if (attribute.is_url) {
        added->next_url = std::exchange(document.url_attributes, added);
        ++document.url_attribute_count;
    }
    return RES_OK;
}

}  // namespace

Status html_read_attributes(HtmlReader& reader, HtmlDocument& document, HtmlNode& element, bool& is_closed) {
    const bool is_known = element.tag != TAG_UNKNOWN;
    AttributeReader attributes(reader, document, is_known);
    std::bitset<ATTR_ID_COUNT> seen;
    while (attributes.read_next()) {
        ZQ_TRY(attributes.status());
        const HtmlAttribute& attribute = attributes.attribute();
        if (!is_known || attribute.id == ATTR_UNKNOWN) continue;

        const auto [offset, length] = attribute.value;
        if (holds_script(attributes.role(), {reader.buffer + offset, length}))
            ZQ_TRY(document.scripts.append({&element, offset, length, SCRIPT_LANG_NONE}, *document.host));
        ZQ_TRY(html_add_attribute(document, element, attribute, !seen[attribute.id]));
        seen[attribute.id] = true;
    }
    if (attributes.is_self_closing()) element.kind = HTML_NODE_EMPTY_TAG;
    is_closed = attributes.is_closed();
    return RES_OK;
}

}  // namespace zq
