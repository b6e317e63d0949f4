/*
 * Answers the calls that the host's rule program makes with a text argument, from the keyword
 * index, the histogram, the title and the images of the current scan. The table ties each variable
 * id to a handler, and related ids share one that branches on the id.
 */
#include "env/functions.h"

#include "core/text_search.h"
#include "env/params.h"
#include "html/document.h"
#include "words/keywords.h"

namespace zq {
namespace {

constexpr i32 SEARCHED_TITLE_LENGTH_MAX = 127;
constexpr i32 SUMMED_IMAGES_MAX = 10;

i32 env_fn_get_keyword_stats(const ScanContext& context, u32 id, TextSpan argument) {
    const WordId word = js_lookup_word(*context.word_dictionary, argument);
    // A word outside the dictionary answers -1 even when a count was asked for, not 0.
    if (word == NO_WORD) return NOT_FOUND;
    const KeywordIndex& index = *context.keyword_index;
    if (id == VAR_FN_WORD_COUNT) return kw_count_in_range(index, KW_SLOT_ALL, word, 0, 0);
    if (id == VAR_FN_WORD_FIRST) return kw_find_first(index, KW_SLOT_ALL, word, 0);
    return kw_find_last_upto(index, KW_SLOT_ALL, word, context.size);
}

i32 env_fn_get_keyword_window(const ScanContext& context, u32 id, TextSpan argument) {
    const auto params = env_parse_params(argument, context.text.len, *context.word_dictionary);
    if (!params) return NOT_FOUND;
    const KeywordIndex& index = *context.keyword_index;
    if (id == VAR_FN_WORD_SEQUENCE)
        return kw_find_sequence(index, KW_SLOT_ALL, params->range, params->min, params->word_list());
    // Counting uses only the first parsed word; further words matter to the sequence search alone.
    return kw_count_in_range(index, KW_SLOT_ALL, params->words[0], params->min, params->max);
}

i32 env_fn_get_byte_count(const ScanContext& context, u32, TextSpan argument) {
    // Only the first byte of the argument matters: "ab" counts "a". An empty argument reads the
    // count of byte 0.
    return context.histogram[argument.at(0)];
}

i32 env_fn_has_title_text(const ScanContext& context, u32, TextSpan argument) {
    const TextSpan title = env_get_string(*context.variables, VAR_TITLE);
    // Gives 1 or 0. A title of 128 bytes or more is not searched, and an empty title or argument
    // gives 0.
    return title.len <= SEARCHED_TITLE_LENGTH_MAX && text_find(title, argument);
}

i32 env_fn_get_image_length_sum(const ScanContext& context, u32, TextSpan argument) {
    if (argument != "img") return 0;
    i32 sum = 0;
    const HtmlNode* image = html_get_first_by_tag(context.document, TAG_IMG);
    // Images after the tenth add nothing to the sum.
    for (i32 seen = 0; image && seen < SUMMED_IMAGES_MAX; ++seen, image = html_get_next_same_tag(image))
        sum += html_get_node_length(image);
    return sum;
}

// The last id of a shared handler is its final return, so a new id routed there needs its own
// branch before that.
constexpr EnvFunctionRow BUILTIN_FUNCTION_VARIABLES[] = {
    {VAR_FN_WORD_COUNT, env_fn_get_keyword_stats},
    {VAR_FN_WORD_FIRST, env_fn_get_keyword_stats},
    {VAR_FN_WORD_LAST, env_fn_get_keyword_stats},
    {VAR_FN_WORD_COUNT_IN_RANGE, env_fn_get_keyword_window},
    {VAR_FN_WORD_SEQUENCE, env_fn_get_keyword_window},
    {VAR_FN_BYTE_COUNT, env_fn_get_byte_count},
    {VAR_FN_TITLE_CONTAINS, env_fn_has_title_text},
    {VAR_FN_IMG_LENGTH_SUM, env_fn_get_image_length_sum},
};

}  // namespace

void env_add_builtin_functions(RuleVariableStore& store) {
    // heur_run_rules calls this before each run, so that the functions are in the store when the
    // program asks for them.
    env_add_functions(store, BUILTIN_FUNCTION_VARIABLES);
}

}  // namespace zq
