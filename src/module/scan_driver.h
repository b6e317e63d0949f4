// The road of a scan, from the object's size to the result.
#pragma once

#include "core/types.h"
#include "zqscript/module.h"

namespace zq {

// The status carries RES_DETECTED when a detection was written. An object outside the size window leaves
// `out` alone. An encoded script is not scanned but announced through the instance's callback.
Status scan_object(ScanInstance& instance, ScanResult& out);

}  // namespace zq
