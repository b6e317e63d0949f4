// The stage that undoes the simple ways of hiding words in the scan text and runs the rule sets over it.
#pragma once

#include "core/scan_context.h"

namespace zq {

// A RuleFunction. It takes the histogram, rewrites the scan text in place, builds KW_SLOT_ALL over it and
// publishes the facts of the text. No rule runs over a text that is excluded or very short.
Status scan_run_script_rules(ScanContext* context, ResultList* results);

}  // namespace zq
