// The matcher behind the keyword index. It finds all words of a set in one pass over a text.
#pragma once

#include <array>

#include "words/keywords.h"

namespace zq {

// A trie of two levels: a hash table of the words' first three bytes, and under each such prefix a run of
// leaves that are compared whole. A bit filter in front turns most offsets away with one lookup.
struct KeywordTrie {
    static constexpr i32 HASH_BITS = 12;
    static constexpr i32 SLOT_COUNT = 1 << HASH_BITS;
    static_assert(SLOT_COUNT >= 2 * WORD_COUNT);

    struct Node {
        u32 prefix;
        u16 first_leaf;
        u16 leaf_count;  // 0 in a free slot
    };

    struct Leaf {
        u64 head[2];  // the word's first bytes, padded with zeros
        u64 mask[2];  // all ones where `head` holds a byte of the word
        const u8* text;
        u16 length;
        u16 word;
    };

    // By the hash of a prefix, a bit for each fourth byte (modulo 32) that can follow it in a match.
    std::array<u32, SLOT_COUNT> filter;
    std::array<Node, SLOT_COUNT> nodes;
    Leaf* leaves;
};

// The trie borrows the words' texts from the table. kw_destroy_trie accepts null.
Status kw_create_trie(KeywordTrie** out, const KeywordTable& table, WordList words, const HostContext& host);
void kw_destroy_trie(KeywordTrie* trie, const HostContext& host);

// Finds every occurrence, overlapping ones included, for a slot of the index. `out` is written only on
// success.
Status kw_scan_trie(TextSpan text, const KeywordTrie& trie, KeywordOccurrences& out, const HostContext& host);

}  // namespace zq
