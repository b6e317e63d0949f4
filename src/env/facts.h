// Publishes what is known about the text, the page or the link of a scan as rule variables.
#pragma once

#include "env/variables.h"

namespace zq {

struct HtmlNode;

// The text.

void fact_set_analysis_length(RuleVariableStore& store, i32 length);
// Each sets nothing unless the text became shorter.
void fact_set_comment_removed(RuleVariableStore& store, i32 before, i32 after);
void fact_set_unescape_removed(RuleVariableStore& store, i32 before, i32 after);
// The letters, digits and punctuation of a text of `length` bytes. Sets nothing for an empty one.
void fact_set_text_stats(RuleVariableStore& store, i32 length, const ByteHistogram& histogram);
void fact_set_keyword_stats(RuleVariableStore& store, const KeywordIndex& index);

// The page. These tests look for the parts of a page that asks for credentials under a well-known name.

// The counts of elements, the title, the forms and the first button.
Status fact_set_document(RuleVariableStore& store, const HtmlDocument& document, const HostContext& host);

// Whether a title begins with a name that such pages borrow, and whether it is one of their whole titles.
bool fact_is_title_prefix(TextSpan title);
bool fact_is_title_pattern(TextSpan title);
bool fact_is_button_text(TextSpan text);

// Among ten form tags from `form` on (null: from the first), the first that posts to a short script name or
// to "#". Null when there is none.
const HtmlNode* fact_find_form_by_action(const HtmlDocument& document, const HtmlNode* form);
// The first password field of the inputs that begin within ten elements of `start`. A `limit` above 0 is the
// last offset at which an element is looked at.
const HtmlNode* fact_find_typed_input(const HtmlDocument& document, const HtmlNode* start, i32 limit);
// Whether one of ten inputs from `start` on is a submit button with a luring label.
bool fact_find_value_input(const HtmlDocument& document, const HtmlNode* start, i32 limit);

// The link.

// A RuleFunction that never reports: it publishes the parts of a link taken out of a PDF document.
Status fact_scan_url(ScanContext* context, ResultList* results);
// `content` is the link in parentheses. Any other text sets nothing.
Status fact_set_url_parts(RuleVariableStore& store, TextSpan content, const HostContext& host);

}  // namespace zq
