#include "words/keyword_trie.h"

#include "core/byte_scan.h"

namespace zq {
namespace {

using Leaf = KeywordTrie::Leaf;
using Node = KeywordTrie::Node;

constexpr i32 PREFIX_LENGTH = 3;
constexpr i32 HEAD_LENGTH = sizeof(Leaf::head);
static_assert(PREFIX_LENGTH <= WORD_LENGTH_MIN);

// The text is scanned block by block, so that a block's candidates fit the stack and its offsets 16 bits.
constexpr i32 BLOCK_LENGTH = 2048;

// Of the four bytes at an offset, the first three.
u32 prefix_of(u32 bytes) {
    return bytes & 0xFFFFFF;
}

// The factor's low zero byte shifts the fourth byte out, so it need not be masked first.
u32 hash_prefix(u32 bytes) {
    return (bytes * 0x9E377900u) >> (32 - KeywordTrie::HASH_BITS);
}

u32 passes_filter(const KeywordTrie& trie, const u8* bytes) {
    return (trie.filter[hash_prefix(load_block<u32>(bytes))] >> (bytes[PREFIX_LENGTH] % 32)) & 1;
}

// The slot of the prefix's node, or the free slot where it belongs.
u32 find_slot(const KeywordTrie& trie, u32 prefix) {
    u32 slot = hash_prefix(prefix);
    while (trie.nodes[slot].prefix != prefix && trie.nodes[slot].leaf_count != 0)
        slot = (slot + 1) % KeywordTrie::SLOT_COUNT;
    return slot;
}

u32 word_prefix(TextSpan word) {
    return word[0] | word[1] << 8 | word[2] << 16;
}

Leaf make_leaf(WordId word, TextSpan text) {
    Leaf leaf{{}, {}, text.ptr, static_cast<u16>(text.len), static_cast<u16>(word)};
    const i32 length = std::min(text.len, HEAD_LENGTH);
    std::memcpy(leaf.head, text.ptr, length);
    std::memset(leaf.mask, 0xFF, length);
    return leaf;
}

void add_words(KeywordTrie& trie, const KeywordTable& table, WordList words) {
    for (const WordId word : words) {
        if (!kw_has_text(word)) continue;
        const TextSpan text = kw_get_word_text(table, word);
        const u32 prefix = word_prefix(text);
        trie.filter[hash_prefix(prefix)] |= text.len > PREFIX_LENGTH ? 1u << (text[PREFIX_LENGTH] % 32) : ~0u;
        Node& node = trie.nodes[find_slot(trie, prefix)];
        node.prefix = prefix;
        ++node.leaf_count;
    }
    // Each node starts at the end of its run and fills it backwards.
    u16 end = 0;
    for (Node& node : trie.nodes) {
        end += node.leaf_count;
        node.first_leaf = end;
    }
    for (const WordId word : words) {
        if (!kw_has_text(word)) continue;
        const TextSpan text = kw_get_word_text(table, word);
        Node& node = trie.nodes[find_slot(trie, word_prefix(text))];
        trie.leaves[--node.first_leaf] = make_leaf(word, text);
    }
}

struct Match {
    u16 offset;  // in its block
    u16 word;    // or END_OF_BLOCK
};

constexpr u16 END_OF_BLOCK = 0;

// The matches in text order. Those of a small text never leave the stack.
class MatchLog {
public:
    explicit MatchLog(const HostContext& host) : host_(host) {}
    MatchLog(const MatchLog&) = delete;
    MatchLog& operator=(const MatchLog&) = delete;
    ~MatchLog() { host_free(allocated_, host_); }

    // Room for up to WORD_COUNT more matches, or null. They count once committed.
    Match* reserve(i32 count) { return capacity_ - size_ >= count || grow() ? matches_ + size_ : nullptr; }
    void commit(const Match* end) { size_ = static_cast<i32>(end - matches_); }

    std::span<const Match> matches() const { return {matches_, static_cast<size_t>(size_)}; }

private:
    static constexpr i32 LOCAL_CAPACITY = 8192;
    static_assert(LOCAL_CAPACITY >= WORD_COUNT);

    bool grow() {
        if (capacity_ > INT32_MAX / 2 / static_cast<i32>(sizeof(Match))) return false;
        auto* larger = static_cast<Match*>(host_alloc(2 * sizeof(Match) * capacity_, host_));
        if (!larger) return false;
        std::copy_n(matches_, size_, larger);
        host_free(allocated_, host_);
        matches_ = allocated_ = larger;
        capacity_ *= 2;
        return true;
    }

