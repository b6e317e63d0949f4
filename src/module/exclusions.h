// The marks of harmless scripts that look too much like malicious ones.
#pragma once

#include "core/scan_context.h"

namespace zq {

// Whether the rule sets are to pass over the scan text. KW_SLOT_ALL must be built over it.
bool scan_is_excluded(const ScanContext& context);

}  // namespace zq
