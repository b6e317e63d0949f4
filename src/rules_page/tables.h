// The tables of the page, PDF and plain-script rule sets, in the order in which they run.
#pragma once

#include "rules/runner.h"

namespace zq {

extern const DocumentRuleTable PDF_FORM_DOCUMENT_RULES;
extern const DocumentRuleTable PAGE_STRUCTURE_RULES;

extern const RuleTable PAGE_SIMPLE_RULES;

extern const RuleTable PAGE_KIT_LOADER_RULES;
extern const RuleTable PAGE_DECODER_RULES;
extern const RuleTable PAGE_LANDING_RULES;

extern const RuleTable PAGE_INJECTION_RULES;
extern const RuleTable PAGE_EXPLOIT_RULES;

extern const RuleTable PDF_DECODER_RULES;
extern const RuleTable PDF_LAUNCHER_RULES;
extern const RuleTable PDF_FORM_RULES;
extern const RuleTable PLAIN_SCRIPT_RULES;

}  // namespace zq