    const HostContext& host_;
    Match local_[LOCAL_CAPACITY];
    Match* allocated_ = nullptr;
    Match* matches_ = local_;
    i32 size_ = 0;
    i32 capacity_ = LOCAL_CAPACITY;
};

// Logs the words that `rest` begins with. `head` is its first HEAD_LENGTH bytes, padded if need be.
// Whether a leaf matches cannot be predicted, so it decides an addition instead of a branch.
inline bool log_words_at(TextSpan rest, const u8* head, u16 offset, const KeywordTrie& trie, MatchLog& log) {
    const auto low = load_block<u64>(head);
    const auto high = load_block<u64>(head + sizeof low);
    const Node node = trie.nodes[find_slot(trie, prefix_of(static_cast<u32>(low)))];
    Match* next = log.reserve(node.leaf_count);
    if (!next) return false;
    const i32 compared = std::min(rest.len, HEAD_LENGTH);
    for (const Leaf& leaf : std::span(trie.leaves + node.first_leaf, node.leaf_count)) {
        const u32 same_head =
            (((low ^ leaf.head[0]) & leaf.mask[0]) | ((high ^ leaf.head[1]) & leaf.mask[1])) == 0;
        *next = {offset, leaf.word};
        const bool is_undecided = static_cast<i32>(same_head * leaf.length) > compared;
        next += is_undecided ? rest.starts_with({leaf.text, leaf.length}) : same_head;
    }
    log.commit(next);
    return true;
}

// Logs the words that start in the first BLOCK_LENGTH bytes of `text`.
bool scan_block(TextSpan text, const KeywordTrie& trie, MatchLog& log) {
    // Up to here a whole head can be read from the text itself.
    const i32 direct_end = std::clamp(text.len - HEAD_LENGTH + 1, 0, BLOCK_LENGTH);
    u16 candidates[BLOCK_LENGTH];
    size_t count = 0;
#pragma GCC unroll 4
    for (i32 offset = 0; offset < direct_end; ++offset) {
        candidates[count] = static_cast<u16>(offset);
        count += passes_filter(trie, text.ptr + offset);
    }
    for (const u16 offset : std::span(candidates, count)) {
        const TextSpan rest{text.ptr + offset, text.len - offset};
        if (!log_words_at(rest, rest.ptr, offset, trie, log)) return false;
    }

    const i32 end = std::min(text.len - PREFIX_LENGTH + 1, BLOCK_LENGTH);
    if (direct_end < end) {
        u8 padded[2 * HEAD_LENGTH] = {};
        std::copy(text.begin() + direct_end, text.end(), padded);
        for (i32 offset = direct_end; offset < end; ++offset) {
            const u8* head = padded + (offset - direct_end);
            if (!passes_filter(trie, head)) continue;
            if (!log_words_at(text.from(offset), head, static_cast<u16>(offset), trie, log)) return false;
        }
    }

    Match* marker = log.reserve(1);
    if (!marker) return false;
    *marker = {0, END_OF_BLOCK};
    log.commit(marker + 1);
    return true;
}

// Gives each word that occurs an empty run with room for its positions, without visiting the other words.
void lay_out_runs(std::span<const Match> matches, KeywordOccurrences& found) {
    u16 words[WORD_COUNT];
    for (const Match match : matches) {
        if (match.word != END_OF_BLOCK && found.runs[match.word].count++ == 0)
            words[found.distinct++] = match.word;
    }
    i32 first = 0;
    for (const u16 word : std::span(words, found.distinct)) {
        found.runs[word].first = first;
        first += std::exchange(found.runs[word].count, 0);
    }
}

void fill_runs(std::span<const Match> matches, KeywordOccurrences& found) {
    i32 block = 0;
    for (const Match match : matches) {
        if (match.word == END_OF_BLOCK) {
            ++block;
            continue;
        }
        KeywordOccurrences::Run& run = found.runs[match.word];
        found.positions[run.first + run.count++] = block * BLOCK_LENGTH + match.offset;
    }
}

}  // namespace

Status kw_create_trie(KeywordTrie** out, const KeywordTable& table, WordList words, const HostContext& host) {
    // A word without a text gets no leaf, so that no text can match it.
    const auto leaf_count =
        static_cast<size_t>(std::ranges::count_if(words, [](WordId word) { return kw_has_text(word); }));
    auto* trie = host_new<KeywordTrie>(host);
    if (trie) trie->leaves = host_new<Leaf>(host, leaf_count);
    if (!trie || !trie->leaves) {
        kw_destroy_trie(trie, host);
        return RES_OUT_OF_MEMORY;
    }
    add_words(*trie, table, words);
    *out = trie;
    return RES_OK;
}

void kw_destroy_trie(KeywordTrie* trie, const HostContext& host) {
    if (!trie) return;
    host_free(trie->leaves, host);
    host_free(trie, host);
}

Status kw_scan_trie(TextSpan text, const KeywordTrie& trie, KeywordOccurrences& out,
                    const HostContext& host) {
    MatchLog log(host);
    i32 blocks = 0;
    for (TextSpan rest = text; !rest.empty(); rest = rest.from(BLOCK_LENGTH), ++blocks) {
        if (!scan_block(rest, trie, log)) return RES_OUT_OF_MEMORY;
    }

    KeywordOccurrences found{};
    found.total = static_cast<i32>(log.matches().size()) - blocks;
    if (found.total > 0) {
        found.runs = host_new<KeywordOccurrences::Run>(host, WORD_COUNT + 1);
        found.positions = static_cast<i32*>(host_alloc(sizeof(i32) * found.total, host));
        if (!found.runs || !found.positions) {
            kw_clear_occurrences(found, host);
            return RES_OUT_OF_MEMORY;
        }
        lay_out_runs(log.matches(), found);
        fill_runs(log.matches(), found);
    }
    out = found;
    return RES_OK;
}

void kw_clear_occurrences(KeywordOccurrences& occurrences, const HostContext& host) {
    host_free(occurrences.runs, host);
    host_free(occurrences.positions, host);
    occurrences = {};
}

}  // namespace zq
