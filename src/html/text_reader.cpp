#include "html/text_reader.h"

#include <optional>

namespace zq {
namespace {

constexpr ByteSet OPENING_ANGLE = byte_set("<");
constexpr ByteSet TEXT_STOPS = byte_set("<&");

class TextReader {
public:
    TextReader(HtmlReader& reader, HtmlMode mode, TextSpan element)
        : reader_(reader),
          decodes_(mode != HtmlMode::RAW_TEXT),
          collapses_(mode == HtmlMode::NORMAL || mode == HtmlMode::RCDATA),
          reads_markup_(mode == HtmlMode::NORMAL || mode == HtmlMode::CHARACTER_DATA),
          element_(element),
          start_(reader.used) {}

    HtmlText read();

private:
    void read_up_to_angle();
    void copy_collapsing_spaces();
    // Each answers nothing when the text goes on.
    std::optional<Markup> read_angle();
    std::optional<Markup> read_end_tag_opening();
    std::optional<Markup> read_declaration_opening();
    std::optional<Markup> read_own_end_tag();
    Markup enter_end_tag();
    void drop_trailing_blank();

    HtmlReader& reader_;
    const bool decodes_;
    const bool collapses_;
    const bool reads_markup_;
    const TextSpan element_;
    const i32 start_;
    // A stray '<' changes neither of these two.
    bool has_words_ = false;
    bool follows_space_ = false;
};

HtmlText TextReader::read() {
    while (true) {
        read_up_to_angle();
        if (!reader_.accept('<')) {
            const bool exists = reader_.used > start_;
            drop_trailing_blank();
            return {exists, reader_.range_since(start_), Markup::END_OF_INPUT};
        }
        if (const std::optional<Markup> next = reads_markup_ ? read_angle() : read_own_end_tag())
            return {reader_.used > start_, reader_.range_since(start_), *next};
    }
}

void TextReader::read_up_to_angle() {
    if (!decodes_) {
        reader_.copy_until(OPENING_ANGLE);
        return;
    }
    if (!collapses_) {
        while (reader_.copy_until(TEXT_STOPS) && reader_.accept('&')) html_read_entity(reader_);
        return;
    }
    if (reader_.used == start_ && !has_words_) reader_.skip_spaces();
    copy_collapsing_spaces();
    while (reader_.accept('&')) {
        html_read_entity(reader_);
        has_words_ = true;
        follows_space_ = false;
        copy_collapsing_spaces();
    }
}

// Copies up to the next '<' or '&'. Blanks are too frequent to branch on: each byte is stored, and a surplus
// one is then overwritten.
void TextReader::copy_collapsing_spaces() {
    const TextSpan source = reader_.rest();
    u8* const target = reader_.buffer + reader_.used;
    bool follows_space = follows_space_;
    bool has_words = has_words_;
    i32 read = 0;
    i32 kept = 0;
    for (; read < source.len && source[read] != '<' && source[read] != '&'; ++read) {
        const u8 byte = source[read];
        const bool space = is_space(byte);
        target[kept] = space ? ' ' : byte;
        kept += !(space & follows_space);
        has_words |= !space;
        follows_space = space;
    }
    reader_.position += read;
    reader_.used += kept;
    follows_space_ = follows_space;
    has_words_ = has_words;
}

// After a '<' in text that may hold markup.
std::optional<Markup> TextReader::read_angle() {
    if (is_letter(reader_.peek())) return Markup::START_TAG;
    if (reader_.peek() == '/' && reader_.rest().len > 1) return read_end_tag_opening();
    if (reader_.accept('!')) return read_declaration_opening();
    if (reader_.accept('?')) return Markup::INSTRUCTION;
    // Any other '<', a "</" that the page ends with included, is text.
    reader_.keep('<');
    return std::nullopt;
}

std::optional<Markup> TextReader::read_end_tag_opening() {
    ++reader_.position;
    if (is_letter(reader_.peek())) return enter_end_tag();
    // "</>" is dropped; in front of anything else "</" opens a comment that ends at the next '>'.
    reader_.skip_past('>');
    return std::nullopt;
}

// A declaration of no known kind is a comment to the next '>'. It keeps nothing, and does not divide the
// text.
std::optional<Markup> TextReader::read_declaration_opening() {
    if (reader_.accept('[')) return Markup::BRACKET;
    if (reader_.accept('-') && reader_.accept('-')) return Markup::COMMENT;
    if (const TextSpan doctype = "doctype"; reader_.rest().starts_with(doctype)) {
        reader_.position += doctype.len;
        return Markup::DOCTYPE;
    }
    reader_.skip_past('>');
    return std::nullopt;
}

// After a '<' in text that holds no markup: only "</", the element's name and a blank, '/' or '>' end it.
std::optional<Markup> TextReader::read_own_end_tag() {
    const TextSpan rest = reader_.rest();
    if (!element_.empty() && rest.at(0) == '/' && rest.from(1).starts_with(element_) &&
        TAG_NAME_STOPS[rest.at(element_.len + 1)]) {
        ++reader_.position;
        return enter_end_tag();
    }
    reader_.keep('<');
    return std::nullopt;
}

Markup TextReader::enter_end_tag() {
    if (collapses_ && !has_words_) drop_trailing_blank();
    return Markup::END_TAG;
}

void TextReader::drop_trailing_blank() {
    if (reader_.last_kept(start_) == ' ') --reader_.used;
}

}  // namespace

HtmlText html_read_text(HtmlReader& reader, HtmlMode mode, TextSpan element) {
    return TextReader(reader, mode, element).read();
}

}  // namespace zq
