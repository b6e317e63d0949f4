// The content of a script element, which is code and not markup.
#pragma once

#include "html/reader.h"

namespace zq {

// Reads up to the element's end tag or its next start tag, which are left in the input. Comments are removed,
// and entities outside strings decoded. The result is empty when the content is blank.
//
// An end tag inside a string counts only when the page ends without another, and the rest of the page is then
// read again. `reread` sums those bytes over the page; when they grow too many, the rest of the page is read
// as a browser reads it: a script ends at its first end tag, whether in a string or not.
HtmlRange html_read_script_content(HtmlReader& reader, const HtmlTagRow& element, i64& reread);

}  // namespace zq
