// The rules for web pages, for what a PDF holds, and for plain scripts.
#pragma once

#include "core/scan_context.h"

namespace zq {

// Publishes the facts of a page or PDF form, notifies the host of the extraction test page, and runs the
// three functions below and then the rules about the whole document. Does nothing for other content.
Status pagerules_scan_dom(ScanContext* context, ResultList* results);

Status pdfrules_run_form_dom(ScanContext* context, ResultList* results);
Status pagerules_run_iframes(ScanContext* context, ResultList* results);
Status pagerules_run_objects(ScanContext* context, ResultList* results);

// The rules about a page's scripts: the simple rule, then the two rule functions.
Status pagerules_walk(ScanContext* context, ResultList* results);

Status pagerules_run_part1(ScanContext* context, ResultList* results);
Status pagerules_run_part2(ScanContext* context, ResultList* results);

// The rules about the script text of CT_PDF_SCRIPT, CT_PDF_FORM and CT_OTHER_SCRIPT.
Status pdfrules_run_script(ScanContext* context, ResultList* results);
Status pdfrules_run_form(ScanContext* context, ResultList* results);
Status plainrules_run(ScanContext* context, ResultList* results);

}  // namespace zq
