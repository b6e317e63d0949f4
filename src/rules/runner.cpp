/*
 * Checks a rule function's arguments, builds the view that its tables need and records what they
 * find. A final detection ends the work with RES_OK, not an error, so callers ask
 * result_should_stop to learn of it.
 */
#include "rules/runner.h"

namespace zq {

Status rules_report(const ScanView& view, const Detection& detection, ResultList& results) {
    // Asked before each report: with times 3 and a list that becomes final at the second, two are
    // recorded. Times of 0 records nothing.
    for (i32 i = 0; i < detection.times && !result_should_stop(results); ++i) {
        ZQ_TRY(result_report(results, detection.number, detection.kind, view.host()));
    }
    return RES_OK;
}

bool rules_can_run(const ScanContext* context, const ResultList* results) {
    return context && results && context->content.ptr && context->keyword_index && context->keywords &&
           context->host && context->variables && context->punct_counts;
}

Status rules_run(ScanContext* context, ResultList* results, std::initializer_list<RuleTable> tables,
                 KeywordSlot slot) {
    // Must precede the view, whose constructor dereferences these pointers.
    if (!rules_can_run(context, results)) return RES_BAD_ARGUMENT;
    return rules_apply_tables(RuleView(*context, slot), tables, *results);
}

Status rules_run_document(ScanContext* context, ResultList* results,
                          std::initializer_list<DocumentRuleTable> tables) {
    if (!rules_can_run(context, results)) return RES_BAD_ARGUMENT;
    return rules_apply_tables(DocumentView(*context), tables, *results);
}

Status rules_walk(ScanContext* context, ResultList* results, RuleTable simple_rules,
                  std::span<const RuleFunction> functions) {
    ZQ_TRY(rules_run(context, results, {simple_rules}));
    // The results pointer may be dereferenced from here on, since rules_run has refused null.
    for (const RuleFunction function : functions) {
        if (result_should_stop(*results)) break;
        ZQ_TRY(function(context, results));
    }
    return RES_OK;
}

}  // namespace zq
