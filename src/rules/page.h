// The parsed page as rules see it. A missing element or URL is false, and every question about it is answered
// with a missing one, an empty span, an absent position or false.
#pragma once

#include "html/document.h"
#include "html/url.h"
#include "rules/walks.h"

namespace zq {

class Url {
public:
    Url(HtmlDocument* document, const UrlRecord* record) : document_(document), record_(record) {}

    explicit operator bool() const { return record_ != nullptr; }

    TextSpan value() const { return url_get_value(record_); }
    TextSpan host() const { return url_get_host(record_); }
    TextSpan path() const { return url_get_path(record_); }
    TextSpan file() const { return url_get_file(record_); }  // without its extension
    TextSpan query() const { return url_get_query(record_); }
    // Each code is absent, and so equal to nothing and unequal to nothing, for a missing URL.
    Pos scheme() const { return record_ ? Pos(url_get_scheme(record_)) : Pos(); }
    Pos tld() const { return record_ ? Pos(url_get_tld(record_)) : Pos(); }
    Pos extension() const { return record_ ? Pos(url_get_extension(record_)) : Pos(); }
    bool has_ip_host() const { return url_has_ip_host(record_); }
    bool has_escaped_host() const { return url_has_escaped_host(record_); }
    // No element but an iframe links to the same domain.
    bool is_foreign() const { return url_has_foreign_host(document_, record_); }

private:
    HtmlDocument* document_;
    const UrlRecord* record_;
};

// A start, end or empty tag, or the text that follows a start tag.
class Node {
public:
    Node() = default;
    Node(HtmlDocument* document, const HtmlNode* node) : document_(document), node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const Node& other) const { return node_ == other.node_; }
    const HtmlNode* get() const { return node_; }

    TagId tag() const { return html_get_tag_id(node_); }
    bool is(TagId id) const { return node_ && tag() == id; }
    bool is_start() const { return html_get_node_kind(node_) == HTML_NODE_START_TAG; }
    bool is_end() const { return html_get_node_kind(node_) == HTML_NODE_END_TAG; }
    bool is_start(TagId id) const { return is(id) && is_start(); }
    bool is_end(TagId id) const { return is(id) && is_end(); }

    // In document order, and among the elements of the same tag.
    Node next(i32 steps = 1) const;
    Node prev() const { return {document_, html_get_prev_node(node_)}; }
    Node next_same() const { return {document_, html_get_next_same_tag(node_)}; }
    Node prev_same() const { return {document_, html_get_prev_same_tag(node_)}; }
    Node child() const { return {document_, html_get_first_child(node_)}; }

    // The node's own token, and where it lies in the page's text.
    TextSpan text() const { return html_get_node_text(document_, node_); }
    Pos offset() const { return node_ ? Pos(html_get_node_offset(node_)) : Pos(); }
    Pos length() const { return node_ ? Pos(html_get_node_length(node_)) : Pos(); }
    Pos end() const { return offset() + length(); }
    TextSpan child_text() const { return child().text(); }

    bool has(AttrId attribute) const { return html_find_attribute(node_, attribute) != nullptr; }
    TextSpan attr(AttrId attribute) const {
        return html_get_attribute_value(document_, html_find_attribute(node_, attribute));
    }
    // The number of entities and %XX escapes that were decoded in the attribute's value.
    i32 escapes(AttrId attribute) const { return html_count_escapes(html_find_attribute(node_, attribute)); }
    Url url(AttrId attribute) const {
        return {document_, html_get_attribute_url(document_, html_find_attribute(node_, attribute))};
    }
    // -1 when the attribute is missing or no number.
    i32 width() const { return html_get_width(document_, node_); }
    i32 height() const { return html_get_height(document_, node_); }

private:
    HtmlDocument* document_ = nullptr;
    const HtmlNode* node_ = nullptr;
};

struct NodeCursor {
    Node node;
    bool same_tag;
    i32 left;

    bool done() const { return !node || left <= 0; }
    Node get() const { return node; }
    void advance() {
        node = same_tag ? node.next_same() : node.next();
        --left;
    }
};

// At most `limit` elements from `first` on: in document order, or only those of its tag.
inline Walk<NodeCursor> elements_from(Node first, i32 limit = INT32_MAX) {
    return Walk(NodeCursor{first, false, limit});
}
inline Walk<NodeCursor> same_tag_from(Node first, i32 limit = INT32_MAX) {
    return Walk(NodeCursor{first, true, limit});
}

// A script element's content, an event attribute or a script URL. All empty when there is none.
struct Script {
    TextSpan text;
    Node element;
    ScriptLanguage language = SCRIPT_LANG_NONE;
};

class Page;

class ScriptCursor {
public:
    ScriptCursor(const Page& page, i32 min_length, i32 max_length);

    bool done() const;
    Script get() const;
    void advance();

private:
    const Page* page_;
    i32 min_length_;
    i32 max_length_;
    i32 index_ = -1;
};

// Empty unless the object is a page or a PDF form.
class Page {
public:
    Page(HtmlDocument* document, const KeywordTable& keywords) : document_(document), keywords_(keywords) {}

    // Start, end and empty tags all count.
    i32 element_count() const { return html_count_elements(document_); }
    i32 count(TagId tag) const { return html_count_by_tag(document_, tag); }
    bool has(TagId tag) const { return count(tag) > 0; }
    bool has_all(std::initializer_list<TagId> tags) const;
    bool has_any(std::initializer_list<TagId> tags) const;
    // Whether the count of each tag lies in its range.
    bool counts(std::initializer_list<Occurs<TagId>> profile) const;

    Node first(TagId tag) const { return node(html_get_first_by_tag(document_, tag)); }
    Node first_element() const { return node(html_get_first_element(document_)); }
    Node last_element() const { return node(html_get_last_element(document_)); }
    Node node(const HtmlNode* element) const { return {document_, element}; }
    Walk<NodeCursor> elements() const { return elements_from(first_element()); }
    Walk<NodeCursor> all(TagId tag, i32 limit = INT32_MAX) const { return same_tag_from(first(tag), limit); }

    i32 script_count() const { return html_count_scripts(document_); }
    Script script(i32 index) const;
    Script first_script() const { return script(0); }
    Script last_script() const { return script(script_count() - 1); }
    Walk<ScriptCursor> scripts(i32 min_length = 0, i32 max_length = INT32_MAX) const {
        return Walk(ScriptCursor(*this, min_length, max_length));
    }

    // Part of the page's text, by the offsets of nodes; cut at its end.
    TextSpan text(Pos offset, Pos length) const;
    bool hides(Node element) const { return html_has_hiding_style(document_, element.get(), keywords_); }
    bool has_url_word(WordId word) const { return html_has_url_word(document_, keywords_, word); }

    HtmlDocument* document() const { return document_; }
    // RES_OUT_OF_MEMORY once a URL could not be parsed for want of memory.
    Status status() const { return html_get_status(document_); }

private:
    HtmlDocument* document_;
    const KeywordTable& keywords_;
};

}  // namespace zq
