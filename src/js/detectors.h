// The syntax-tree detectors: one signature for each family of malicious scripts.
#pragma once

#include "core/results.h"
#include "js/script.h"

namespace zq {

// Reports what the first detector that recognises the script answers, and nothing else.
Status jsdet_run_detectors(const JsScript& script, ResultList& results);

}  // namespace zq
