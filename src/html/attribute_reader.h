// The part of a start or end tag that follows its name.
#pragma once

#include "html/reader.h"

namespace zq {

// Reads up to the end of the tag as a browser reads it: a name runs to a blank, '/', '>' or '=', a quoted
// value to its quote and any other to a blank or '>', and a '/' makes the tag self-closing only right in
// front of the '>'. The known attributes go to the element, and the links and scripts among them to the
// document;
// "/>" makes the element an empty tag. Of an unknown tag only the bytes are kept. `is_closed` tells whether a
// '>' ended the tag, or the page did.
Status html_read_attributes(HtmlReader& reader, HtmlDocument& document, HtmlNode& element, bool& is_closed);

}  // namespace zq
