/*
 * Answers questions about a script by binary search in the profile's two sorted tables, followed
 * where needed by a linear scan from the place found. Finding, counting and chaining words all
 * rest on one helper that cuts the occurrences down to a word and a range; the node queries rest
 * in the same way on the range of a kind.
 */
#include "js/profile_queries.h"

namespace zq {
namespace {

i32 upper_bound_of(i32 to) {
    return to == 0 ? INT32_MAX : to;
}

std::span<const WordOccurrence> find_occurrences(const ScriptProfile& profile, WordId word, i32 from,
                                                 i32 to) {
    if (from < 0) return {};
    const auto all = profile.occurrences;
    const auto first = std::lower_bound(all.begin(), all.end(), WordOccurrence{word, from});
    // With a word at 5, 9 and 20, the range 6 to 20 yields 9 and 20. If `to` lies below `from`,
    // everything from `first` on exceeds the bound and the span is empty.
    return {first, std::upper_bound(first, all.end(), WordOccurrence{word, upper_bound_of(to)})};
}

}  // namespace

i32 js_find_word(const ScriptProfile& profile, WordId word, i32 from, i32 to) {
    const auto found = find_occurrences(profile, word, from, to);
    return found.empty() ? NOT_FOUND : found.front().position;
}

i32 js_count_word(const ScriptProfile& profile, WordId word, i32 from, i32 to) {
    return static_cast<i32>(find_occurrences(profile, word, from, to).size());
}

i32 js_find_word_sequence(const ScriptProfile& profile, i32 window, i32 start, WordList words) {
    // The list must not be empty, as its first word supplies the starts.
    for (const WordOccurrence& first : find_occurrences(profile, words.front(), start, 0)) {
        i32 last = first.position;
        for (const WordId word : words.subspan(1)) {
            // Going on from last + 1 keeps one occurrence from serving twice when a word is
            // repeated in the list.
            last = js_find_word(profile, word, last + 1);
            // A later start would not find this word either.
            if (last == NOT_FOUND) return NOT_FOUND;
            if (last - first.position > window) break;
        }
        // Also fails after the break above, which moves on to the next start. With a window of 50,
        // the first word at 10 and 100 and the second at 120, the start at 10 spans 110 and is
        // dropped; the one at 100 spans 20 and answers 120.
        if (last - first.position <= window) return last;
    }
    return NOT_FOUND;
}

JsNodeSpan js_find_kind_in_range(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 to) {
    const i32 upper = upper_bound_of(to);
    if (from < 0 || from >= upper) return {};
    const JsNodeSpan all = js_get_kind_list(profile, kind);
    const auto first = std::ranges::lower_bound(all, from, {}, &JsNode::start);
    return {first, std::ranges::upper_bound(first, all.end(), upper, {}, &JsNode::start)};
}

i32 js_count_kind_in_range(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 to) {
    return static_cast<i32>(js_find_kind_in_range(profile, kind, from, to).size());
}

const JsNode* js_find_kind(const ScriptProfile& profile, JsNodeKind kind, i32 from) {
    const JsNodeSpan nodes = js_find_kind_in_range(profile, kind, from);
    return nodes.empty() ? nullptr : nodes.front();
}

const JsNode* js_find_kind_by_length(const ScriptProfile& profile, JsNodeKind kind, i32 from, i32 min_length,
                                     i32 max_length) {
    for (const JsNode* node : js_find_kind_in_range(profile, kind, from)) {
        const i32 length = js_get_node_length(node);
        if (length >= min_length && length <= max_length) return node;
    }
    return nullptr;
}

const JsNode* js_find_name_by_length(const ScriptProfile& profile, i32 from, i32 min_length, i32 max_length) {
    const JsNode* name = js_find_kind_by_length(profile, JS_NODE_IDENTIFIER, from, min_length, max_length);
    const JsNode* literal = js_find_kind_by_length(profile, JS_NODE_LITERAL, from, min_length, max_length);
    // The earlier start wins. Without a name the literal is the answer, and it may be null itself.
    return !name || (literal && literal->start < name->start) ? literal : name;
}

const JsNode* js_find_kind_group(const ScriptProfile& profile, i32 from, i32 distance, JsNodeKind leader,
                                 std::initializer_list<JsNodeKind> others) {
    if (distance <= 0) return nullptr;
    for (const JsNode* first : js_find_kind_in_range(profile, leader, from)) {
        const JsNode* last = first;
        const bool complete = std::ranges::all_of(others, [&](JsNodeKind kind) {
            // Each kind is sought from the leader and not from the node before, which is why their
            // order does not matter.
            last = js_find_kind(profile, kind, first->start);
            return last && last->start - first->start <= distance;
        });
        if (complete) return last;
    }
    return nullptr;
}

const JsNode* js_find_tree_pattern(const ScriptProfile& profile, i32 window, i32 start, i32 budget,
                                   JsMatchMode mode, TreePattern pattern) {
    for (const JsNode* root : js_find_kind_in_range(profile, pattern.begin()->kind, start)) {
        const JsNode* matched = js_match_node(*root, pattern, mode, budget);
        // A match beyond the window does not end the search; the next root is tried.
        if (matched && matched->start - root->start <= window) return matched;
    }
    return nullptr;
}

}  // namespace zq
