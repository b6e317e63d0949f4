// The searchable summary of one parsed script: its nodes by kind, and where the built-in words occur.
#pragma once

#include <array>
#include <compare>

#include "js/syntax_tree.h"
#include "js/word_dictionary.h"

namespace zq {

// Nodes in the order of their starts.
using JsNodeSpan = std::span<const JsNode* const>;

// An identifier or a literal whose whole text is a word.
struct WordOccurrence {
    WordId word;
    i32 position;

    friend auto operator<=>(const WordOccurrence&, const WordOccurrence&) = default;
};

// It points into the tree, which must outlive it.
struct ScriptProfile {
    const JsNode** nodes;                             // by kind, then by start
    std::array<size_t, JS_KINDS_END + 1> kind_begin;  // where each kind begins in `nodes`
    std::span<WordOccurrence> occurrences;            // by word, then by position
};

// Once for each tree, since it also settles the nodes' texts: strings lose their quotes, and names and
// literals are lower-cased in the script itself and marked with their word.
Status js_create_profile(ScriptProfile** out, JsNode& root, const WordDictionary& dictionary,
                         const HostContext& host);
// Accepts null.
void js_destroy_profile(ScriptProfile* profile, const HostContext& host);

JsNodeSpan js_get_kind_list(const ScriptProfile& profile, JsNodeKind kind);

}  // namespace zq
