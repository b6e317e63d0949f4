/*
 * Steps through the nodes and scripts of a parsed page and tests its tag counts. A script cursor
 * reads its items through Page::script, which checks the index. The cursor keeps only a pointer to
 * its Page, so the Page must outlive it.
 */
#include "rules/page.h"

namespace zq {

Node Node::next(i32 steps) const {
    const HtmlNode* node = node_;
    // Zero or negative steps give back the same node.
    for (; steps > 0; --steps) node = html_get_next_node(node);
    return {document_, node};
}

ScriptCursor::ScriptCursor(const Page& page, i32 min_length, i32 max_length)
    : page_(&page), min_length_(min_length), max_length_(max_length) {
    advance();
}

bool ScriptCursor::done() const {
    return index_ >= page_->script_count();
}

Script ScriptCursor::get() const {
    return page_->script(index_);
}

void ScriptCursor::advance() {
    // The index starts at -1, so the constructor's call lands on the first script that fits. With
    // lengths 10, 500 and 30 and a range of 20..100 it stops at index 2; the next call reaches 3,
    // which is done.
    ++index_;
    while (!done() && !between(get().text.len, min_length_, max_length_)) ++index_;
}

bool Page::has_all(std::initializer_list<TagId> tags) const {
    return std::ranges::all_of(tags, [this](TagId tag) { return has(tag); });
}

bool Page::has_any(std::initializer_list<TagId> tags) const {
    return std::ranges::any_of(tags, [this](TagId tag) { return has(tag); });
}

bool Page::counts(std::initializer_list<Occurs<TagId>> profile) const {
    return std::ranges::all_of(
        profile, [this](const auto& row) { return between(count(row.what), row.low, row.high); });
}

Script Page::script(i32 index) const {
    // On a page without scripts last_script() asks for index -1.
    if (!between(index, 0, script_count() - 1)) return {};
    const ScriptItem* item = &html_get_scripts(document_)[index];
    return {html_get_script_text(document_, item), node(html_get_script_element(item)),
            html_get_script_language(item)};
}

TextSpan Page::text(Pos offset, Pos length) const {
    return offset && length ? html_get_text_span(document_, *offset, *length) : TextSpan();
}

}  // namespace zq
