// The tables of the JavaScript rule set, in the order in which they run.
#pragma once

#include "rules/runner.h"

namespace zq {

extern const JsRuleTable JS_INJECTED_AND_PACKED_RULES;
extern const JsRuleTable JS_OBFUSCATED_DROPPER_RULES;

extern const JsRuleTable JS_SCATTERED_STRING_RULES;
extern const JsRuleTable JS_ENCODED_PAYLOAD_RULES;

extern const JsRuleTable JS_PADDED_DROPPER_RULES;
extern const JsRuleTable JS_ASSEMBLED_CODE_RULES;

extern const JsRuleTable JS_LATE_BRANCH_RULES;
extern const JsRuleTable JS_BULK_PAYLOAD_RULES;

extern const JsRuleTable JS_MINER_AND_IMPLANT_RULES;

}  // namespace zq
