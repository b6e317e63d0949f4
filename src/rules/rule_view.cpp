#include "rules/rule_view.h"

#include "env/variables.h"
#include "html/script_words.h"

namespace zq {
namespace {

i32 read_number(const ScanContext& context, u32 id) {
    return static_cast<i32>(env_get_number(*context.variables, id));
}

}  // namespace

RuleView::RuleView(ScanContext& context, KeywordSlot slot)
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
      context_(context),
      index_(*context.keyword_index),
      slot_(slot) {}

bool RuleView::has_patterns(std::initializer_list<Occurs<PunctuationPattern>> profile) const {
    return std::ranges::all_of(
        profile, [this](const auto& row) { return between(patterns(row.what), row.low, row.high); });
}

TextSpan RuleView::window(Pos from, Pos count) const {
    if (!from || !count) return {};
    const i32 before_text = std::min(*from, 0);
    return text.sub(*from - before_text, *count + before_text);
}

Pos RuleView::find_bytes(Pos from, Pos count, TextSpan needle) const {
    const TextSpan hay = window(from, count);
    return position_of(hay) + find(hay, needle);
}

bool RuleView::has(WordId word, Pos from, Pos to) const {
    return from && to && kw_has_in_range(index_, slot_, word, *from, *to);
}

bool RuleView::has_all(WordList words, Pos from, Pos to) const {
    return std::ranges::all_of(words, [&](WordId word) { return has(word, from, to); });
}

bool RuleView::has_any(WordList words, Pos from, Pos to) const {
    return std::ranges::any_of(words, [&](WordId word) { return has(word, from, to); });
}

i32 RuleView::count(WordId word, Pos from, Pos to) const {
    return from && to ? kw_count_in_range(index_, slot_, word, *from, *to) : 0;
}

bool RuleView::counts(std::initializer_list<Occurs<WordId>> profile) const {
    return std::ranges::all_of(profile,
                               [this](const auto& row) { return counts(row.what, row.low, row.high); });
}

std::span<const i32> RuleView::occurrences(WordId word, Pos from, Pos to) const {
    const i32 in_range = count(word, from, to);
    if (in_range == 0) return {};
    return kw_get_positions(index_, slot_, word)
        .subspan(kw_find_first_ordinal(index_, slot_, word, *from), in_range);
}

Pos RuleView::first(WordId word, Pos from) const {
    return from ? Pos::of(kw_find_first(index_, slot_, word, *from)) : Pos();
}

Pos RuleView::first_of(WordList words, Pos from) const {
    for (const WordId word : words) {
        if (const Pos position = first(word, from)) return position;
    }
    return {};
}

Pos RuleView::last(WordId word, Pos to) const {
    return to ? Pos::of(kw_find_last_upto(index_, slot_, word, *to)) : Pos();
}

Pos RuleView::whole(WordId word, Pos from, u8 sides) const {
    return from ? Pos::of(kw_find_whole_word(index_, slot_, word, *from, text, sides)) : Pos();
}

Pos RuleView::seq(i32 span, WordList words, Pos from, Pos limit) const {
    return from && limit ? Pos::of(kw_find_sequence(index_, slot_, span, *from, words, *limit)) : Pos();
}

Pos RuleView::seq_of(i32 span, std::initializer_list<WordList> chains, Pos from) const {
    for (const WordList words : chains) {
        if (const Pos end = seq(span, words, from)) return end;
    }
    return {};
}

Pos RuleView::seq_repeated(i32 times, i32 span, WordList words, Pos from, i32 step) const {
    Pos end = seq(span, words, from);
    for (i32 found = 1; end && found < times; ++found) end = seq(span, words, end + step);
    return end;
}

Pos RuleView::find_word(TextSpan hay, WordId word) const {
    const u8* hit = kw_find_word_text(keywords(), hay, word);
    return hit ? Pos(hay.offset_of(hit)) : Pos();
}

bool RuleView::holds_all(TextSpan hay, WordList words) const {
    return std::ranges::all_of(words, [&](WordId word) { return holds(hay, word); });
}

bool RuleView::holds_any(TextSpan hay, WordList words) const {
    return std::ranges::any_of(words, [&](WordId word) { return holds(hay, word); });
}

TextSpan RuleView::narrow(TextSpan hay, WordList words) const {
    for (const WordId word : words) {
        if (!kw_find_word_span(keywords(), hay, &hay, word)) return {};
    }
    return hay;
}

bool RuleView::script_holds(i32 min, i32 max, WordList words) const {
    return html_has_script_words(context_, min, max, words);
}

bool RuleView::script_holds_in_order(i32 min, i32 max, WordList words) const {
    return html_has_script_words_ordered(context_, min, max, words);
}

i32 RuleView::number(u32 id) const {
    return read_number(context_, id);
}

bool RuleView::flag(u32 id) const {
    return env_get_flag(*context_.variables, id);
}

}  // namespace zq
