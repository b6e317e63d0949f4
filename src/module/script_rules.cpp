#include "module/script_rules.h"

#include "content/concat.h"
#include "content/script_reading.h"
#include "content/stats.h"
#include "content/unescape.h"
#include "env/facts.h"
#include "html/document.h"
#include "module/exclusions.h"
#include "module/stage.h"
#include "rules_generic/rules.h"
#include "rules_js/rules.h"
#include "rules_page/rules.h"
#include "words/keywords.h"

namespace zq {
namespace {

constexpr i32 ANALYSIS_LENGTH_MIN = 13;

// The set of the content type comes before those that serve several types.
constexpr std::initializer_list<Stage> RULE_SETS = {
    {jsrules_walk, only(CT_JAVASCRIPT)},     {pagerules_walk, only(CT_HTML)},
    {pdfrules_run_form, only(CT_PDF_FORM)},  {pdfrules_run_script, only(CT_PDF_SCRIPT)},
    {plainrules_run, only(CT_OTHER_SCRIPT)}, {genrules_walk, all_but(CT_XML_PART)},
};

bool keeps_comments(const ScanContext& context) {
    return context.subtype == SUBTYPE_LARGE_MARKED || context.content_type == CT_HTML ||
           context.content_type == CT_PDF_FORM;
}

// The other types keep the plain rule, which knows no strings but quotes.
bool reads_as_javascript(const ScanContext& context) {
    return context.content_type == CT_JAVASCRIPT || context.content_type == CT_PDF_SCRIPT;
}

// VBScript ends a statement at every line break, and a page that runs it may hold its "end function".
LineFeeds line_feeds(const ScanContext& context) {
    if (reads_as_javascript(context)) return LineFeeds::JAVASCRIPT;
    if (context.content_type != CT_HTML) return LineFeeds::END_LINES;
    const bool runs_vbscript =
        std::ranges::any_of(html_get_scripts(context.document), [](const ScriptItem& item) {
            return item.language == SCRIPT_LANG_VBSCRIPT || item.language == SCRIPT_LANG_VBS;
        });
    return runs_vbscript ? LineFeeds::END_LINES : LineFeeds::JAVASCRIPT;
}

Status rewrite_text(ScanContext& context) {
    TextBuffer& text = context.text;
    if (!keeps_comments(context)) {
        const i32 with_comments = text.len;
        if (reads_as_javascript(context)) {
            ZQ_TRY(text_strip_script_comments(text, *context.host));
        } else {
            text_strip_comments(text);
        }
        fact_set_comment_removed(*context.variables, with_comments, text.len);
    }
    text_join_string_literals(text);
    const i32 escaped = text.len;
    ZQ_TRY(text_unescape(text, *context.host));
    fact_set_unescape_removed(*context.variables, escaped, text.len);
    return RES_OK;
}

void publish_facts(const ScanContext& context) {
    RuleVariableStore& store = *context.variables;
    fact_set_analysis_length(store, context.text.len);
    fact_set_text_stats(store, context.histogram_length, context.histogram);
    fact_set_keyword_stats(store, *context.keyword_index);
}

}  // namespace

Status scan_run_script_rules(ScanContext* context, ResultList* results) {
    if (!context || !results || !context->keyword_index || !context->document || !context->host ||
        !context->variables)
        return RES_BAD_ARGUMENT;
    if (context->text.len == 0) return RES_OK;

    // A backslash continues a string of JavaScript, which pages run too, and the engine reads the two as
    // nothing: nor do the counts of the text's bytes. VBScript knows no escapes.
    if (reads_as_javascript(*context) || context->content_type == CT_HTML)
        text_join_continued_strings(context->text);
    stats_build_histogram(context->text, context->histogram);
    context->histogram_length = context->text.len;
    ZQ_TRY(rewrite_text(*context));
    if (context->text.len < ANALYSIS_LENGTH_MIN) return RES_OK;

    ZQ_TRY(kw_build_index(*context->keyword_index, KW_SLOT_ALL, context->text, *context->host,
                          line_feeds(*context)));
    if (scan_is_excluded(*context)) return RES_OK;
    publish_facts(*context);
    return scan_run_stages(RULE_SETS, *context, *results);
}

}  // namespace zq
