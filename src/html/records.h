// What a document is made of. Only the HTML front end looks inside these records.
#pragma once

#include <array>

#include "html/url.h"

namespace zq {

// A piece of the document's text.
struct HtmlRange {
    i32 offset;
    i32 length;
};

// A yes or no that is worked out when first asked for.
enum class Answer : u8 { UNKNOWN, NO, YES };

template <typename Test>
bool remember(Answer& answer, Test test) {
    if (answer == Answer::UNKNOWN) answer = test() ? Answer::YES : Answer::NO;
    return answer == Answer::YES;
}

// An array that grows at its end. Its owner frees `items`.
template <typename T>
struct GrowingArray {
    T* items;
    i32 count;
    i32 capacity;

    Status append(const T& item, const HostContext& host) {
        if (count == capacity) {
            const i32 larger = std::max(2 * capacity, 16);
            T* moved = host_new<T>(host, static_cast<size_t>(larger));
            if (!moved) return RES_OUT_OF_MEMORY;
            std::copy_n(items, count, moved);
            host_free(std::exchange(items, moved), host);
            capacity = larger;
        }
        items[count++] = item;
        return RES_OK;
    }

    std::span<const T> span() const { return {items, static_cast<size_t>(count)}; }
};

struct HtmlAttribute {
    const HtmlAttribute* next;      // of the same element
    const HtmlAttribute* next_url;  // of the document's URL attributes
    HtmlRange value;
    i32 escape_count;
    i32 first_escape;  // of a URL attribute: where its escapes start in the document's escape_positions
    AttrId id;
    TagId element_tag;
    bool is_url;
    mutable bool domain_is_linked;  // see url_mark_linked_domains
    mutable const UrlRecord* url;
};

struct HtmlNode {
    const HtmlNode* prev;
    const HtmlNode* next;
    const HtmlNode* prev_same_tag;
    const HtmlNode* next_same_tag;
    const HtmlNode* first_child;
    // Only the first of each id, so that a search is short however many the tag has.
    const HtmlAttribute* attributes;
    HtmlRange token;
    TagId tag;
    HtmlNodeKind kind;
    mutable Answer hides;
    mutable bool size_known;
    mutable i32 width;
    mutable i32 height;
};

struct HtmlChain {
    const HtmlNode* first;
    HtmlNode* last;
    i32 count;
};

// The larger tables, which a document that never parses a page does without.
struct HtmlLookups {
    std::array<HtmlChain, TAG_ID_COUNT> by_tag;
    std::array<Answer, WORD_COUNT + 1> url_words;
};

// The host serves no request larger than the block size of the document's pool.
constexpr u32 HTML_POOL_BLOCK_SIZE = 0x8000;

struct HtmlDocument {
    const HtmlSharedTables* tables;
    const HostContext* host;
    HostPool pool;  // holds the lookups and all nodes, attributes and URL records
    TextBuffer text;
    HtmlLookups* lookups;
    HtmlChain elements;
    GrowingArray<ScriptItem> scripts;
    const ScriptItem* script_cursor;
    const HtmlAttribute* url_attributes;  // the last one read comes first
    i32 url_attribute_count;
    // For each escape in a URL attribute, where its byte stands in the value before that is trimmed.
    GrowingArray<i32> escape_positions;
    bool domains_marked;
    Status status;
};

// Frees all that a parse has made.
void html_clear_document(HtmlDocument& document);

inline TextSpan html_get_token_span(const HtmlDocument& document, HtmlRange range) {
    const TextSpan text = document.text.span().sub(range.offset, range.length);
    return text.empty() ? TextSpan{} : text;
}

}  // namespace zq
