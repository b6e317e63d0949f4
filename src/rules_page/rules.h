// The rules for web pages, for what a PDF holds, and for plain scripts.
#pragma once

#include "core/scan_context.h"

namespace zq {

// The rules about a page's scripts: the simple rule, then the two rule functions.
Status pagerules_walk(ScanContext* context, ResultList* results);

Status pagerules_run_part1(ScanContext* context, ResultList* results);
Status pagerules_run_part2(ScanContext* context, ResultList* results);

}  // namespace zq
