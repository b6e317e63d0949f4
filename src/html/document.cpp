/*
 * Builds, clears and answers questions about the document that html_parse_document fills. Most
 * accessors only read a link or a field and turn null into an empty answer, so calls can be nested
 * without checks between them. Sizes, the hiding style and URL words are worked out at the first
 * question and kept in the node or the lookups, so even a const document is written to by a read.
 * The script calls share one cursor inside the document. Every node, script item and span handed
 * out belongs to the document and lasts until it is next cleared, which parsing again also does.
 */
#include "html/document.h"

#include "core/char_class.h"
#include "html/records.h"

namespace zq {
namespace {

// A size of 0 is a real answer, so a missing one needs a value that no run of digits can give.
constexpr i32 NO_SIZE = -1;

// A style that holds either of these counts as showing, whatever hiding words it holds too.
constexpr WordId SHOWING_WORDS[] = {w::display_block, w::visibility_visible};
// The first of these that a style holds decides.
constexpr WordId HIDING_WORDS[] = {
    w::display_none, w::visibility_hidden, w::left_colon_dash, w::top_colon_dash, w::width_0px,
    w::height_0px,   w::width_1px,         w::height_1px,      w::width_0_semi,   w::height_0_semi};

// The lookups exist only once parsing has allocated them, so a new or cleared document has empty
// chains. The bound on the tag keeps a caller's number from indexing past the table.
HtmlChain chain_of(const HtmlDocument* document, TagId tag) {
    if (!document || !document->lookups || tag >= TAG_ID_COUNT) return {};
    return document->lookups->by_tag[tag];
}

// A missing attribute and an empty one both come out as an empty span.
TextSpan value_of(const HtmlDocument* document, const HtmlNode* element, AttrId id) {
    return html_get_attribute_value(document, html_find_attribute(element, id));
}

// Reads leading digits and ignores what follows: "100%" and "100px" give 100, while "-5" and an
// empty value give NO_SIZE. The loop has no length check of its own and relies on at() to give no
// digit past the end.
i32 parse_size(TextSpan value) {
    if (!is_digit(value.at(0))) return NO_SIZE;
    i64 size = 0;
    // Cutting at each step keeps the 64-bit product in range however long the number is:
    // "9999999999" passes INT32_MAX at its tenth digit and stays there.
    for (i32 i = 0; is_digit(value.at(i)); ++i) size = std::min<i64>(size * 10 + (value[i] - '0'), INT32_MAX);
    return static_cast<i32>(size);
}

// Both sizes are parsed together, once, even when only one is asked for. A question asked before
// the attributes are complete would fix the wrong answer for good.
const HtmlNode& measured(const HtmlDocument* document, const HtmlNode& element) {
    if (!std::exchange(element.size_known, true)) {
        element.width = parse_size(value_of(document, &element, ATTR_WIDTH));
        element.height = parse_size(value_of(document, &element, ATTR_HEIGHT));
    }
    return element;
}

// The showing words must be tried first, since they overrule. After that the first hiding word
// found settles the answer either way: "margin-left:-5px" is found at its "left:-", the byte
// before that is '-', and the result is false without a look at the words further down the list.
// The test against style.ptr comes first because there is no byte to look at before the start.
bool is_hiding_style(TextSpan style, const KeywordTable& keywords) {
    for (const WordId word : SHOWING_WORDS) {
        if (kw_find_word_text(keywords, style, word)) return false;
    }
    for (const WordId word : HIDING_WORDS) {
        // It must start a property: a negative margin hides nothing.
        if (const u8* hit = kw_find_word_text(keywords, style, word))
            return hit == style.ptr || hit[-1] == ' ' || hit[-1] == ';';
    }
    return false;
}

// An index outside the list, such as 0 or -1 when it is empty, clears the cursor.
const ScriptItem* move_cursor(HtmlDocument& document, i32 index) {
    const bool exists = index >= 0 && index < document.scripts.count;
    document.script_cursor = exists ? &document.scripts.items[index] : nullptr;
    return document.script_cursor;
}

// Overwrites the fields and frees nothing, so whatever the document owns must be released before.
void start_empty(HtmlDocument& document, const HtmlSharedTables& tables, const HostContext& host) {
    document = {};
    document.tables = &tables;
    document.host = &host;
}

}  // namespace

Status html_create_document(HtmlDocument** out, const HtmlSharedTables& tables, const HostContext& host) {
    auto* document = host_new<HtmlDocument>(host);
    if (!document) return RES_OUT_OF_MEMORY;
    // Clearing dereferences both pointers, so they must be set before anything else is done with
    // the document.
    start_empty(*document, tables, host);
    *out = document;
    return RES_OK;
}

// Nodes and lookups live in the pool and go with it. The host and the tables are passed on as
// references to the objects themselves, so they stay valid while start_empty wipes the pointers
// that led to them. It also runs on a document that holds nothing yet, since html_parse_document
// begins with it.
void html_clear_document(HtmlDocument& document) {
    const HostContext& host = *document.host;
    host_destroy_pool(document.pool, host);
    host_free(document.text.ptr, host);
    host_free(document.scripts.items, host);
    host_free(document.escape_positions.items, host);
    start_empty(document, *document.tables, host);
}

// Clearing uses the host stored in the document, but the document itself is freed through the
// parameter, so this must be the host it was created with.
void html_destroy_document(HtmlDocument* document, const HostContext& host) {
    if (document) html_clear_document(*document);
    host_free(document, host);
}

Status html_get_status(const HtmlDocument* document) {
    return document ? document->status : RES_OK;
}

i32 html_count_elements(const HtmlDocument* document) {
    return document ? document->elements.count : 0;
}

i32 html_count_by_tag(const HtmlDocument* document, TagId tag) {
    return chain_of(document, tag).count;
}

bool html_has_tag(const HtmlDocument* document, TagId tag) {
    return html_count_by_tag(document, tag) > 0;
}

const HtmlNode* html_get_first_element(const HtmlDocument* document) {
    return document ? document->elements.first : nullptr;
}

const HtmlNode* html_get_last_element(const HtmlDocument* document) {
    return document ? document->elements.last : nullptr;
}

const HtmlNode* html_get_first_by_tag(const HtmlDocument* document, TagId tag) {
    return chain_of(document, tag).first;
}

const HtmlNode* html_get_next_node(const HtmlNode* node) {
    return node ? node->next : nullptr;
}

// Only elements are linked backwards: the parser chains text nodes through next alone.
const HtmlNode* html_get_prev_node(const HtmlNode* node) {
    return node ? node->prev : nullptr;
}

// Start and end tags of one name share a chain, so a caller that wants only openings must check
// the kind.
const HtmlNode* html_get_next_same_tag(const HtmlNode* node) {
    return node ? node->next_same_tag : nullptr;
}

const HtmlNode* html_get_prev_same_tag(const HtmlNode* node) {
    return node ? node->prev_same_tag : nullptr;
}

// Children are text nodes only. An element nested in this one follows it in the document's chain
// instead.
const HtmlNode* html_get_first_child(const HtmlNode* node) {
    return node ? node->first_child : nullptr;
}

TagId html_get_tag_id(const HtmlNode* node) {
    return node ? node->tag : TAG_UNKNOWN;
}

HtmlNodeKind html_get_node_kind(const HtmlNode* node) {
    return node ? node->kind : HTML_NODE_NONE;
}

i32 html_get_node_offset(const HtmlNode* node) {
    return node ? node->token.offset : 0;
}

i32 html_get_node_length(const HtmlNode* node) {
    return node ? node->token.length : 0;
}

i32 html_get_node_end(const HtmlNode* node) {
    return html_get_node_offset(node) + html_get_node_length(node);
}

TextSpan html_get_node_text(const HtmlDocument* document, const HtmlNode* node) {
    return html_get_text_span(document, html_get_node_offset(node), html_get_node_length(node));
}

// Each step passes null on, so a missing tag, or one without text, ends as the empty span at
// offset 0.
TextSpan html_get_tag_text(const HtmlDocument* document, TagId tag) {
    return html_get_node_text(document, html_get_first_child(html_get_first_by_tag(document, tag)));
}

TextSpan html_get_text_span(const HtmlDocument* document, i32 offset, i32 length) {
    return document ? html_get_token_span(*document, {offset, length}) : TextSpan{};
}

const HtmlAttribute* html_find_attribute(const HtmlNode* node, AttrId id) {
    const HtmlAttribute* attribute = node ? node->attributes : nullptr;
    while (attribute && attribute->id != id) attribute = attribute->next;
    return attribute;
}

TextSpan html_get_attribute_value(const HtmlDocument* document, const HtmlAttribute* attribute) {
    return document && attribute ? html_get_token_span(*document, attribute->value) : TextSpan{};
}

// Present but empty answers false, which is not the same as asking whether html_find_attribute
// found something.
bool html_has_attribute_value(const HtmlAttribute* attribute) {
    return attribute && attribute->value.length > 0;
}

i32 html_count_escapes(const HtmlAttribute* attribute) {
    return attribute ? attribute->escape_count : 0;
}

i32 html_get_width(const HtmlDocument* document, const HtmlNode* element) {
    return document && element ? measured(document, *element).width : NO_SIZE;
}

i32 html_get_height(const HtmlDocument* document, const HtmlNode* element) {
    return document && element ? measured(document, *element).height : NO_SIZE;
}

// The kept answer does not record which keywords gave it, so one document must always be asked
// with the same table.
bool html_has_hiding_style(const HtmlDocument* document, const HtmlNode* element,
                           const KeywordTable& keywords) {
    if (!document || !element) return false;
    return remember(element->hides,
                    [&] { return is_hiding_style(value_of(document, element, ATTR_STYLE), keywords); });
}

// Rules ask this for each iframe of a page, so the answer is kept.
bool html_has_url_word(const HtmlDocument* document, const KeywordTable& keywords, WordId word) {
    // URL attributes are only collected after the lookups are allocated, so a non-null list also
    // vouches for the lookups used next. The word is checked because it becomes an index.
    if (!document || !document->url_attributes || !kw_is_word(word)) return false;
    return remember(document->lookups->url_words[static_cast<size_t>(word)], [&] {
        for (const HtmlAttribute* link = document->url_attributes; link; link = link->next_url) {
            if (kw_find_word_text(keywords, html_get_attribute_value(document, link), word)) return true;
        }
        return false;
    });
}

std::span<const ScriptItem> html_get_scripts(const HtmlDocument* document) {
    return document ? document->scripts.span() : std::span<const ScriptItem>{};
}

i32 html_count_scripts(const HtmlDocument* document) {
    return document ? document->scripts.count : 0;
}

const ScriptItem* html_get_first_script(HtmlDocument* document) {
    return document ? move_cursor(*document, 0) : nullptr;
}

const ScriptItem* html_get_last_script(HtmlDocument* document) {
    // An empty list gives index -1, which move_cursor answers with null.
    return document ? move_cursor(*document, document->scripts.count - 1) : nullptr;
}

// Needs a first or last call before it. With three items and the cursor on the third, the index
// becomes 3, the cursor is cleared, and later calls keep answering null. Two loops over one
// document would move each other's cursor.
const ScriptItem* html_get_next_script(HtmlDocument* document) {
    if (!document || !document->script_cursor) return nullptr;
    return move_cursor(*document, static_cast<i32>(document->script_cursor - document->scripts.items) + 1);
}

const HtmlNode* html_get_script_element(const ScriptItem* item) {
    return item ? item->element : nullptr;
}

// An item holds only a position, so it must be paired with the document it came from.
TextSpan html_get_script_text(const HtmlDocument* document, const ScriptItem* item) {
    return item ? html_get_text_span(document, item->offset, item->length) : TextSpan{};
}

ScriptLanguage html_get_script_language(const ScriptItem* item) {
    return item ? item->language : SCRIPT_LANG_NONE;
}

}  // namespace zq
