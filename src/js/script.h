// One parsed script, as a detector sees it.
#pragma once

#include "core/pos.h"
#include "js/profile_queries.h"
#include "words/keywords.h"

namespace zq {

// What a detector answers in place of a detection number.
constexpr u32 NO_DETECTION = 0;

// Binds the text and the profile, and gives the commonest queries short names.
struct JsScript {
    TextSpan text;
    const ScriptProfile& profile;
    const KeywordTable& keywords;
    const HostContext& host;
    i32 length = text.len;
    // Set by a detector that could not answer for want of memory; the stage then fails with it.
    mutable Status failure = RES_OK;

    // Answers "no detection", and makes the stage fail with the host's refusal.
    bool lacks_memory() const {
        failure = RES_OUT_OF_MEMORY;
        return false;
    }

    bool length_in(i32 min, i32 max) const { return length >= min && length <= max; }

    // The word queries of the rules, over the words that are whole identifiers or literals. Positions are
    // `Pos`, as in the rules: ranges include both ends, a `to` of 0 means no upper bound, and a query that
    // starts or ends at an absent position finds nothing and counts 0.
    Pos first(WordId word, Pos from = 0, Pos to = 0) const {
        return from && to ? Pos::of(js_find_word(profile, word, *from, *to)) : Pos();
    }
    bool has(WordId word, Pos from = 0, Pos to = 0) const { return first(word, from, to).found(); }
    i32 count(WordId word, Pos from = 0, Pos to = 0) const {
        return from && to ? js_count_word(profile, word, *from, *to) : 0;
    }
    Pos seq(i32 window, WordList words, Pos start = 0) const {
        return start ? Pos::of(js_find_word_sequence(profile, window, *start, words)) : Pos();
    }
    bool has_seq(i32 window, WordList words, Pos start = 0) const {
        return seq(window, words, start).found();
    }

    // The node queries, over the same ranges; they answer null when they find nothing.
    i32 count(JsNodeKind kind, Pos from = 0, Pos to = 0) const {
        return from && to ? js_count_kind_in_range(profile, kind, *from, *to) : 0;
    }
    const JsNode* node(JsNodeKind kind, Pos from, i32 min_length, Pos max_length = INT32_MAX) const {
        return from && max_length ? js_find_kind_by_length(profile, kind, *from, min_length, *max_length)
                                  : nullptr;
    }
    const JsNode* literal(Pos from, i32 min_length, Pos max_length = INT32_MAX) const {
        return node(JS_NODE_LITERAL, from, min_length, max_length);
    }
    const JsNode* tree(i32 window, Pos start, i32 budget, JsMatchMode mode, TreePattern pattern) const {
        return start ? js_find_tree_pattern(profile, window, *start, budget, mode, pattern) : nullptr;
    }

    // The script's bytes from `from` up to `to`; empty when either is absent.
    TextSpan between(Pos from, Pos to) const {
        return from && to ? text.sub(*from, *to - *from) : TextSpan();
    }

    // Whether the texts of the words stand in `stretch` in this order, also as parts of longer names.
    bool mentions(TextSpan stretch, WordList words) const {
        return std::ranges::all_of(
            words, [&](WordId word) { return kw_find_word_span(keywords, stretch, &stretch, word); });
    }

    // A node's text together with the rest of the script. A folded literal lies elsewhere, so nothing
    // follows it.
    TextSpan onward(TextSpan node_text) const {
        const uintptr_t offset =
            reinterpret_cast<uintptr_t>(node_text.ptr) - reinterpret_cast<uintptr_t>(text.ptr);
        return offset < static_cast<uintptr_t>(length) ? text.from(static_cast<i32>(offset)) : node_text;
    }
};

}  // namespace zq
