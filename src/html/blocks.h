// Markup that makes no node. What it leaves in the document's text still shifts every later offset.
// Each function starts after the opening bytes that its comment names.
#pragma once

#include "html/reader.h"

namespace zq {

// "<!--". A start or end tag of the element named `open_name` ends a comment that was left open.
void html_read_comment(HtmlReader& reader, TextSpan open_name);

// "<!d". Keeps nothing.
void html_read_doctype(HtmlReader& reader);

// "<![" or "<!--[": a conditional comment or a CDATA section.
void html_read_bracket(HtmlReader& reader);

// "<?": a processing instruction, an XML declaration or PHP code.
void html_read_instruction(HtmlReader& reader, HtmlDocument& document);

// Keeps all bytes before `closing`, which is consumed.
void html_read_block(HtmlReader& reader, TextSpan closing);

}  // namespace zq
