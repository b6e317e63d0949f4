// Where a page's scripts stand among its other elements, as several tables of the page set ask.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// The page has min..max elements.
inline bool has_element_count(const DocumentView& v, i32 min, i32 max) {
    return between(v.page.element_count(), min, max);
}

// The same, and exactly one script item.
inline bool is_one_script_page(const DocumentView& v, i32 min_elements, i32 max_elements) {
    return v.page.script_count() == 1 && has_element_count(v, min_elements, max_elements);
}

// The next node of the same tag after its first: in a well-formed page, the end tag that closes the first.
inline Node second_of_tag(const DocumentView& v, TagId tag) {
    return v.page.first(tag).next_same();
}

// A script tag is the last thing in the body.
inline bool script_ends_body(const DocumentView& v) {
    return second_of_tag(v, TAG_BODY).prev().is(TAG_SCRIPT);
}

// The first script is all that the body holds.
inline bool script_fills_body(const DocumentView& v) {
    const Node script = v.page.first(TAG_SCRIPT);
    return script.prev().is(TAG_BODY) && script.next(2).is(TAG_BODY);
}

}  // namespace zq
