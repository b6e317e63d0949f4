// The tables of the generic rule set, in the order in which they run.
#pragma once

#include "rules/runner.h"

namespace zq {

extern const RuleTable GEN_SIMPLE_RULES;

extern const RuleTable GEN_INJECTION_RULES;
extern const RuleTable GEN_EXPLOIT_RULES;
extern const RuleTable GEN_KIT_LOADER_RULES;

extern const RuleTable GEN_LANDING_PAGE_RULES;
extern const RuleTable GEN_PACKED_PAGE_RULES;
extern const RuleTable GEN_EARLY_DROPPER_RULES;

extern const RuleTable GEN_JOINED_PIECE_RULES;
extern const RuleTable GEN_LIST_DROPPER_RULES;
extern const RuleTable GEN_LITERAL_DROPPER_RULES;

extern const RuleTable GEN_PROFILED_DROPPER_RULES;
extern const RuleTable GEN_SCRIPT_FILE_RULES;

extern const RuleTable GEN_LURE_RULES;
extern const RuleTable GEN_REDIRECT_RULES;
extern const RuleTable GEN_PHISHING_RULES;
extern const RuleTable GEN_MINER_RULES;

}  // namespace zq
