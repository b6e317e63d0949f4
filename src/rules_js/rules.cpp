/*
 * Runs the JavaScript rule tables in five stretches, each of which a caller can run alone or have
 * jsrules_walk run in turn. Both ways end in run_tables, which checks its arguments and builds a
 * new view of the scan for each stretch.
 */
#include "rules_js/rules.h"

#include "rules_js/tables.h"

namespace zq {
namespace {

constexpr RuleFunction JS_RULE_TABLE[] = {
    jsrules_run_part1, jsrules_run_part2, jsrules_run_part3, jsrules_run_part4, jsrules_run_part5,
};

Status run_tables(ScanContext* context, ResultList* results, std::initializer_list<JsRuleTable> tables) {
    // The text pointer is checked before a view is built on the scan, and its absence is reported
    // as an error, not as a scan without detections.
    if (!rules_can_run(context, results) || !context->text.ptr) return RES_BAD_ARGUMENT;
    return rules_apply_tables(JsRuleView(*context), tables, *results);
}

}  // namespace

Status jsrules_walk(ScanContext* context, ResultList* results) {
    return rules_walk(context, results, {}, JS_RULE_TABLE);
}

Status jsrules_run_part1(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {JS_INJECTED_AND_PACKED_RULES, JS_OBFUSCATED_DROPPER_RULES});
}

Status jsrules_run_part2(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {JS_SCATTERED_STRING_RULES, JS_ENCODED_PAYLOAD_RULES});
}

Status jsrules_run_part3(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {JS_PADDED_DROPPER_RULES, JS_ASSEMBLED_CODE_RULES});
}

Status jsrules_run_part4(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {JS_LATE_BRANCH_RULES, JS_BULK_PAYLOAD_RULES});
}

Status jsrules_run_part5(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {JS_MINER_AND_IMPLANT_RULES});
}

}  // namespace zq
