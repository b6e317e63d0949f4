#include "rules_page/rules.h"

#include "rules_page/tables.h"

namespace zq {
namespace {

constexpr RuleFunction PAGE_RULE_TABLE[] = {pagerules_run_part1, pagerules_run_part2};

}  // namespace

Status pagerules_walk(ScanContext* context, ResultList* results) {
    return rules_walk(context, results, PAGE_SIMPLE_RULES, PAGE_RULE_TABLE);
}

Status pagerules_run_part1(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {PAGE_KIT_LOADER_RULES, PAGE_DECODER_RULES, PAGE_LANDING_RULES});
}

Status pagerules_run_part2(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {PAGE_INJECTION_RULES, PAGE_EXPLOIT_RULES});
}

Status pdfrules_run_form_dom(ScanContext* context, ResultList* results) {
    return rules_run_document(context, results, {PDF_FORM_DOCUMENT_RULES});
}

Status pdfrules_run_script(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {PDF_DECODER_RULES, PDF_LAUNCHER_RULES});
}

Status pdfrules_run_form(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {PDF_FORM_RULES});
}

Status plainrules_run(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {PLAIN_SCRIPT_RULES});
}

}  // namespace zq
