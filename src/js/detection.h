// The stage of a scan that parses scripts and runs the syntax-tree detectors over them.
#pragma once

#include "core/scan_context.h"

namespace zq {

// A RuleFunction that reports at most one detection for each script. It needs the keyword index and the
// histogram of the scan text, and lower-cases names and literals in the scripts that it parses.
Status jsdet_scan_scripts(ScanContext* context, ResultList* results);

// The same for one script, which is parsed without asking the prefilter.
Status jsdet_scan_script(const ScanContext& context, TextSpan script, ResultList& results);

}  // namespace zq
