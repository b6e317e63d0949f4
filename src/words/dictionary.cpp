/*
 * Turns the word and term lists into two scrambled tables while compiling, and looks entries up by
 * id at run time. The lists are first checked for numbering, lengths and duplicates, since the
 * table layout and the callers' buffers rely on these. Lookups return scrambled bytes, which mean
 * something only together with the key of their own table. Copying and comparing undo the
 * scrambling byte by byte, so a comparison needs no plain copy.
 */
#include "words/dictionary.h"

#include <array>

namespace zq {
namespace {

constexpr u8 WORD_KEY = 0xA7;
constexpr u8 TERM_KEY = 0xD3;

// Its own inverse.
constexpr u8 scramble(u8 byte, i32 index, u8 key) {
    // The index counts from the start of the entry, so an entry can be read without its
    // neighbours. With the key 0xA7, "aa" is stored as 0xC6 0xC7.
    return static_cast<u8>(byte ^ index ^ key);
}

// The plain lists exist at compile time only.
struct PlainEntry {
    i32 id;
    const char* text;
    // Without the terminating zero.
    i32 length;
};

consteval auto plain_words() {
#define WORD(id, name, text) {id, text, sizeof(text) - 1},
    return std::to_array<PlainEntry>({
#include "words/words.def"
    });
#undef WORD
}

consteval auto plain_terms() {
#define TERM(id, name, text) {id, text, sizeof(text) - 1},
    return std::to_array<PlainEntry>({
#include "words/terms.def"
    });
#undef TERM
}

// Ids must run 1, 2, 3 and so on up to `count`. StoredTable takes an entry's start from the end of
// the id before it, so a gap or a swap would give wrong bounds. The comparison with `count` has to
// stay behind all_of, which does the counting.
consteval bool is_numbered_in_order(std::span<const PlainEntry> entries, i32 count) {
    i32 id = 0;
    return std::ranges::all_of(entries, [&id](const PlainEntry& entry) { return entry.id == ++id; }) &&
           id == count;
}

// An empty text stands for one that is not known yet.
consteval bool has_lengths(std::span<const PlainEntry> entries, i32 shortest, i32 longest) {
    return std::ranges::all_of(entries, [=](const PlainEntry& entry) {
        return entry.length == 0 || (entry.length >= shortest && entry.length <= longest);
    });
}

// An open hash table, since comparing all pairs is more than a compiler will evaluate.
consteval bool is_distinct(std::span<const PlainEntry> entries) {
    constexpr u32 SLOTS = 8191;
    // A null marks a free slot. There must be more slots than entries with a text, or the probing
    // below would find no end.
    const char* seen[SLOTS] = {};
    for (const PlainEntry& entry : entries) {
        // Several entries may lack a text, and they are not duplicates of each other.
        if (entry.length == 0) continue;
        u32 slot = 0;
        for (i32 i = 0; i < entry.length; ++i) slot = (slot * 131 + static_cast<u8>(entry.text[i])) % SLOTS;
        for (; seen[slot]; slot = (slot + 1) % SLOTS) {
            if (std::string_view(seen[slot]) == entry.text) return false;
        }
        seen[slot] = entry.text;
    }
    return true;
}

static_assert(is_numbered_in_order(plain_words(), WORD_COUNT) &&
              is_numbered_in_order(plain_terms(), TERM_COUNT));
static_assert(has_lengths(plain_words(), WORD_LENGTH_MIN, WORD_LENGTH_MAX),
              "a word is too short or too long");
static_assert(has_lengths(plain_terms(), TERM_LENGTH_MIN, TERM_LENGTH_MAX),
              "a term is too short or too long");
static_assert(is_distinct(plain_words()), "two words have the same text");
static_assert(is_distinct(plain_terms()), "two terms have the same text");

consteval size_t total_length(std::span<const PlainEntry> entries) {
    size_t total = 0;
    for (const PlainEntry& entry : entries) total += entry.length;
    return total;
}

template <i32 COUNT, size_t SIZE>
struct StoredTable {
    // Entry `id` lies between ends[id - 1] and ends[id], and ends[0] stays 0. Lengths of 3, 0 and
    // 5 give the ends 0, 3, 3, 8, so entry 2 is empty and entry 3 is the five bytes from offset 3.
    i32 ends[COUNT + 1] = {};
    u8 bytes[SIZE] = {};

