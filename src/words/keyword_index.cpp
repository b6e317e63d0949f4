#include <algorithm>
#include <array>
#include <cstring>

#include "core/byte_scan.h"
#include "core/char_class.h"
#include "core/text_search.h"
#include "words/keyword_subsets.h"
#include "words/keyword_trie.h"
#include "words/keywords.h"

namespace zq {
namespace {

constexpr size_t SLOT_COUNT = 3;

constexpr std::array<WordId, WORD_COUNT> ALL_WORDS = [] {
    std::array<WordId, WORD_COUNT> words{};
    for (i32 id = 1; id <= WORD_COUNT; ++id) words[id - 1] = WordId{id};
    return words;
}();

constexpr WordList SLOT_WORDS[SLOT_COUNT] = {ALL_WORDS, TYPING_WORDS, WINSCRIPT_WORDS};

// Which words each slot indexes, by word id.
constexpr auto SLOT_MEMBERS = [] {
    std::array<std::array<bool, WORD_COUNT + 1>, SLOT_COUNT> members{};
    for (size_t slot = 0; slot < SLOT_COUNT; ++slot) {
        for (const WordId word : SLOT_WORDS[slot]) members[slot][static_cast<size_t>(word)] = true;
    }
    return members;
}();

// The keywords of JavaScript behind which a line break ends no statement, since what they begin goes on. No
// word of code that the dictionary holds has a blank beside `in` or `instanceof`.
constexpr WordId GOING_ON_KEYWORDS[] = {w::var_blank, w::new_blank, w::function_blank, w::typeof_, w::else_};
constexpr size_t GOING_ON_COUNT = std::size(GOING_ON_KEYWORDS);

// The going-on keywords, without a blank, that words of a slot spell with a blank behind them: only behind
// those can a line feed be a word's blank, so that no other line feed, as VBScript's behind "else", is read
// as one.
struct GoingOnKeywords {
    std::array<TextSpan, GOING_ON_COUNT> texts;
    i32 count;
    i32 length_max;
    // The bytes that they end in, the first repeated where they are fewer, so that each is looked for in
    // every place at once.
    std::array<u8, GOING_ON_COUNT> ends;
};

}  // namespace

struct KeywordTable {
    char* texts;  // all words, each with a terminating zero
    std::array<TextSpan, WORD_COUNT + 1> entries;
    std::array<KeywordTrie*, SLOT_COUNT> tries;
    std::array<GoingOnKeywords, SLOT_COUNT> going_on;
};

struct KeywordIndex {
    const KeywordTable* table;
    std::array<KeywordOccurrences, SLOT_COUNT> slots;
};

namespace {

Status unscramble_words(KeywordTable& table, const HostContext& host) {
    size_t size = 0;
    for (const WordId word : ALL_WORDS) size += kw_get_word_length(word) + 1;
    table.texts = static_cast<char*>(host_alloc(size, host));
    if (!table.texts) return RES_OUT_OF_MEMORY;

    char* next = table.texts;
    for (const WordId word : ALL_WORDS) {
        const i32 length = kw_copy_word(word, next, kw_get_word_length(word) + 1);
        if (length > 0)
            table.entries[static_cast<size_t>(word)] = {reinterpret_cast<const u8*>(next), length};
        next += length + 1;
    }
    return RES_OK;
}

// Whether the name at `at` stands whole on its left. One behind a '.' is a property's.
bool starts_name(TextSpan text, i32 at) {
    return at == 0 || (!is_script_name_byte(text[at - 1]) && text[at - 1] != '.');
}

bool spells_with_blank(TextSpan word, TextSpan keyword) {
    for (i32 at = 0; at + keyword.len < word.len; ++at) {
        if (word.from(at).starts_with(keyword) && word[at + keyword.len] == ' ' && starts_name(word, at))
            return true;
    }
    return false;
}

void find_going_on_keywords(KeywordTable& table) {
    for (size_t slot = 0; slot < SLOT_COUNT; ++slot) {
        GoingOnKeywords& found = table.going_on[slot];
        for (const WordId keyword : GOING_ON_KEYWORDS) {
            TextSpan text = table.entries[static_cast<size_t>(keyword)];
            if (text.ends_with(" ")) text = text.first(text.len - 1);
            const bool is_spelt = std::ranges::any_of(SLOT_WORDS[slot], [&](WordId word) {
                return spells_with_blank(table.entries[static_cast<size_t>(word)], text);
            });
            if (!is_spelt) continue;
            found.ends[found.count] = text[text.len - 1];
            found.texts[found.count++] = text;
            found.length_max = std::max(found.length_max, text.len);
        }
        for (i32 keyword = found.count; keyword > 0 && keyword < static_cast<i32>(GOING_ON_COUNT); ++keyword)
            found.ends[keyword] = found.ends[0];
    }
}

// The first line feed from `from` on that the last byte of one of the keywords stands in front of, or
// text.len. Few line feeds do, and the pairs are looked for many at a time.
i32 find_feed_behind_keyword_end(const GoingOnKeywords& keywords, TextSpan text, i32 from) {
    i32 at = std::max(from - 1, 0);  // where a pair begins
#if defined(__SSE2__)
    __m128i ends[GOING_ON_COUNT];
    for (size_t keyword = 0; keyword < GOING_ON_COUNT; ++keyword)
        ends[keyword] = _mm_set1_epi8(static_cast<char>(keywords.ends[keyword]));
    for (; at < text.len - WIDE_STEP; at += WIDE_STEP) {
        const __m128i block = load_wide(text.ptr + at);
        __m128i marks = _mm_setzero_si128();
        for (const __m128i end : ends) marks |= _mm_cmpeq_epi8(block, end);
        marks &= mark_wide(load_wide(text.ptr + at + 1), '\n');
        if (const i32 found = first_mark(marks); found < WIDE_STEP) return at + found + 1;
    }
#endif
    const auto is_end = [&keywords](u8 byte) {
        return std::ranges::find(keywords.ends, byte) != keywords.ends.end();
    };
    for (; at < text.len - 1; ++at) {
        if (text[at + 1] == '\n' && is_end(text[at])) return at + 1;
    }
    return text.len;
}

// Whether one of the keywords stands whole right in front of `at`.
bool follows_keyword(const GoingOnKeywords& keywords, TextSpan text, i32 at) {
    i32 start = at;
    while (start > 0 && is_script_name_byte(text[start - 1]) && at - start <= keywords.length_max) --start;
    const auto is_name = [name = text.sub(start, at - start)](TextSpan keyword) { return keyword == name; };
    return starts_name(text, start) &&
           std::ranges::any_of(std::span(keywords.texts).first(static_cast<size_t>(keywords.count)), is_name);
}

// The first line feed from `from` on that one of the keywords stands in front of, or text.len.
i32 find_going_on_feed(const GoingOnKeywords& keywords, TextSpan text, i32 from) {
    if (keywords.count == 0) return text.len;
    for (i32 at = from; (at = find_feed_behind_keyword_end(keywords, text, at)) < text.len; ++at) {
        if (follows_keyword(keywords, text, at)) return at;
    }
    return text.len;
}

bool is_slot(KeywordSlot slot) {
    return static_cast<u32>(slot) < SLOT_COUNT;
}

}  // namespace

Status kw_create_table(KeywordTable** out, const HostContext& host) {
    auto* table = host_new<KeywordTable>(host);
    if (!table) return RES_OUT_OF_MEMORY;
    ScopeExit undo([&] { kw_destroy_table(table, host); });
    ZQ_TRY(unscramble_words(*table, host));
    find_going_on_keywords(*table);
    for (size_t slot = 0; slot < SLOT_COUNT; ++slot)
        ZQ_TRY(kw_create_trie(&table->tries[slot], *table, SLOT_WORDS[slot], host));
    undo.dismiss();
    *out = table;
    return RES_OK;
}

void kw_destroy_table(KeywordTable* table, const HostContext& host) {
    if (!table) return;
    for (KeywordTrie* trie : table->tries) kw_destroy_trie(trie, host);
    host_free(table->texts, host);
    host_free(table, host);
}

TextSpan kw_get_word_text(const KeywordTable& table, WordId word) {
    return kw_is_word(word) ? table.entries[static_cast<size_t>(word)] : TextSpan{};
}

const u8* kw_find_word_text(const KeywordTable& table, TextSpan hay, WordId word) {
    if (!kw_has_text(word)) return nullptr;
    return text_find(hay, kw_get_word_text(table, word));
}

bool kw_find_word_span(const KeywordTable& table, TextSpan hay, TextSpan* out, WordId word) {
    const u8* hit = kw_find_word_text(table, hay, word);
    if (hit && out) *out = hay.from(hay.offset_of(hit));
    return hit != nullptr;
}

Status kw_create_index(KeywordIndex** out, const KeywordTable& table, const HostContext& host) {
    auto* index = host_new<KeywordIndex>(host);
    if (!index) return RES_OUT_OF_MEMORY;
    index->table = &table;
    *out = index;
    return RES_OK;
}

void kw_destroy_index(KeywordIndex* index, const HostContext& host) {
    if (!index) return;
    for (KeywordOccurrences& occurrences : index->slots) kw_clear_occurrences(occurrences, host);
    host_free(index, host);
}

void kw_clear_slot(KeywordIndex& index, KeywordSlot slot, const HostContext& host) {
    if (is_slot(slot)) kw_clear_occurrences(index.slots[slot], host);
}

const KeywordTable& kw_get_table(const KeywordIndex& index) {
    return *index.table;
}

Status kw_build_index(KeywordIndex& index, KeywordSlot slot, TextSpan text, const HostContext& host,
                      LineFeeds feeds) {
    if (text.empty() || !is_slot(slot)) return RES_BAD_ARGUMENT;
    kw_clear_occurrences(index.slots[slot], host);
    const KeywordTrie& trie = *index.table->tries[slot];
    const GoingOnKeywords& keywords = index.table->going_on[slot];
    // A text is typed by the words of every language that it may be in, and only JavaScript spells a word
    // of the typing slot with a going-on keyword.
    const bool reads_javascript = feeds == LineFeeds::JAVASCRIPT || slot == KW_SLOT_TYPING;
    const bool has_cr = std::memchr(text.ptr, '\r', static_cast<size_t>(text.len));
    const i32 first_feed = reads_javascript ? find_going_on_feed(keywords, text, 0) : text.len;
    if (!has_cr && first_feed == text.len) return kw_scan_trie(text, trie, index.slots[slot], host);

    // The words spelt with a blank are found across the breaks that a script reads as one, in a copy with
    // the same offsets, so that the rules that read lines still find them. A prepared text keeps a CR only
    // for U+2028 and U+2029, which part tokens as a blank does.
    HostArray<u8> copy(text.len, host);
    if (!copy) return RES_OUT_OF_MEMORY;
    std::ranges::transform(text, copy.data(), [](u8 byte) { return byte == '\r' ? u8{' '} : byte; });
    for (i32 at = first_feed; at < text.len; at = find_going_on_feed(keywords, text, at + 1)) copy[at] = ' ';
    return kw_scan_trie({copy.data(), text.len}, trie, index.slots[slot], host);
}

bool kw_slot_has_word(KeywordSlot slot, WordId word) {
    return is_slot(slot) && kw_is_word(word) && SLOT_MEMBERS[slot][static_cast<size_t>(word)];
}

std::span<const i32> kw_get_positions(const KeywordIndex& index, KeywordSlot slot, WordId word) {
    if (!is_slot(slot) || !kw_is_word(word) || !index.slots[slot].runs) return {};
    const KeywordOccurrences& occurrences = index.slots[slot];
    const KeywordOccurrences::Run run = occurrences.runs[static_cast<size_t>(word)];
    return {occurrences.positions + run.first, static_cast<size_t>(run.count)};
}

i32 kw_count_distinct(const KeywordIndex& index, KeywordSlot slot) {
    return is_slot(slot) ? index.slots[slot].distinct : 0;
}

i32 kw_count_total(const KeywordIndex& index, KeywordSlot slot) {
    return is_slot(slot) ? index.slots[slot].total : 0;
}

}  // namespace zq
