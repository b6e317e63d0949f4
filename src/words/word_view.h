// The questions asked of the word index, in the one vocabulary that type detection, the prefilter, the
// exclusions and the rules share.
#pragma once

#include "core/pos.h"
#include "words/keywords.h"

namespace zq {

// One slot of the index and the text that it was built over. Ranges include both ends, and a `to` of 0 means
// no upper bound. A query that starts or ends at an absent position finds nothing and counts 0, so a caller
// that wants "none" or "fewer than" in a range first makes sure of the range's ends.
//
// A slot that is not KW_SLOT_ALL indexes only some words, and any other is never found in it. A debug build
// stops at such a query, which could only ever be false.
class WordView {
public:
    WordView(const KeywordIndex& index, KeywordSlot slot, TextSpan text)
        : index_(index), slot_(slot), text_(text) {}

    bool has(WordId word, Pos from = 0, Pos to = 0) const;
    bool has_all(WordList words, Pos from = 0, Pos to = 0) const;
    bool has_any(WordList words, Pos from = 0, Pos to = 0) const;
    bool has_none(WordList words, Pos from = 0, Pos to = 0) const {
        return from && to && !has_any(words, from, to);
    }
    i32 count(WordId word, Pos from = 0, Pos to = 0) const;
    // The occurrences of all the words together, in the whole text.
    i32 count_of(WordList words) const;
    // Whether the word's count in the whole text lies in low..high.
    bool counts(WordId word, i32 low, i32 high) const { return between(count(word), low, high); }
    bool counts(std::initializer_list<Occurs<WordId>> profile) const;
    std::span<const i32> occurrences(WordId word, Pos from = 0, Pos to = 0) const;

    Pos first(WordId word, Pos from = 0) const;
    // The position of the first of the listed words that occurs at all.
    Pos first_of(WordList words, Pos from = 0) const;
    Pos last(WordId word, Pos to = 0) const;
    // The first occurrence with no letter on the WB_ sides.
    Pos whole(WordId word, Pos from = 0, u8 sides = WB_LEFT | WB_RIGHT) const;
    i32 count_whole(WordList words, u8 sides = WB_LEFT | WB_RIGHT) const;
    // The if statements and the loops.
    i32 ifs() const;
    i32 loops() const;
    i32 distinct_words() const { return kw_count_distinct(index_, slot_); }
    i32 total_words() const { return kw_count_total(index_, slot_); }

    // Chains. In a chain each word starts after the one before it, and the last at most `span` bytes after
    // the first. Ask has_seq whether there is one from `from` on and seq where it ends; chain when `from` may
    // lie before the text; in_order for words however far apart; seq_of for the first of several chains that
    // is found; seq_repeated for a chain that must come again and again.
    //
    // The notation in which rule blocks are written down maps onto these queries so: seq(d from p: Wa, Wb) is
    // seq(d, {a, b}, p); inorder(d from p: ...), which reads a start before the text as 0, is chain(d, ...,
    // p); inorder(...) without a window is in_order(...); first(Wn; p) is first(n, p); cnt(Wn; a..b) is
    // count(n, a, b). near(d; ...) is has_seq(d - 1, ...), and that is no slip: near counts the bytes from
    // the first word's first byte up to the last word's first byte, both included, where the span is the
    // distance between the two, so near(260) is has_seq(259).
    //
    // The position of the last word of the first chain. A negative `from` finds nothing, and neither does a
    // chain that ends after `limit`.
    Pos seq(i32 span, WordList words, Pos from = 0, Pos limit = INT32_MAX) const;
    // The same, but a negative `from` is the start of the text.
    Pos chain(i32 span, WordList words, Pos from = 0) const { return seq(span, words, from.at_least(0)); }
    bool has_seq(i32 span, WordList words, Pos from = 0) const { return seq(span, words, from).found(); }
    // A chain however far apart its words are.
    bool in_order(WordList words) const { return has_seq(INT32_MAX, words); }
    // The first of several chains that is found.
    Pos seq_of(i32 span, std::initializer_list<WordList> chains, Pos from = 0) const;
    // The end of the last of `times` chains, each searched from the end of the one before plus `step`.
    Pos seq_repeated(i32 times, i32 span, WordList words, Pos from = 0, i32 step = 0) const;

private:
    WordId indexed(WordId word) const;
    WordList indexed(WordList words) const;

    const KeywordIndex& index_;
    const KeywordSlot slot_;
    const TextSpan text_;
};

}  // namespace zq