    consteval StoredTable(std::span<const PlainEntry> entries, u8 key) {
        i32 end = 0;
        for (const PlainEntry& entry : entries) {
            for (i32 i = 0; i < entry.length; ++i)
                bytes[end++] = scramble(static_cast<u8>(entry.text[i]), i, key);
            ends[entry.id] = end;
        }
    }

    TextSpan get(i32 id) const {
        // The id types are bare integers, so a caller can pass a number outside the list.
        if (id < 1 || id > COUNT) return {};
        return {bytes + ends[id - 1], ends[id] - ends[id - 1]};
    }
};

constexpr StoredTable<WORD_COUNT, total_length(plain_words())> WORD_STRINGS{plain_words(), WORD_KEY};
constexpr StoredTable<TERM_COUNT, total_length(plain_terms())> TERM_STRINGS{plain_terms(), TERM_KEY};

// A header and no rules: the magic, and at offset 24 the version as four 16-bit numbers.
constexpr std::array<u8, 3687> BUILTIN_RULE_BLOB = [] {
    std::array<u8, 3687> blob{'G', 'W', 'F', 'C'};
    // Each number has its low byte first, which makes this 8, 3, 4, 46. The bytes not set here
    // stay zero.
    std::ranges::copy(std::array<u8, 8>{8, 0, 3, 0, 4, 0, 46, 0}, blob.begin() + 24);
    return blob;
}();

// A `size` below 1 writes nothing, not even the zero. Six stored bytes copied into a buffer of 4
// give three characters and the zero, and 3 is returned.
i32 copy_plain(TextSpan stored, u8 key, char* buffer, i32 size) {
    if (size < 1) return 0;
    const i32 length = std::min(stored.len, size - 1);
    for (i32 i = 0; i < length; ++i) buffer[i] = static_cast<char>(scramble(stored[i], i, key));
    buffer[length] = 0;
    return length;
}

bool starts_with_stored(TextSpan text, TextSpan stored, u8 key) {
    // An empty entry would compare as equal to any text, so it is refused first. The length test
    // must come before the comparison, which reads stored.len bytes of the text unchecked.
    return !stored.empty() && text.len >= stored.len && kw_compare_stored(text.ptr, stored, key) == 0;
}

}  // namespace

TextSpan kw_get_stored_word(WordId word) {
    return WORD_STRINGS.get(static_cast<i32>(word));
}

TextSpan kw_get_stored_string(TermId term) {
    return TERM_STRINGS.get(static_cast<i32>(term));
}

u8 kw_get_string_key(StringTable table) {
    return table == STRTAB_WORDS ? WORD_KEY : TERM_KEY;
}

i32 kw_get_word_length(WordId word) {
    return kw_get_stored_word(word).len;
}

i32 kw_get_string_length(TermId term) {
    return kw_get_stored_string(term).len;
}

bool kw_has_text(WordId word) {
    return kw_get_word_length(word) > 0;
}

bool kw_has_text(TermId term) {
    return kw_get_string_length(term) > 0;
}

// For the whole word, `size` must be its length plus one; a smaller buffer gets a shortened text
// without an error.
i32 kw_copy_word(WordId word, char* buffer, i32 size) {
    return copy_plain(kw_get_stored_word(word), kw_get_string_key(STRTAB_WORDS), buffer, size);
}

i32 kw_copy_string(TermId term, char* buffer, i32 size) {
    return copy_plain(kw_get_stored_string(term), kw_get_string_key(STRTAB_TERMS), buffer, size);
}

// The caller must make sure that `text` has stored.len bytes. The result tells equal from
// different and gives no sort order.
i32 kw_compare_stored(const u8* text, TextSpan stored, u8 key) {
    for (i32 i = stored.len - 1; i >= 0; --i) {
        if (text[i] != scramble(stored[i], i, key)) return -1;
    }
    return 0;
}

bool kw_starts_with_word(TextSpan text, WordId word) {
    return starts_with_stored(text, kw_get_stored_word(word), kw_get_string_key(STRTAB_WORDS));
}

bool kw_starts_with_string(TextSpan text, TermId term) {
    return starts_with_stored(text, kw_get_stored_string(term), kw_get_string_key(STRTAB_TERMS));
}

TextSpan kw_get_builtin_rule_blob() {
    // A view of static data, which the caller must not free.
    return {BUILTIN_RULE_BLOB.data(), BUILTIN_RULE_BLOB.size()};
}

}  // namespace zq
