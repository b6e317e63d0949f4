/*
 * Turns a parsed page into rule variables: element counts, the title and its outer words, and
 * signs of a login form. fact_set_document drives it all and writes into the store as it goes, so
 * a failure while storing a title string leaves the forms and the button unpublished. The searches
 * for forms and inputs share find_node, which bounds them by a number of steps and, where given,
 * by an offset. Several variables are set only when their part of the page exists, so a missing
 * variable differs from a false one.
 */
#include "core/char_class.h"
#include "core/text_search.h"
#include "env/facts.h"
#include "html/document.h"
#include "words/dictionary.h"

namespace zq {
namespace {

constexpr i32 LABEL_LENGTH_MIN = 4;  // of a title or a button's text
constexpr i32 TITLE_PATTERN_LENGTH_MAX = 64;
constexpr i32 TITLE_WORD_LENGTH_MIN = 3;
constexpr i32 FIRST_WORD_LENGTH_MAX = 16;
constexpr i32 LAST_WORD_LENGTH_MAX = 15;
constexpr i32 LAST_WORD_CUT_MIN = 4;
constexpr i32 NEARBY_ELEMENTS_MAX = 10;
constexpr i32 FORM_INPUTS_MAX = 50;

struct TagCount {
    VariableId id;
    TagId tag;
};

// A further tag count needs only a row here; fact_set_document publishes the whole table.
constexpr TagCount TAG_COUNTS[] = {
    {VAR_TITLE_COUNT, TAG_TITLE},   {VAR_FORM_COUNT, TAG_FORM},     {VAR_INPUT_COUNT, TAG_INPUT},
    {VAR_BUTTON_COUNT, TAG_BUTTON}, {VAR_SCRIPT_COUNT, TAG_SCRIPT}, {VAR_DIV_COUNT, TAG_DIV},
    {VAR_STYLE_COUNT, TAG_STYLE},   {VAR_IMG_COUNT, TAG_IMG},
};

bool begins(TextSpan text, TermId term) {
    return kw_starts_with_string(text, term);
}

// The search is exact and case-sensitive, and an empty text contains no term.
bool fact_text_has_term(TermId term, TextSpan text) {
    return text_find(text, TermText(term)) != nullptr;
}

bool has_length(TextSpan text, i32 min, i32 max) {
    return text.len >= min && text.len <= max;
}

TextSpan get_attribute(const HtmlDocument& document, const HtmlNode* node, AttrId id) {
    return html_get_attribute_value(&document, html_find_attribute(node, id));
}

bool is_input(const HtmlNode* node) {
    const auto kind = html_get_node_kind(node);
    // The tag id alone is not enough, since a node of another kind, such as an end tag, must not
    // pass as a field.
    return html_get_tag_id(node) == TAG_INPUT && (kind == HTML_NODE_START_TAG || kind == HTML_NODE_EMPTY_TAG);
}

// The first node that passes `test` among `count` steps from `node` on, none of them beyond a positive
// `limit`.
template <typename Step, typename Test>
const HtmlNode* find_node(const HtmlNode* node, Step step, i32 count, i32 limit, Test test) {
    // The starting node counts as the first step. A node exactly at `limit` is still tested, and
    // the first one beyond it ends the search, which relies on steps that move forward through the
    // page.
    for (; node && count > 0; node = step(node), --count) {
        if (limit > 0 && html_get_node_offset(node) > limit) break;
        if (test(node)) return node;
    }
    return nullptr;
}

bool is_submit_label(TextSpan value) {
    // Each opening term has its own length band, both ends included: a value that begins with
    // t::view_document may pass at 20 bytes but not at 21 by this line. One that begins with
    // t::sign_in needs a second term as well.
    return (has_length(value, 12, 20) && begins(value, t::view_document)) ||
           (has_length(value, 8, 10) && begins(value, t::view_pdf)) ||
           (has_length(value, 15, 30) && begins(value, t::sign_in) &&
            (fact_text_has_term(t::continue_, value) || fact_text_has_term(t::to_view, value)));
}

// Empty when the title is one short word.
TextSpan fact_get_title_first_word(TextSpan title) {
    for (i32 i = 0; i < title.len; ++i) {
        // If byte 4 is the first that is_name refuses, the word is bytes 0 to 3. A run of 20 name
        // bytes is cut to its first 16, whereas a title of exactly 16 ends the loop and gives an
        // empty span.
        if (!is_name(title[i]) || i == FIRST_WORD_LENGTH_MAX) return title.first(i);
    }
    return {};
}

// `fallback` when no word begins after the title's first bytes.
TextSpan fact_get_title_last_word(TextSpan title, TextSpan fallback) {
    // Walks back from the end. "Sign in now" stops at the space at index 7 and gives "now"; "My
    // page" has its space at index 2, below the cut, and gives the fallback. A title that ends in
    // a byte other than a letter gives an empty word, not the fallback.
    for (i32 i = title.len - 1; i >= LAST_WORD_CUT_MIN; --i) {
        const TextSpan word = title.from(i + 1);
        if (!is_letter(title[i]) || word.len == LAST_WORD_LENGTH_MAX) return word;
    }
    return fallback;
}

Status set_title_word(RuleVariableStore& store, VariableId id, TextSpan word, const HostContext& host) {
    // A shorter word leaves the variable unset and is no failure.
    return word.len >= TITLE_WORD_LENGTH_MIN ? env_set_string(store, id, word, host) : RES_OK;
}

Status fact_set_title(const HtmlDocument& document, RuleVariableStore& store, const HostContext& host) {
    const TextSpan title = html_get_tag_text(&document, TAG_TITLE);
    if (title.empty()) return RES_OK;
    ZQ_TRY(env_set_string(store, VAR_TITLE, title, host));
    env_set_number(store, VAR_TITLE_LENGTH, title.len);

    const TextSpan first_word = fact_get_title_first_word(title);
    ZQ_TRY(set_title_word(store, VAR_TITLE_FIRST_WORD, first_word, host));
    // With the first word as fallback, both variables can hold the same word.
    ZQ_TRY(set_title_word(store, VAR_TITLE_LAST_WORD, fact_get_title_last_word(title, first_word), host));

    // VAR_TITLE_PATTERN is written only for a title with a known prefix; for other titles it is
    // not set here, not even to false.
    if (fact_is_title_prefix(title)) {
        env_set_flag(store, VAR_TITLE_PREFIX, true);
        env_set_flag(store, VAR_TITLE_PATTERN, fact_is_title_pattern(title));
    }
    return RES_OK;
}

// False when there is no password field.
bool set_input_flags(RuleVariableStore& store, const HtmlDocument& document, const HtmlNode* start,
                     i32 limit) {
    const HtmlNode* input = fact_find_typed_input(document, start, limit);
    if (!input) return false;
    env_set_flag(store, VAR_FORM_TYPED_INPUT, true);
    // The search for the submit button starts at the password field, not at the form, so a button
    // ahead of that field is not considered.
    env_set_flag(store, VAR_FORM_VALUE_INPUT, fact_find_value_input(document, input, limit));
    return true;
}

void fact_set_forms(RuleVariableStore& store, const HtmlDocument& document) {
    const HtmlNode* form = html_get_first_by_tag(&document, TAG_FORM);
    // One or two forms: the first is taken as it is. From three on, the action decides, and if
    // none fits, `form` becomes null and only the page-wide search below remains.
    if (html_count_by_tag(&document, TAG_FORM) > 2) form = fact_find_form_by_action(document, form);
    if (form) {
        const i32 offset = html_get_node_offset(form);
        const i32 next = html_get_node_offset(html_get_next_same_tag(form));
        env_set_number(store, VAR_FORM_LENGTH, html_get_node_length(form));
        // For forms at offsets 100 and 900 the gap is 800, and inputs that begin after 900 are
        // left out of this form's search.
        if (next > offset) env_set_number(store, VAR_FORM_GAP, next - offset);
        if (set_input_flags(store, document, form, next)) return;
    }
    // Reached without a form or when the form shows no password field. Starts again at the first
    // input of the page, with no offset limit.
    set_input_flags(store, document, html_get_first_by_tag(&document, TAG_INPUT), 0);
}

}  // namespace

bool fact_is_title_prefix(TextSpan title) {
    return title.len >= LABEL_LENGTH_MIN &&
           (begins(title, t::adobe) || begins(title, t::google) || begins(title, t::yahoo) ||
            begins(title, t::dhl) || begins(title, t::download));
}

bool fact_is_title_pattern(TextSpan title) {
    if (title.len > TITLE_PATTERN_LENGTH_MAX) return false;
    const auto has = [title](TermId term) { return fact_text_has_term(term, title); };
    // The first opening that matches settles the answer, so a title that begins with t::download
    // is never tried against the later lines.
    if (begins(title, t::download)) return has(t::sign_in) && has(t::adobe);
    if (begins(title, t::google_drive)) return true;
    if (begins(title, t::adobe)) return begins(title, t::adobe_pdf) || (has(t::pdf) && has(t::online));
    return begins(title, t::dhl) && has(t::tracking);
}

bool fact_is_button_text(TextSpan text) {
    // Also covers a page without button text: the empty span gives false, and VAR_BUTTON_TEXT is
    // still set.
    if (text.len < LABEL_LENGTH_MIN) return false;
    const auto has = [text](TermId term) { return fact_text_has_term(term, text); };
    return has(t::view_document) || has(t::sign_in) || has(t::verify) || begins(text, t::login) ||
           (begins(text, t::view) && has(t::file));
}

const HtmlNode* fact_find_form_by_action(const HtmlDocument& document, const HtmlNode* form) {
    if (!form) form = html_get_first_by_tag(&document, TAG_FORM);
    return find_node(form, html_get_next_same_tag, NEARBY_ELEMENTS_MAX, 0, [&](const HtmlNode* node) {
        if (html_get_node_kind(node) != HTML_NODE_START_TAG) return false;
        const TextSpan action = get_attribute(document, node, ATTR_ACTION);
        // Testing the last four bytes with begins amounts to a test of the ending. An action of 16
        // bytes can pass, one of 17 cannot.
        return action == "#" || (has_length(action, 4, 16) && begins(action.last(4), t::dot_php));
    });
}

const HtmlNode* fact_find_typed_input(const HtmlDocument& document, const HtmlNode* start, i32 limit) {
    // Two stages: the first input may be at most ten nodes of any kind away, counting `start`;
    // from there up to 50 nodes of the same tag are checked. A null `start` simply finds nothing.
    const HtmlNode* first = find_node(start, html_get_next_node, NEARBY_ELEMENTS_MAX, limit, is_input);
    return find_node(first, html_get_next_same_tag, FORM_INPUTS_MAX, limit, [&](const HtmlNode* node) {
        const TextSpan type = get_attribute(document, node, ATTR_TYPE);
        return is_input(node) && type.len >= 8 && begins(type, t::password);
    });
}

bool fact_find_value_input(const HtmlDocument& document, const HtmlNode* start, i32 limit) {
    return find_node(start, html_get_next_same_tag, NEARBY_ELEMENTS_MAX, limit, [&](const HtmlNode* node) {
        const TextSpan type = get_attribute(document, node, ATTR_TYPE);
        return is_input(node) && has_length(type, 6, 8) && begins(type, t::submit) &&
               is_submit_label(get_attribute(document, node, ATTR_VALUE));
    });
}

Status fact_set_document(RuleVariableStore& store, const HtmlDocument& document, const HostContext& host) {
    env_set_number(store, VAR_ELEMENT_COUNT, html_count_elements(&document));
    env_set_number(store, VAR_SCRIPT_ITEM_COUNT, html_count_scripts(&document));
    for (const auto& [id, tag] : TAG_COUNTS) env_set_number(store, id, html_count_by_tag(&document, tag));

    // The title strings are the only values here whose storing can report a failure.
    ZQ_TRY(fact_set_title(document, store, host));
    fact_set_forms(store, document);
    env_set_flag(store, VAR_BUTTON_TEXT, fact_is_button_text(html_get_tag_text(&document, TAG_BUTTON)));
    return RES_OK;
}

}  // namespace zq
