/*
 * Builds a script's lookup tables in two walks over its tree, the first counting and the second
 * filling, so that each list is allocated once at its final size. The counting walk also settles
 * the nodes' texts and stores the word ids that the filling walk reads, so their order is fixed.
 * Sorting comes last.
 */
#include "js/profile.h"

#include <numeric>

namespace zq {
namespace {

// Whether the identifier or literal turned out to be a word.
bool settle_text(JsNode& node, const WordDictionary& dictionary) {
    if (js_is_quoted_string(node)) {
        // Skips the opening quote and drops both from the length: a quoted eval goes from 6 bytes
        // to 4.
        ++node.text;
        node.text_length -= 2;
    }
    if (node.text_length < WORD_LENGTH_MIN) return false;
    js_lower_name(node);
    const WordId word = js_lookup_word(dictionary, js_get_node_text(&node));
    node.word_id = static_cast<u16>(word);
    return word != NO_WORD;
}

// The first walk sizes the lists. Answers the number of word occurrences.
size_t survey(ScriptProfile& profile, JsNode& root, const WordDictionary& dictionary) {
    size_t words = 0;
    for (JsNode* node = &root; node; node = js_get_next_node(*node, root)) {
        // Counts go one slot above their kind, so that the running sum turns them into beginnings:
        // counts of 2, 0 and 3 become 0, 2, 2, 5.
        ++profile.kind_begin[node->kind + 1];
        if (js_has_text(*node) && settle_text(*node, dictionary)) ++words;
    }
    std::partial_sum(profile.kind_begin.begin(), profile.kind_begin.end(), profile.kind_begin.begin());
    return words;
}

// The second walk fills them.
void fill(ScriptProfile& profile, const JsNode& root) {
    // A copy serves as write cursors, which leaves the beginnings intact.
    auto kind_end = profile.kind_begin;
    size_t words = 0;
    for (const JsNode* node = &root; node; node = js_get_next_node(*node, root)) {
        profile.nodes[kind_end[node->kind]++] = node;
        // Must accept exactly the nodes that survey counted, since that count sized the list.
        if (node->word_id != 0) profile.occurrences[words++] = {WordId{node->word_id}, node->start};
    }
}

// The walk leaves most kinds in order already; calls and members start after their first child.
void sort(ScriptProfile& profile) {
    for (size_t kind = 0; kind < JS_KINDS_END; ++kind) {
        const std::span list(profile.nodes + profile.kind_begin[kind],
                             profile.nodes + profile.kind_begin[kind + 1]);
        if (!std::ranges::is_sorted(list, {}, &JsNode::start)) std::ranges::sort(list, {}, &JsNode::start);
    }
    // The word queries search by halves and depend on this order.
    std::ranges::sort(profile.occurrences);
}

}  // namespace

Status js_create_profile(ScriptProfile** out, JsNode& root, const WordDictionary& dictionary,
                         const HostContext& host) {
    auto* profile = host_new<ScriptProfile>(host);
    if (!profile) return RES_OUT_OF_MEMORY;
    // Frees whatever exists so far on an early return.
    ScopeExit undo([&] { js_destroy_profile(profile, host); });

    if (const size_t words = survey(*profile, root, dictionary)) {
        auto* occurrences = host_new<WordOccurrence>(host, words);
        if (!occurrences) return RES_OUT_OF_MEMORY;
        profile->occurrences = {occurrences, words};
    }
    // The last sum is the number of nodes, at least one because the root is counted.
    profile->nodes = host_new<const JsNode*>(host, profile->kind_begin.back());
    if (!profile->nodes) return RES_OUT_OF_MEMORY;
    fill(*profile, root);
    sort(*profile);

    undo.dismiss();
    *out = profile;
    return RES_OK;
}

void js_destroy_profile(ScriptProfile* profile, const HostContext& host) {
    if (!profile) return;
    host_free(profile->nodes, host);
    host_free(profile->occurrences.data(), host);
    host_free(profile, host);
}

JsNodeSpan js_get_kind_list(const ScriptProfile& profile, JsNodeKind kind) {
    return {profile.nodes + profile.kind_begin[kind], profile.nodes + profile.kind_begin[kind + 1]};
}

}  // namespace zq
