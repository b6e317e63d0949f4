#include "html/text_reader.h"

#include <optional>

namespace zq {
namespace {

constexpr ByteSet OPENING_ANGLE = byte_set("<");
constexpr ByteSet SERVER_BLOCK_MARKS = byte_set(" $@=#:-");

class TextReader {
public:
    TextReader(HtmlReader& reader, HtmlMode mode)
        : reader_(reader), is_raw_(mode == HtmlMode::RAW_TEXT), start_(reader.used) {}

    HtmlText read();

private:
    void read_up_to_angle();
    void copy_collapsing_spaces();
    // Each answers nothing when the text goes on.
    std::optional<Markup> read_angle();
    std::optional<Markup> read_end_tag_opening();
    std::optional<Markup> read_declaration_opening();
    void drop_trailing_blank();

    HtmlReader& reader_;
    const bool is_raw_;
    const i32 start_;
    // A stray '<' changes neither of these two.
    bool has_words_ = false;
    bool follows_space_ = false;
    bool is_cut_off_ = false;  // the page ends in what may have been the opening of a tag
};

HtmlText TextReader::read() {
    while (true) {
        read_up_to_angle();
        if (!reader_.accept('<')) {
            const bool exists = reader_.used > start_;
            drop_trailing_blank();
            return {exists, reader_.range_since(start_), Markup::END_OF_INPUT};
        }
        if (const std::optional<Markup> next = read_angle())
            return {reader_.used > start_ && !is_cut_off_, reader_.range_since(start_), *next};
    }
}

void TextReader::read_up_to_angle() {
    if (is_raw_) {
        reader_.copy_until(OPENING_ANGLE);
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

std::optional<Markup> TextReader::read_angle() {
    // In "</<" the second '<' opens a tag afresh.
    while (reader_.peek() == '/' && reader_.peek(1) == '<') {
        reader_.keep('<');
        reader_.copy(1);
        ++reader_.position;
    }
    if (reader_.at_end() || reader_.rest() == "/") {
        reader_.keep('<');
        reader_.copy(reader_.rest().len);
        is_cut_off_ = true;
        return Markup::END_OF_INPUT;
    }
    if (reader_.peek() == '/') return read_end_tag_opening();

    if (!is_raw_) {
        if (is_letter(reader_.peek())) return Markup::START_TAG;
        if (reader_.accept('!')) return read_declaration_opening();
        if (reader_.accept('?')) return Markup::INSTRUCTION;
        if (reader_.accept('#')) return Markup::HASH_BLOCK;
        if (SERVER_BLOCK_MARKS[reader_.peek(1)] && reader_.accept('%')) return Markup::SERVER_BLOCK;
    }
    reader_.keep('<');
    if (is_raw_) reader_.copy(1);
    return std::nullopt;
}

std::optional<Markup> TextReader::read_end_tag_opening() {
    if (!is_letter(reader_.peek(1))) {
        reader_.keep('<');
        reader_.copy(2);
        return std::nullopt;
    }
    ++reader_.position;
    if (!is_raw_ && !has_words_) drop_trailing_blank();
    return Markup::END_TAG;
}

// A declaration of no known kind is skipped, and does not divide the text.
std::optional<Markup> TextReader::read_declaration_opening() {
    if (reader_.accept('-')) {
        if (reader_.accept('-')) return reader_.accept('[') ? Markup::BRACKET : Markup::COMMENT;
    } else if (reader_.accept('[')) {
        return Markup::BRACKET;
    } else if (reader_.accept('d') || reader_.accept('D')) {
        return Markup::DOCTYPE;
    }
    reader_.skip_past('>');
    return std::nullopt;
}

void TextReader::drop_trailing_blank() {
    if (reader_.last_kept(start_) == ' ') --reader_.used;
}

}  // namespace

HtmlText html_read_text(HtmlReader& reader, HtmlMode mode) {
    return TextReader(reader, mode).read();
}

}  // namespace zq
