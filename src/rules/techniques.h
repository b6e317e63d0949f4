// Techniques that rules of more than one set look for.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// Where a script runs the executable that it carries as hexadecimal text and has just written to disk.
Pos run_of_hex_executable(const RuleView& v);

}  // namespace zq
