// The tables of the Windows-script rule set, in the order in which they run.
#pragma once

#include "rules/runner.h"

namespace zq {

extern const RuleTable WSH_WORM_RULES;
extern const RuleTable WSH_CRYPTER_RULES;
extern const RuleTable WSH_DOWNLOADER_RULES;
extern const RuleTable WSH_DROPPER_RULES;

extern const RuleTable WSH_COMMAND_RULES;

}  // namespace zq
