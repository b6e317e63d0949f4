// Looks for a sequence of node kinds and words in the pre-order walk of a profiled tree.
#pragma once

#include "js/syntax_tree.h"
#include "js/word_dictionary.h"

namespace zq {

// A kind or a word. One identifier or literal can satisfy its kind and then the word that follows it.
struct TreePatternItem {
    constexpr TreePatternItem(JsNodeKind expected) : kind(expected) {}
    constexpr TreePatternItem(WordId expected) : word(expected) {}

    JsNodeKind kind = JS_NODE_NONE;
    WordId word = NO_WORD;
};

// Never empty.
using TreePattern = std::initializer_list<TreePatternItem>;

enum JsMatchMode : u8 {
    JS_MATCH_FREE,      // other nodes may stand between the items
    JS_MATCH_ANCHORED,  // every node must have the next kind
};

// The node that satisfies the last item, or null. Visits `top` and at most `budget` nodes under it.
const JsNode* js_match_node(const JsNode& top, TreePattern pattern, JsMatchMode mode, i32 budget);

}  // namespace zq
