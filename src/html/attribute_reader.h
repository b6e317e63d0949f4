// The part of a start tag that follows its name.
#pragma once

#include "html/reader.h"

namespace zq {

// Reads up to the end of the tag. The known attributes go to the element, and the links and scripts among
// them to the document; "/>" makes the element an empty tag. Of an unknown tag only the bytes are kept.
Status html_read_attributes(HtmlReader& reader, HtmlDocument& document, HtmlNode& element);

}  // namespace zq
