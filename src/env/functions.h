// The variables that the host's rule program calls with a text argument.
#pragma once

#include "env/variables.h"

namespace zq {

// Installs every VAR_FN_ variable. Those over words answer -1 for an argument that they do not understand.
void env_add_builtin_functions(RuleVariableStore& store);

}  // namespace zq
