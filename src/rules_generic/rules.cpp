/*
 * Runs the generic rules in groups. genrules_walk gives rules_walk the simple rule table and an
 * array of five functions, and each of those gives its own tables to rules_run. The functions keep
 * no state and return the runner's Status unchanged.
 */
#include "rules_generic/rules.h"

#include "rules_generic/tables.h"

namespace zq {
namespace {

// genrules_walk passes the parts on in this order, so moving an entry changes the sequence that
// rules_walk receives.
constexpr RuleFunction GEN_RULE_TABLE[] = {genrules_run_part1, genrules_run_part2, genrules_run_part3,
                                           genrules_run_part4, genrules_run_part5};

}  // namespace

Status genrules_walk(ScanContext* context, ResultList* results) {
    return rules_walk(context, results, GEN_SIMPLE_RULES, GEN_RULE_TABLE);
}

// Apart from the simple rules, a table takes part in genrules_walk only if one of these five lists
// names it.
Status genrules_run_part1(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {GEN_INJECTION_RULES, GEN_EXPLOIT_RULES, GEN_KIT_LOADER_RULES});
}

Status genrules_run_part2(ScanContext* context, ResultList* results) {
    return rules_run(context, results,
                     {GEN_LANDING_PAGE_RULES, GEN_PACKED_PAGE_RULES, GEN_EARLY_DROPPER_RULES});
}

Status genrules_run_part3(ScanContext* context, ResultList* results) {
    return rules_run(context, results,
                     {GEN_JOINED_PIECE_RULES, GEN_LIST_DROPPER_RULES, GEN_LITERAL_DROPPER_RULES});
}

Status genrules_run_part4(ScanContext* context, ResultList* results) {
    return rules_run(context, results, {GEN_PROFILED_DROPPER_RULES, GEN_SCRIPT_FILE_RULES});
}

Status genrules_run_part5(ScanContext* context, ResultList* results) {
    return rules_run(context, results,
                     {GEN_LURE_RULES, GEN_REDIRECT_RULES, GEN_PHISHING_RULES, GEN_MINER_RULES});
}

}  // namespace zq
