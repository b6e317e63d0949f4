/*
 * Filters a page's script items by length, then looks up the words one by one in each item that
 * fits, until one item holds them all.
 */
#include "html/script_words.h"

#include "html/document.h"

namespace zq {
namespace {

enum class Order { ANY, AS_LISTED };

// An empty word list holds in any text.
bool holds_words(TextSpan text, WordList words, Order order, const KeywordTable& keywords) {
    for (const WordId word : words) {
        // AS_LISTED passes the address of this function's own copy of the text, the only state
        // that carries a match over to the next word; with ANY each word is sought in the whole
        // text.
        if (!kw_find_word_span(keywords, text, order == Order::AS_LISTED ? &text : nullptr, word))
            return false;
    }
    return true;
}

bool some_script_holds(const ScanContext& context, i32 min_length, i32 max_length, WordList words,
                       Order order) {
    if (!context.keyword_index) return false;
    const KeywordTable& keywords = kw_get_table(*context.keyword_index);
    return std::ranges::any_of(html_get_scripts(context.document), [&](const ScriptItem& item) {
        // Both bounds are inclusive, and an item outside them never has its text fetched.
        return item.length >= min_length && item.length <= max_length &&
               holds_words(html_get_script_text(context.document, &item), words, order, keywords);
    });
}

}  // namespace

bool html_has_script_words(const ScanContext& context, i32 min_length, i32 max_length, WordList words) {
    return some_script_holds(context, min_length, max_length, words, Order::ANY);
}

bool html_has_script_words_ordered(const ScanContext& context, i32 min_length, i32 max_length,
                                   WordList words) {
    return some_script_holds(context, min_length, max_length, words, Order::AS_LISTED);
}

}  // namespace zq
