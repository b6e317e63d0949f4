#include "js/tree_pattern.h"

namespace zq {

const JsNode* js_match_node(const JsNode& top, TreePattern pattern, JsMatchMode mode, i32 budget) {
    const TreePatternItem* expected = pattern.begin();
    for (const JsNode* node = &top; node && budget >= 0; node = js_get_next_node(*node, top), --budget) {
        if (node->kind == expected->kind) {
            if (++expected == pattern.end()) return node;
        } else if (mode == JS_MATCH_ANCHORED) {
            return nullptr;
        }
        if (expected->word != NO_WORD && expected->word == WordId{node->word_id}) {
            if (++expected == pattern.end()) return node;
        }
    }
    return nullptr;
}

}  // namespace zq
