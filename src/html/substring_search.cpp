#include "html/substring_search.h"

namespace zq {
namespace {

constexpr i32 ROOT = 0;

// Stands for a prefix of one or more needles. States are numbered by length, and a state's children are
// neighbours.
struct State {
    i32 first_child;
    i32 fallback;  // the state of its longest proper suffix
    u16 child_count;
    bool occurs;
};

// How far one needle has been entered.
struct Cursor {
    TextSpan needle;
    bool* found;
    i32 state;
};

// A trie of the needles with suffix links.
class Automaton {
public:
    Automaton(i32 capacity, const HostContext& host) : states_(capacity, host), labels_(capacity, host) {}

    explicit operator bool() const { return states_ && labels_; }

    // The needles must be sorted. Each cursor ends at the state of its whole needle, but not in its place.
    void build(std::span<Cursor> cursors) {
        for (i32 depth = 0; !cursors.empty(); ++depth) {
            size_t unfinished = 0;
            for (Cursor& cursor : cursors) {
                cursor.state = add_child(cursor.state, cursor.needle[depth]);
                if (depth + 1 < cursor.needle.len) std::swap(cursors[unfinished++], cursor);
            }
            cursors = cursors.first(unfinished);
        }
    }

    void search(TextSpan text) {
        i32 state = ROOT;
        for (const u8 byte : text) {
            state = step(state, byte);
            states_[state].occurs = true;
        }
    }

    // Where a prefix occurs, so do its suffixes.
    void finish_searches() {
        for (i32 state = count_ - 1; state > ROOT; --state) {
            if (states_[state].occurs) states_[states_[state].fallback].occurs = true;
        }
    }

    bool occurs(i32 state) const { return states_[state].occurs; }

private:
    // Since the needles are sorted, a child that exists already is the newest state.
    i32 add_child(i32 parent_index, u8 byte) {
        State& parent = states_[parent_index];
        if (parent.child_count > 0 && labels_[count_ - 1] == byte) return count_ - 1;
        states_[count_].fallback = parent_index == ROOT ? ROOT : step(parent.fallback, byte);
        labels_[count_] = byte;
        if (parent.child_count++ == 0) parent.first_child = count_;
        return count_++;
    }

    i32 step(i32 from, u8 byte) const {
        for (;; from = states_[from].fallback) {
            const State& state = states_[from];
            if (const void* label = std::memchr(&labels_[state.first_child], byte, state.child_count))
                return static_cast<i32>(static_cast<const u8*>(label) - labels_.data());
            if (from == ROOT) return ROOT;
        }
    }

    HostArray<State> states_;
    HostArray<u8> labels_;  // the last byte of each state's prefix
    i32 count_ = 1;
};

bool sorts_before(const Cursor& left, const Cursor& right) {
    return std::ranges::lexicographical_compare(left.needle, right.needle);
}

Status search_texts(std::span<const SubstringQuery> queries, std::span<const TextSpan> texts, bool proper,
                    const HostContext& host) {
    if (queries.empty()) return RES_OK;
    const HostArray<Cursor> cursors(static_cast<i32>(queries.size()), host);
    i32 capacity = 1;
    for (const SubstringQuery& query : queries) capacity += query.needle.len;
    Automaton automaton(capacity, host);
    if (!cursors || !automaton) return RES_OUT_OF_MEMORY;

    std::ranges::transform(queries, cursors.begin(), [](const SubstringQuery& query) {
        return Cursor{query.needle, query.found, ROOT};
    });
    std::sort(cursors.begin(), cursors.end(), sorts_before);
    automaton.build({cursors.begin(), cursors.end()});

    for (const TextSpan text : texts) {
        if (!proper) {
            automaton.search(text);
            continue;
        }
        // A shorter needle leaves out the text's first byte or its last.
        automaton.search(text.from(1));
        automaton.search(text.first(text.len - 1));
    }
    automaton.finish_searches();
    for (const Cursor& cursor : cursors) *cursor.found = automaton.occurs(cursor.state);
    return RES_OK;
}

}  // namespace

Status find_substrings(std::span<const SubstringQuery> queries, std::span<const TextSpan> texts,
                       const HostContext& host) {
    return search_texts(queries, texts, false, host);
}

Status find_proper_substrings(std::span<const SubstringQuery> queries, std::span<const TextSpan> texts,
                              const HostContext& host) {
    return search_texts(queries, texts, true, host);
}

}  // namespace zq
