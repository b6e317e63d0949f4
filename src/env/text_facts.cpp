/*
 * Stores measurements of the scan text as number variables. Callers pass in lengths, a histogram
 * or a keyword index, and the setters' results are dropped, since the ids used here all belong to
 * the number class.
 */
#include "content/stats.h"
#include "env/facts.h"
#include "words/keywords.h"

namespace zq {

void fact_set_analysis_length(RuleVariableStore& store, i32 length) {
    env_set_number(store, VAR_ANALYSIS_LENGTH, length);
}

void fact_set_comment_removed(RuleVariableStore& store, i32 before, i32 after) {
    // Going from 1000 to 940 stores 60. A text that grew stores nothing, as a negative difference
    // would wrap to a huge u32.
    if (before > after) env_set_number(store, VAR_COMMENT_REMOVED, before - after);
}

void fact_set_unescape_removed(RuleVariableStore& store, i32 before, i32 after) {
    if (before > after) env_set_number(store, VAR_UNESCAPE_REMOVED, before - after);
}

void fact_set_text_stats(RuleVariableStore& store, i32 length, const ByteHistogram& histogram) {
    // Without text there is no total to take a percentage of, so the six variables stay as they
    // are.
    if (length < 1) return;
    const auto set = [&](VariableId count_id, VariableId percent_id, i32 count) {
        env_set_number(store, count_id, count);
        env_set_number(store, percent_id, stats_get_percent(count, length));
    };
    set(VAR_LETTER_COUNT, VAR_LETTER_PERCENT, stats_get_letter_count(histogram));
    set(VAR_DIGIT_COUNT, VAR_DIGIT_PERCENT, stats_get_digit_count(histogram));
    set(VAR_PUNCT_COUNT, VAR_PUNCT_PERCENT, stats_get_punct_count(histogram));
}

void fact_set_keyword_stats(RuleVariableStore& store, const KeywordIndex& index) {
    env_set_number(store, VAR_DISTINCT_WORDS, kw_count_distinct(index, KW_SLOT_ALL));
    env_set_number(store, VAR_WORD_OCCURRENCES, kw_count_total(index, KW_SLOT_ALL));
}

}  // namespace zq
