// The detector of scripts that carry their payload as one long string or array of numbers.
#pragma once

#include "js/script.h"

namespace zq {

// A detection number, or NO_DETECTION.
u32 jsdet_find_numeric_url_array(const JsScript& script);

}  // namespace zq
