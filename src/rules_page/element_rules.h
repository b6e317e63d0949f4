// What the rules about single elements share.
#pragma once

#include "rules/runner.h"

namespace zq {

// A fact about the whole page, worked out for the first element that asks, so that a page of thousands of
// elements is not searched once for each.
template <typename T>
class PageFact {
public:
    template <typename Compute>
    T get(Compute compute) {
        if (!std::exchange(known_, true)) value_ = compute();
        return value_;
    }

private:
    T value_{};
    bool known_ = false;
};

inline bool has_all(Node element, std::initializer_list<AttrId> attributes) {
    return std::ranges::all_of(attributes, [element](AttrId id) { return element.has(id); });
}

inline bool has_none(Node element, std::initializer_list<AttrId> attributes) {
    return std::ranges::none_of(attributes, [element](AttrId id) { return element.has(id); });
}

inline bool is_end_of_any(Node element, std::initializer_list<TagId> tags) {
    return element.is_end() && std::ranges::find(tags, element.tag()) != tags.end();
}

inline bool is_web_address(Url url) {
    return url.scheme() == SCHEME_HTTP || url.scheme() == SCHEME_HTTPS;
}

// Applies the rules to each start or empty tag of a name, up to the first failure or final detection. An
// Element is made of its node and of the Facts that all of them share.
template <typename Element>
Status rules_run_elements(ScanContext* context, ResultList* results, TagId tag,
                          std::span<const DocumentRuleOf<Element>> rules) {
    if (!rules_can_run(context, results) || !context->document) return RES_BAD_ARGUMENT;
    if (!html_has_tag(context->document, tag)) return RES_OK;
    const DocumentView view(*context);
    typename Element::Facts facts;
    for (const Node node : view.page.all(tag)) {
        if (node.is_end()) continue;
        ZQ_TRY(rules_apply(view, rules, *results, Element{node, facts}));
        if (result_should_stop(*results)) break;
    }
    return RES_OK;
}

}  // namespace zq
