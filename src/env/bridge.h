// The built-in rule program does not run in the module but in the host's rule engine. The bridge loads it
// there, and lets it read the variables of a scan and report.
#pragma once

#include "env/variables.h"

namespace zq {

// The engine's bridge, which keeps its own copy of `host`.
Status heur_create_bridge(HeuristicsBridge** out, const HostContext& host);
// RES_HOST_FAILURE when the host has no rule engine or refuses the program twice.
Status heur_load_rules(HeuristicsBridge& bridge);
// Unloads the program. Accepts null, as does heur_free_clone.
void heur_destroy_bridge(HeuristicsBridge* bridge, const HostContext& host);

// An instance's way to the loaded program. The program stays the engine's.
Status heur_clone_bridge(HeuristicsBridge** out, const HeuristicsBridge& bridge, const HostContext& host);
void heur_free_clone(HeuristicsBridge* clone, const HostContext& host);

// Runs the program over a store whose scan context is set. Its reports are final detections, and its verdict
// can suppress all of `results`. A report that cannot be recorded fails the run.
Status heur_run_rules(HeuristicsBridge& clone, RuleVariableStore& store, ResultList& results);

}  // namespace zq
