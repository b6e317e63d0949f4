// The rules for VBScript, batch and shell scripts, which also run over pages and office XML parts.
#pragma once

#include "core/scan_context.h"

namespace zq {

// Prepares the text, then calls the two rule functions. A text under 10 bytes runs no rule.
Status wshrules_walk(ScanContext* context, ResultList* results);

// For VBScript, which no earlier stage has touched: strips comment lines, takes the statistics, joins
// literals, decodes escapes and indexes the result. Does nothing for other types.
Status wshrules_prepare_text(ScanContext* context);

// Removes, in place, the lines that begin with an apostrophe and the spaces and line feeds before every line.
// True when anything was removed.
bool wshrules_strip_comment_lines(TextBuffer& text);

Status wshrules_run_part1(ScanContext* context, ResultList* results);
Status wshrules_run_part2(ScanContext* context, ResultList* results);

}  // namespace zq
