// Markup that makes no node. What it leaves in the document's text still shifts every later offset.
// Each function starts after the opening bytes that its comment names, and ends where a browser ends it.
#pragma once

#include "html/reader.h"

namespace zq {

// "<!--". Ends at "-->" or "--!>", at once in "<!-->" and "<!--->", and otherwise with the page. A run of
// dashes that ends nothing keeps its last one as '='.
void html_read_comment(HtmlReader& reader);

// "<!doctype". Ends at the next '>', and keeps nothing.
void html_read_doctype(HtmlReader& reader);

// "<![". Inside svg or math, where `allows_cdata`, "cdata[" opens character data that ends at "]]>", and the
// answer is true. Anything else is a comment to the next '>', such as the "<![endif]>" of a conditional
// comment.
bool html_read_bracket(HtmlReader& reader, bool allows_cdata);

// "<?". A comment to the next '>', whether it holds an XML declaration, PHP code or anything else.
void html_read_instruction(HtmlReader& reader);

}  // namespace zq
