/*
 * Cleans a script's text in place and runs the rule tables over it. A walk first prepares
 * VBScript, then hands the two rule functions to the runner; both go through one helper that picks
 * the keyword slot by content type. Text, statistics and index live in the scan context, so
 * preparation has to finish before a rule reads them.
 */
#include "rules_wsh/rules.h"

#include "content/concat.h"
#include "content/unescape.h"
#include "env/facts.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

constexpr i32 TEXT_LENGTH_MIN = 10;

constexpr RuleFunction WSH_RULE_TABLE[] = {wshrules_run_part1, wshrules_run_part2};

Status run_tables(ScanContext* context, ResultList* results, std::initializer_list<RuleTable> tables) {
    if (!rules_can_run(context, results)) return RES_BAD_ARGUMENT;
    // Stripping or unescaping can leave nothing of a text that passed the walk's length test, and
    // that is no error.
    if (context->text.len == 0) return RES_OK;
    return rules_run(context, results, tables,
                     context->content_type == CT_VBSCRIPT ? KW_SLOT_WINSCRIPT : KW_SLOT_ALL);
}

}  // namespace

Status wshrules_walk(ScanContext* context, ResultList* results) {
    if (!rules_can_run(context, results)) return RES_BAD_ARGUMENT;
    if (context->text.len < TEXT_LENGTH_MIN) return RES_OK;
    ZQ_TRY(wshrules_prepare_text(context));
    return rules_walk(context, results, {}, WSH_RULE_TABLE);
}

Status wshrules_prepare_text(ScanContext* context) {
    if (!context || !context->keyword_index || !context->host || !context->variables) return RES_BAD_ARGUMENT;
    if (context->content_type != CT_VBSCRIPT) return RES_OK;
    TextBuffer& text = context->text;
    wshrules_strip_comment_lines(text);
    context->histogram_length = text.len;
    if (text.len == 0) return RES_OK;

    // Counted before literals are joined and escapes decoded; histogram_length keeps the length
    // counted here, since text.len may change below.
    stats_build_histogram(text, context->histogram);
    fact_set_text_stats(*context->variables, text.len, context->histogram);
    text_join_string_literals(text);
    ZQ_TRY(text_unescape(text, *context->host));
    // Indexing comes last because its positions are offsets into the final text. kw_build_index
    // refuses an empty text, so one that unescaping emptied ends here as a success.
    return text.len == 0 ? RES_OK
                         : kw_build_index(*context->keyword_index, KW_SLOT_WINSCRIPT, text, *context->host);
}

// Kept lines slide down over the removed bytes: of the ten bytes "  'a\n x=1\n", the four of
// "x=1\n" move to offset 0 and the length becomes 4.
bool wshrules_strip_comment_lines(TextBuffer& text) {
    if (text.len < 2) return false;
    i32 kept = 0;
    for (i32 at = 0; at < text.len;) {
        const TextSpan rest = text.span().from(at);
        if (rest[0] == ' ' || rest[0] == '\n') {
            ++at;
            continue;
        }
        const TextSpan line = rest.first(text_find_byte(rest, '\n') + 1);
        if (line[0] != '\'') {
            std::memmove(text.ptr + kept, line.ptr, line.len);
            kept += line.len;
        }
        at += line.len;
    }
    // When nothing was removed this writes at the old text.len, so the buffer must have a byte
    // beyond its text.
    text.ptr[kept] = 0;
    return std::exchange(text.len, kept) != kept;
}

Status wshrules_run_part1(ScanContext* context, ResultList* results) {
    return run_tables(context, results,
                      {WSH_WORM_RULES, WSH_CRYPTER_RULES, WSH_DOWNLOADER_RULES, WSH_DROPPER_RULES});
}

Status wshrules_run_part2(ScanContext* context, ResultList* results) {
    return run_tables(context, results, {WSH_COMMAND_RULES});
}

}  // namespace zq
