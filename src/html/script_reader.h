// The content of a script element, which is code and not markup.
#pragma once

#include "core/host.h"
#include "html/reader.h"

namespace zq {

// Reads the element's content up to where a browser ends it, and leaves the end tag in the input: at the
// first "</" with the element's own name and a blank, '/' or '>' behind it, except inside "<!--" behind a
// start tag of the element, up to the next such end tag or "-->". No string, comment or backslash of the code
// makes an end tag or shields one, and no start tag ends the content. Within it, comments are removed and
// entities outside strings decoded, as an engine reads the code, which ends with the element: a line comment
// ends there, and a string or block comment that the end tag cuts off goes, but not one that the page's end
// cuts off. The result is empty when the content is blank. RES_OUT_OF_MEMORY when the host has none for
// templates that nest deep.
Status html_read_script_content(HtmlReader& reader, const HtmlTagRow& element, const HostContext& host,
                                HtmlRange* out);

}  // namespace zq
