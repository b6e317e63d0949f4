#include "js/syntax_tree.h"

#include "core/char_class.h"

namespace zq {
namespace {

constexpr i32 LOWERED_LENGTH_MAX = 32;

// A dense script has a node for every byte.
static_assert(sizeof(JsNode) <= 32);

}  // namespace

void js_lower_name(JsNode& node) {
    const TextSpan name = js_get_node_text(&node).first(LOWERED_LENGTH_MAX);
    // Scripts and folded literals lie in buffers that the scan owns; only the parser's view is read-only.
    std::transform(name.begin(), name.end(), const_cast<u8*>(name.ptr), to_lower);
}

}  // namespace zq
