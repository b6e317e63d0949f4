/*
 * Gathers the measures of a scan when a view is built, then answers the questions of rules by
 * searching spans of its text. The view keeps references into the context, which must outlive it.
 * Words in order are found by narrowing one span from hit to hit.
 */
#include "rules/rule_view.h"

#include "content/punctuation.h"
#include "env/variables.h"
#include "html/script_words.h"

namespace zq {
namespace {

i32 read_number(const ScanContext& context, u32 id) {
    return static_cast<i32>(env_get_number(*context.variables, id));
}

}  // namespace

// Variables and keywords are dereferenced here without a test, so rules_can_run has to come first.
// The numbers are read through the parameter because context_ is declared last and is not bound
// yet.
ScanView::ScanView(ScanContext& context)
    : text(context.text),
      length(context.text.len),
      original_length(context.text_length),
      content(context.content),
      raw(context.content_raw),
      size(context.size),
      parent_size(context.parent_size),
      type(context.content_type),
      magic(context.magic),
      page(context.document, *context.keywords),
      histogram(context.histogram),
      histogram_length(context.histogram_length),
      letters(read_number(context, VAR_LETTER_COUNT)),
      digits(read_number(context, VAR_DIGIT_COUNT)),
      punctuation(read_number(context, VAR_PUNCT_COUNT)),
      context_(context) {}

i32 DocumentView::patterns(PunctuationPattern pattern) const {
    return stats_count_punct_ngrams(context())[pattern];
}

bool DocumentView::has_patterns(std::initializer_list<Occurs<PunctuationPattern>> profile) const {
    return std::ranges::all_of(
        profile, [this](const auto& row) { return between(patterns(row.what), row.low, row.high); });
}

TextSpan ScanView::window(Pos from, Pos count) const {
    if (!from || !count) return {};
    // A start before the text shortens the count, so the end stays where it was: from -10 with
    // count 50 gives bytes 0 to 39.
    const i32 before_text = std::min(*from, 0);
    return text.sub(*from - before_text, *count + before_text);
}

Pos ScanView::find_bytes(Pos from, Pos count, TextSpan needle) const {
    const TextSpan hay = window(from, count);
    // The hit is relative to the window, so the window's start is added: a hit at 7 in a window
    // from 100 is position 107.
    return position_of(hay) + find(hay, needle);
}

// Unlike find_bytes, this gives an offset within hay, not a position in the text.
Pos ScanView::find_word(TextSpan hay, WordId word) const {
    const u8* hit = kw_find_word_text(keywords(), hay, word);
    return hit ? Pos(hay.offset_of(hit)) : Pos();
}

bool ScanView::holds_all(TextSpan hay, WordList words) const {
    return std::ranges::all_of(words, [&](WordId word) { return holds(hay, word); });
}

bool ScanView::holds_any(TextSpan hay, WordList words) const {
    return std::ranges::any_of(words, [&](WordId word) { return holds(hay, word); });
}

TextSpan ScanView::narrow(TextSpan hay, WordList words) const {
    // The span found for one word is the span searched for the next. As it still begins with that
    // hit, a word listed twice in a row is satisfied by one occurrence. An empty list returns hay
    // unchanged.
    for (const WordId word : words) {
        if (!kw_find_word_span(keywords(), hay, &hay, word)) return {};
    }
    return hay;
}

bool ScanView::script_holds(i32 min, i32 max, WordList words) const {
    return html_has_script_words(context_, min, max, words);
}

bool ScanView::script_holds_in_order(i32 min, i32 max, WordList words) const {
    return html_has_script_words_ordered(context_, min, max, words);
}

i32 ScanView::number(u32 id) const {
    return read_number(context_, id);
}

bool ScanView::flag(u32 id) const {
    return env_get_flag(*context_.variables, id);
}

}  // namespace zq
