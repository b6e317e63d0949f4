// The text between pieces of markup.
#pragma once

#include "html/reader.h"

namespace zq {

enum class HtmlMode {
    NORMAL,  // entities are decoded, leading white space is dropped and any other run of it becomes a blank
    // As NORMAL, but the text holds no markup: only the element's own end tag ends it. A title or a textarea.
    RCDATA,
    // Every byte is kept, and only the element's own end tag ends the text: a style, xmp, iframe, noembed,
    // noframes or noscript element, or a plaintext one, which has none.
    RAW_TEXT,
    // Entities are decoded and every other byte is kept: a script inside svg, whose text is character data.
    CHARACTER_DATA,
};

// What ends a text. The text reader leaves the input behind these bytes.
enum class Markup {
    END_OF_INPUT,
    START_TAG,    // "<" before a letter
    END_TAG,      // "</" before a letter
    COMMENT,      // "<!--"
    BRACKET,      // "<!["
    DOCTYPE,      // "<!doctype"
    INSTRUCTION,  // "<?"
};

struct HtmlText {
    bool exists;  // its range can be empty even so
    HtmlRange range;
    Markup next;
};

// Reads a text and the opening bytes of the markup that ends it. In RCDATA and RAW_TEXT, `element` names the
// element whose end tag alone ends the text; when it is empty nothing does. A '<' that opens no markup is
// text, and so are "<%" and "<#"; "</>" is dropped, and "<!" or "</" that opens nothing else is a comment to
// the next '>' that leaves no byte and does not divide the text.
HtmlText html_read_text(HtmlReader& reader, HtmlMode mode, TextSpan element = {});

}  // namespace zq
