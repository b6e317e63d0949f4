// Rules as rows of a table, and the one place that walks them, reports and stops.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// What a rule found; `{}` is nothing. A rule that reports each of its matches gives their number.
struct Detection {
    u32 number = 0;
    DetectionKind kind = 0;
    i32 times = 1;
};

// A row is {number, kind, test}, or {chooser} for a rule that picks its own detection. Rules about one thing
// in the object, such as an element, get it as a further argument. The rules of the document stage see a
// DocumentView, the JavaScript rules a view of their own, all others a RuleView.
template <typename View, typename... Subject>
class RuleFor {
public:
    using Test = bool (*)(const View&, const Subject&...);
    using Chooser = Detection (*)(const View&, const Subject&...);

    constexpr RuleFor(u32 number, DetectionKind kind, Test test)
        : number_(number), kind_(kind), test_(test) {}
    constexpr RuleFor(Chooser chooser) : chooser_(chooser) {}

    Detection apply(const View& view, const Subject&... subject) const {
        if (chooser_) return chooser_(view, subject...);
        return test_(view, subject...) ? Detection{number_, kind_} : Detection{};
    }

private:
    u32 number_ = 0;
    DetectionKind kind_ = 0;
    Test test_ = nullptr;
    Chooser chooser_ = nullptr;
};

template <typename... Subject>
using RuleOf = RuleFor<RuleView, Subject...>;
using Rule = RuleOf<>;
using RuleTable = std::span<const Rule>;

using JsRule = RuleFor<JsRuleView>;
using JsRuleTable = std::span<const JsRule>;

template <typename... Subject>
using DocumentRuleOf = RuleFor<DocumentView, Subject...>;
using DocumentRule = DocumentRuleOf<>;
using DocumentRuleTable = std::span<const DocumentRule>;

// Records a detection as often as it says, or until it is final.
Status rules_report(const ScanView& view, const Detection& detection, ResultList& results);

// Applies the rules in order, up to the first failure or final detection.
template <typename View, typename... Subject>
Status rules_apply(
    const View& view,
    std::span<const RuleFor<std::type_identity_t<View>, std::type_identity_t<Subject>...>> rules,
    ResultList& results, const Subject&... subject) {
    for (const auto& rule : rules) {
        const Detection detection = rule.apply(view, subject...);
        ZQ_TRY(view.failure());
        if (detection.number == 0) continue;
        ZQ_TRY(rules_report(view, detection, results));
        if (result_should_stop(results)) break;
    }
    return view.page.status();
}

// Applies the tables in order with one view, up to the first failure or final detection.
template <typename View>
Status rules_apply_tables(const View& view, std::initializer_list<std::span<const RuleFor<View>>> tables,
                          ResultList& results) {
    for (const auto table : tables) {
        ZQ_TRY(rules_apply(view, table, results));
        if (result_should_stop(results)) break;
    }
    return RES_OK;
}

// Whether a rule function was given all that a RuleView reads. A page without scripts has no scan text.
bool rules_can_run(const ScanContext* context, const ResultList* results);

// The whole of an ordinary rule function: checks the arguments, then applies the tables in order.
Status rules_run(ScanContext* context, ResultList* results, std::initializer_list<RuleTable> tables,
                 KeywordSlot slot = KW_SLOT_ALL);
// The same for tables of the document stage.
Status rules_run_document(ScanContext* context, ResultList* results,
                          std::initializer_list<DocumentRuleTable> tables);

// The whole of a rule set: checks the arguments, applies its simple rules, then calls its rule functions.
Status rules_walk(ScanContext* context, ResultList* results, RuleTable simple_rules,
                  std::span<const RuleFunction> functions);

}  // namespace zq
