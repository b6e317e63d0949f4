// Where the dictionary's words occur in a text: the table of plain words and their tries, an instance's
// index, and the searches of it on which the word view (word_view.h) and the host's rule functions are built.
// Rules, the prefilter and the exclusions ask through the view.
//
// A position is the offset of an occurrence's first byte. A slot that was never built holds no word.
#pragma once

#include "core/host.h"
#include "words/dictionary.h"

namespace zq {

// The plain words and their tries. One per engine, read-only once made.
struct KeywordTable;
// The occurrences in up to three texts, a slot for each. One per instance.
struct KeywordIndex;

// What a slot of the index holds: the occurrences of the words of one trie in one text. All zero when there
// is none.
struct KeywordOccurrences {
    struct Run {
        i32 first;
        i32 count;
    };

    Run* runs;       // by word id, where that word's positions are
    i32* positions;  // word after word, ascending for each
    i32 distinct;
    i32 total;
};

// Gives the memory back and leaves no occurrence.
void kw_clear_occurrences(KeywordOccurrences& occurrences, const HostContext& host);

enum KeywordSlot : i32 { KW_SLOT_ALL, KW_SLOT_TYPING, KW_SLOT_WINSCRIPT };

// The side of a word on which no letter may stand.
constexpr u8 WB_LEFT = 1;
constexpr u8 WB_RIGHT = 2;

// The destroy functions accept null.
Status kw_create_table(KeywordTable** out, const HostContext& host);
void kw_destroy_table(KeywordTable* table, const HostContext& host);
Status kw_create_index(KeywordIndex** out, const KeywordTable& table, const HostContext& host);
void kw_destroy_index(KeywordIndex* index, const HostContext& host);

const KeywordTable& kw_get_table(const KeywordIndex& index);
TextSpan kw_get_word_text(const KeywordTable& table, WordId word);

// The first occurrence of a word in any text, or null.
const u8* kw_find_word_text(const KeywordTable& table, TextSpan hay, WordId word);
// On a hit `*out`, if given, runs from it to the end of `hay`.
bool kw_find_word_span(const KeywordTable& table, TextSpan hay, TextSpan* out, WordId word);

// How the text of a slot reads a line feed.
enum class LineFeeds : u8 {
    END_LINES,  // as VBScript does, and a text whose language is not known
    // As JavaScript does behind `var`, `new`, `function`, `typeof` and `else`, where what the keyword begins
    // goes on: as a blank, so that a word of the slot spelt with a blank behind the keyword is found across
    // it. The keyword stands whole, and not behind a '.'.
    JAVASCRIPT,
};

// Replaces the slot's occurrences by those in `text`, which must not be empty. When memory runs out the
// slot is left without any. A word's blank is also found where a CR stands, which in a prepared text stands
// for U+2028 or U+2029. KW_SLOT_TYPING reads line feeds as JavaScript does whatever `feeds` says, since of
// the languages that a text may be typed as only JavaScript spells its words so.
Status kw_build_index(KeywordIndex& index, KeywordSlot slot, TextSpan text, const HostContext& host,
                      LineFeeds feeds = LineFeeds::END_LINES);
// Leaves the slot as the index of a text that holds no word.
void kw_clear_slot(KeywordIndex& index, KeywordSlot slot, const HostContext& host);

// Whether the slot indexes the word at all: KW_SLOT_ALL has every word, the others the lists of
// words/keyword_subsets.h.
bool kw_slot_has_word(KeywordSlot slot, WordId word);

// All positions of a word, ascending. They are valid until the slot is built again.
std::span<const i32> kw_get_positions(const KeywordIndex& index, KeywordSlot slot, WordId word);

// Ranges include both ends, and a `to` of 0 means no upper bound.
bool kw_has_in_range(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to);
i32 kw_count_in_range(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to);
// The count when it lies in min..max, else 0.
i32 kw_count_in_range_between(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to,
                              i32 min, i32 max);

i32 kw_find_first(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from);
i32 kw_find_first_ordinal(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from);
// Here a `to` of 0 means position 0.
i32 kw_find_last_upto(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 to);
// `text` is the one that the slot was built over.
i32 kw_find_whole_word(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, TextSpan text,
                       u8 flags);

i32 kw_count_distinct(const KeywordIndex& index, KeywordSlot slot);
i32 kw_count_total(const KeywordIndex& index, KeywordSlot slot);
i32 kw_count_whole_words(const KeywordIndex& index, KeywordSlot slot, TextSpan text, WordList words,
                         u8 flags = WB_LEFT | WB_RIGHT);

// In a chain each word starts after the start of the one before it. The position of the last word of the
// first chain from `start` in which it starts at most `window` bytes after the first word. A negative start
// or window finds nothing, and neither does a chain that ends after `limit`. The word view's chains are made
// of it.
i32 kw_find_sequence(const KeywordIndex& index, KeywordSlot slot, i32 window, i32 start, WordList words,
                     i32 limit = INT32_MAX);

}  // namespace zq
