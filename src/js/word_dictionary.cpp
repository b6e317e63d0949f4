#include "js/word_dictionary.h"

namespace zq {
namespace {

// A power of two. Four slots to a word end most misses at the first probe.
constexpr u32 SLOT_COUNT = 8192;
static_assert(SLOT_COUNT >= 4 * WORD_COUNT);

constexpr u32 FNV_OFFSET = 0x811c9dc5;
constexpr u32 FNV_PRIME = 0x01000193;

}  // namespace

// Open addressing over the scrambled words themselves, so that no plain copy is kept.
struct WordDictionary {
    u16 slots[SLOT_COUNT];  // word ids; 0 is free
};
static_assert(sizeof(WordDictionary) == JS_DICTIONARY_SIZE);

namespace {

// The slot that holds the word with this text, or the free one where it would go.
u32 find_slot(const WordDictionary& dictionary, TextSpan text) {
    u32 hash = FNV_OFFSET;
    for (const u8 byte : text) hash = (hash ^ byte) * FNV_PRIME;

    for (u32 slot = hash % SLOT_COUNT;; slot = (slot + 1) % SLOT_COUNT) {
        const WordId word{dictionary.slots[slot]};
        if (word == NO_WORD) return slot;
        if (kw_get_word_length(word) == text.len && kw_starts_with_word(text, word)) return slot;
    }
}

}  // namespace

Status js_create_dictionary(WordDictionary** out, HostPool pool, const HostContext& host) {
    auto* dictionary = pool_new<WordDictionary>(pool, host);
    if (!dictionary) return RES_OUT_OF_MEMORY;

    for (u16 id = 1; id <= WORD_COUNT; ++id) {
        if (!kw_has_text(WordId{id})) continue;
        char plain[WORD_LENGTH_MAX + 1];
        const i32 length = kw_copy_word(WordId{id}, plain, sizeof plain);
        dictionary->slots[find_slot(*dictionary, {reinterpret_cast<const u8*>(plain), length})] = id;
    }
    *out = dictionary;
    return RES_OK;
}

WordId js_lookup_word(const WordDictionary& dictionary, TextSpan text) {
    if (text.len < WORD_LENGTH_MIN || text.len > WORD_LENGTH_MAX) return NO_WORD;
    return WordId{dictionary.slots[find_slot(dictionary, text)]};
}

}  // namespace zq
