// The rules that run for every kind of script, after those of its own content type.
#pragma once

#include "core/scan_context.h"

namespace zq {

// The simple rules, then the five rule functions.
Status genrules_walk(ScanContext* context, ResultList* results);

Status genrules_run_part1(ScanContext* context, ResultList* results);
Status genrules_run_part2(ScanContext* context, ResultList* results);
Status genrules_run_part3(ScanContext* context, ResultList* results);
Status genrules_run_part4(ScanContext* context, ResultList* results);
Status genrules_run_part5(ScanContext* context, ResultList* results);

}  // namespace zq
