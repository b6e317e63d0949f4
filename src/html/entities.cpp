#include <optional>

#include "html/reader.h"

namespace zq {
namespace {

struct EntityRow {
    std::string_view name;
    u8 character;
};

constexpr EntityRow HTML_ENTITY_TABLE[] = {
    {"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'},
};

constexpr u32 FIRST_HIGH_CONTROL = 128;
constexpr u32 LAST_HIGH_CONTROL = 159;

// The length of an entity's text between its '&' and any ';'.
i32 measure_entity(const HtmlReader& reader) {
    if (reader.peek() != '#') return reader.run_length(CC_NAME);
    return reader.peek(1) == 'x' ? 2 + reader.run_length(CC_HEXDIGIT, 2) : 1 + reader.run_length(CC_DIGIT, 1);
}

// A name need only start like a row's; a number wraps, and needs a digit.
std::optional<u32> html_decode_entity(TextSpan text) {
    if (text.len < 2) return std::nullopt;
    if (text[0] == '#') {
        const bool is_hex = text[1] == 'x';
        const TextSpan digits = text.from(is_hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        u32 value = 0;
        for (const u8 digit : digits) value = value * (is_hex ? 16 : 10) + hex_value(digit);
        return value;
    }
    for (const EntityRow& row : HTML_ENTITY_TABLE) {
        if (text.starts_with(row.name)) return row.character;
    }
    return std::nullopt;
}

}  // namespace

bool html_read_entity(HtmlReader& reader) {
    const i32 length = measure_entity(reader);
    const bool is_closed = reader.peek(length) == ';';
    const i32 whole_length = length + (is_closed ? 1 : 0);
    const std::optional<u32> value = html_decode_entity(reader.rest().first(length));

    // What is no reference is text, as a browser reads it: "&;" and "&#x;" keep their ';'.
    if (!value || (*value > UINT8_MAX && !is_closed)) {
        reader.keep('&');
        if (length > 0) reader.copy(whole_length);
        return false;
    }

    reader.position += whole_length;
    if (*value >= FIRST_HIGH_CONTROL && *value <= LAST_HIGH_CONTROL) return false;
    // A value above 255 keeps only its low byte, and that as it is.
    const u8 low_byte = static_cast<u8>(*value);
    reader.keep(*value <= UINT8_MAX ? to_lower(low_byte) : low_byte);
    return true;
}

}  // namespace zq
