// The questions that the syntax-tree detectors ask about a script. None allocates.
//
// A position is the start of a node. Ranges include both ends, and a `to` of 0 means no upper bound. A query
// that starts at NOT_FOUND finds nothing, so one query's answer can go straight into the next.
#pragma once

#include "js/profile.h"
#include "js/tree_pattern.h"

namespace zq {

// A word occurs where it is the whole text of an identifier or a literal.
i32 js_find_word(const ScriptProfile& profile, WordId word, i32 from = 0, i32 to = 0);
i32 js_count_word(const ScriptProfile& profile, WordId word, i32 from = 0, i32 to = 0);

// The position of the last word of the first chain from `start` that spans at most `window` bytes. Each word
// of a chain is its first occurrence after the word before.
i32 js_find_word_sequence(const ScriptProfile& profile, i32 window, i32 start, WordList words);

// The nodes of a kind that start in the range. A range of a single position holds none.
JsNodeSpan js_find_kind_in_range(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 to = 0);
i32 js_count_kind_in_range(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 to = 0);

// The queries below answer null when they find nothing.

const JsNode* js_find_kind(const ScriptProfile& profile, JsNodeKind kind, i32 from);
// The first node from `from` on whose length lies in min_length..max_length.
const JsNode* js_find_kind_by_length(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 min_length,
                                     i32 max_length);
// The same among identifiers and literals together.
const JsNode* js_find_name_by_length(const ScriptProfile& profile, i32 from, i32 min_length, i32 max_length);

// Takes the first node of `leader` from `from` on for which a node of each other kind starts within
// `distance` bytes, in any order, and answers the node of the last kind.
const JsNode* js_find_kind_group(const ScriptProfile& profile, i32 from, i32 distance, JsNodeKind leader,
                                 std::initializer_list<JsNodeKind> others);

// Tries the pattern, which begins with a kind, under each node of that kind from `start` on. Answers the
// first matched node that starts at most `window` bytes after the node under which it was found.
const JsNode* js_find_tree_pattern(const ScriptProfile& profile, i32 window, i32 start, i32 budget,
                                   JsMatchMode mode, TreePattern pattern);

inline i32 js_get_node_start(const JsNode* node) {
    return node ? node->start : NOT_FOUND;
}
inline i32 js_get_node_length(const JsNode* node) {
    return node ? node->end - node->start : 0;
}

}  // namespace zq
