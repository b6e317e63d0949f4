// Decides, from the keyword index and the histogram alone, whether a scan text is worth parsing.
#pragma once

#include "core/scan_context.h"

namespace zq {

bool jsdet_has_prefilter_hit(const ScanContext& context);

}  // namespace zq
