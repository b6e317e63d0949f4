// The rule set for JavaScript files.
#pragma once

#include "core/scan_context.h"

namespace zq {

// Runs the five rule functions in order, up to the first failure or final detection. The scan text must have
// been prepared and indexed.
Status jsrules_walk(ScanContext* context, ResultList* results);

// Consecutive stretches of one list of rules.
Status jsrules_run_part1(ScanContext* context, ResultList* results);
Status jsrules_run_part2(ScanContext* context, ResultList* results);
Status jsrules_run_part3(ScanContext* context, ResultList* results);
Status jsrules_run_part4(ScanContext* context, ResultList* results);
Status jsrules_run_part5(ScanContext* context, ResultList* results);

}  // namespace zq
