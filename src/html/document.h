// The flat model of a page that rules work on.
//
// An element is a start, end or empty tag with a known name. Elements are chained in document order and by
// tag; the text that follows a start tag hangs under it, and all other text is discarded. Offsets refer to
// the document's own decoded copy of the page, which is also where every returned text lies.
//
// Every accessor accepts null, and then answers null, 0, false or an empty span unless it says otherwise.
#pragma once

#include <span>

#include "html/names.h"
#include "words/keywords.h"

namespace zq {

struct HtmlAttribute;
struct HtmlDocument;
struct HtmlNode;

enum HtmlNodeKind : u8 {
    HTML_NODE_NONE = 0,
    HTML_NODE_TEXT = 4,
    HTML_NODE_START_TAG = 5,
    HTML_NODE_END_TAG = 6,
    HTML_NODE_EMPTY_TAG = 7,  // a start tag closed with "/>"
};

enum ScriptLanguage : u8 {
    SCRIPT_LANG_NONE = 1,
    SCRIPT_LANG_JAVASCRIPT = 2,
    SCRIPT_LANG_VBSCRIPT = 3,
    SCRIPT_LANG_VBS = 4,
    SCRIPT_LANG_JSCRIPT_ENCODE = 5,
};

// A script element's content, an event attribute or a script URL. Never empty.
struct ScriptItem {
    const HtmlNode* element;
    i32 offset;
    i32 length;
    ScriptLanguage language;
};

// The tables and the host must outlive the document. Destroying accepts null.
Status html_create_document(HtmlDocument** out, const HtmlSharedTables& tables, const HostContext& host);
void html_destroy_document(HtmlDocument* document, const HostContext& host);

// Replaces the document's content by a page, given as normalised text that need not outlive the call. No
// markup is ever refused; an empty input is RES_BAD_ARGUMENT. After a failure the document is empty.
Status html_parse_document(HtmlDocument& document, TextSpan input);

// RES_OUT_OF_MEMORY once a question about a URL went unanswered for want of memory. A scan must then fail,
// since a rule may have missed what it looks for.
Status html_get_status(const HtmlDocument* document);

// Start, end and empty tags all count.
i32 html_count_elements(const HtmlDocument* document);
i32 html_count_by_tag(const HtmlDocument* document, TagId tag);
bool html_has_tag(const HtmlDocument* document, TagId tag);

const HtmlNode* html_get_first_element(const HtmlDocument* document);
const HtmlNode* html_get_last_element(const HtmlDocument* document);
const HtmlNode* html_get_first_by_tag(const HtmlDocument* document, TagId tag);

// For a text node, the next is its next sibling.
const HtmlNode* html_get_next_node(const HtmlNode* node);
const HtmlNode* html_get_prev_node(const HtmlNode* node);
const HtmlNode* html_get_next_same_tag(const HtmlNode* node);
const HtmlNode* html_get_prev_same_tag(const HtmlNode* node);
const HtmlNode* html_get_first_child(const HtmlNode* node);

TagId html_get_tag_id(const HtmlNode* node);
HtmlNodeKind html_get_node_kind(const HtmlNode* node);
i32 html_get_node_offset(const HtmlNode* node);
i32 html_get_node_length(const HtmlNode* node);
i32 html_get_node_end(const HtmlNode* node);

// The text of a tag is its name and its attributes' names and values, with nothing between them.
TextSpan html_get_node_text(const HtmlDocument* document, const HtmlNode* node);
// The first text under the first element of a tag.
TextSpan html_get_tag_text(const HtmlDocument* document, TagId tag);
// Any part of the document's text, cut at its end.
TextSpan html_get_text_span(const HtmlDocument* document, i32 offset, i32 length);

// The element's first attribute of that id.
const HtmlAttribute* html_find_attribute(const HtmlNode* node, AttrId id);
// Decoded and trimmed.
TextSpan html_get_attribute_value(const HtmlDocument* document, const HtmlAttribute* attribute);
bool html_has_attribute_value(const HtmlAttribute* attribute);
// How many entities and percent escapes were decoded in the value.
i32 html_count_escapes(const HtmlAttribute* attribute);

// The number that the attribute starts with, at most INT32_MAX; -1 when there is none.
i32 html_get_width(const HtmlDocument* document, const HtmlNode* element);
i32 html_get_height(const HtmlDocument* document, const HtmlNode* element);
// The style attribute makes the element invisible, tiny, or moves it off the screen.
bool html_has_hiding_style(const HtmlDocument* document, const HtmlNode* element,
                           const KeywordTable& keywords);
// Some URL attribute's value holds the word.
bool html_has_url_word(const HtmlDocument* document, const KeywordTable& keywords, WordId word);

// The script items in reading order.
std::span<const ScriptItem> html_get_scripts(const HtmlDocument* document);
i32 html_count_scripts(const HtmlDocument* document);

// The same items through the document's one cursor, which the first two calls set and the third advances.
const ScriptItem* html_get_first_script(HtmlDocument* document);
const ScriptItem* html_get_last_script(HtmlDocument* document);
const ScriptItem* html_get_next_script(HtmlDocument* document);

const HtmlNode* html_get_script_element(const ScriptItem* item);
TextSpan html_get_script_text(const HtmlDocument* document, const ScriptItem* item);
// SCRIPT_LANG_NONE for null.
ScriptLanguage html_get_script_language(const ScriptItem* item);

}  // namespace zq
