// Recognises a URL in a list of character codes that were shifted to hide it.
#pragma once

#include "core/host.h"

namespace zq {

// `text` holds numbers in any one radix with any one separator. They are shifted either by a constant other
// than 0 or by their index modulo 3. A URL at the very start of the list does not count. RES_OUT_OF_MEMORY,
// and no answer, when there is no memory for the list.
Status jsdet_has_shifted_url(TextSpan text, bool* found, const HostContext& host);

}  // namespace zq
