/*
 * Answers questions about where indexed words occur, working on the position lists of one slot
 * rather than searching the text. Those lists must be in ascending order, because the range
 * queries cut them by binary search. The whole-word queries also look at the text, at the bytes
 * beside each position, so they need the text that the index was built from. A word without
 * positions gives NOT_FOUND, false or a count of 0.
 */
#include "core/char_class.h"
#include "words/keywords.h"

namespace zq {
namespace {

using Positions = std::span<const i32>;

// Keeps a position equal to `from`. Positions are offsets and never negative, so a `from` of 0 or
// less keeps the whole list.
Positions positions_from(Positions positions, i32 from) {
    if (from <= 0) return positions;
    return {std::ranges::lower_bound(positions, from), positions.end()};
}

// Keeps a position equal to `to`, so ranges include both ends.
Positions positions_upto(Positions positions, i32 to) {
    return {positions.begin(), std::ranges::upper_bound(positions, to)};
}

// A side is tested only if its flag is set. A word of 3 bytes at 5 is judged by the bytes at 4 and
// 8; at() is used because either may lie outside the text.
bool is_whole_word(TextSpan text, i32 position, i32 length, u8 flags) {
    return !((flags & WB_LEFT) && is_letter(text.at(position - 1))) &&
           !((flags & WB_RIGHT) && is_letter(text.at(position + length)));
}

// The index of the first position at or after `from`, which is known not to lie before `known`.
// It takes doubling strides, so a short advance costs little however long the list is.
size_t advance_to(Positions positions, size_t known, i32 from) {
    size_t probe = known;
    for (size_t stride = 1; probe < positions.size() && positions[probe] < from; stride *= 2) {
        known = probe + 1;
        probe += stride;
    }
    const i32* first = positions.data();
    return std::lower_bound(first + known, first + std::min(probe, positions.size()), from) - first;
}

// A later start never moves any word of a greedy chain back. So each word's search goes on where it last
// ended, and when a word falls outside the window, every start too far before that word can be skipped.
i32 find_chain(const KeywordIndex& index, KeywordSlot slot, i32 window, i32 start, WordList words,
               i32 limit) {
    // Looking for absent words first saves walking the lists of the others when a later word never
    // occurs.
    const auto is_absent = [&](WordId word) { return kw_get_positions(index, slot, word).empty(); };
    if (words.empty() || std::ranges::any_of(words, is_absent)) return NOT_FOUND;
    if (window < 0 && words.size() > 1) return NOT_FOUND;

    // Any words beyond these are searched afresh each time.
    constexpr size_t CURSOR_COUNT = 24;
    u32 cursors[CURSOR_COUNT] = {};
    i32 from = start;
    i32 first = 0;
    for (size_t link = 0;;) {
        const Positions positions = kw_get_positions(index, slot, words[link]);
        const size_t found = advance_to(positions, link < CURSOR_COUNT ? cursors[link] : 0, from);
        // This is final for each word of the chain, not just the first: a later start could only
        // move the word further on.
        if (found == positions.size() || positions[found] > limit) return NOT_FOUND;
        if (link < CURSOR_COUNT) cursors[link] = static_cast<u32>(found);

        const i32 position = positions[found];
        if (link == 0) first = position;
        // The window is measured from the first word, not from the word before. With A at 5 and
        // 50, B at 60 and a window of 20, B is 55 away from the first A, so A is sought again from
        // 40; the A at 50 then fits and 60 is returned. The new `from` lies beyond the old first
        // position, so the loop makes progress.
        if (link > 0 && position - first > window) {
            from = position - window;
            link = 0;
        } else {
            if (++link == words.size()) return position;
            // The next word must start later, but it may overlap this one.
            from = position + 1;
        }
    }
}

}  // namespace

bool kw_has_in_range(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to) {
    const i32 position = kw_find_first(index, slot, word, from);
    // The first position settles it, since those after it lie further on. A `to` of 0 means no
    // upper end.
    return position != NOT_FOUND && (to == 0 || position <= to);
}

// For positions 3, 8 and 12 and a `from` of 4, a `to` of 8 counts 1 and a `to` of 0 counts 2.
i32 kw_count_in_range(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to) {
    const Positions positions = positions_from(kw_get_positions(index, slot, word), from);
    return static_cast<i32>(to == 0 ? positions.size() : positions_upto(positions, to).size());
}

// A count outside the limits becomes 0 and is not clamped: 7 occurrences with limits of 2 and 5
// give 0.
i32 kw_count_in_range_between(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, i32 to,
                              i32 min, i32 max) {
    const i32 count = kw_count_in_range(index, slot, word, from, to);
    return count >= min && count <= max ? count : 0;
}

i32 kw_find_first(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from) {
    const Positions positions = positions_from(kw_get_positions(index, slot, word), from);
    return positions.empty() ? NOT_FOUND : positions.front();
}

i32 kw_find_first_ordinal(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from) {
    const Positions all = kw_get_positions(index, slot, word);
    const Positions rest = positions_from(all, from);
    // The number of positions before `from` is the index in the full list: with 3, 8, 12 and a
    // `from` of 5 it is 3 - 2 = 1.
    return rest.empty() ? NOT_FOUND : static_cast<i32>(all.size() - rest.size());
}

// Here a `to` of 0 is a real bound, which leaves no position but 0.
i32 kw_find_last_upto(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 to) {
    const Positions positions = positions_upto(kw_get_positions(index, slot, word), to);
    return positions.empty() ? NOT_FOUND : positions.back();
}

i32 kw_find_whole_word(const KeywordIndex& index, KeywordSlot slot, WordId word, i32 from, TextSpan text,
                       u8 flags) {
    const i32 length = kw_get_word_length(word);
    for (const i32 position : positions_from(kw_get_positions(index, slot, word), from)) {
        // The list ascends, so the positions after this one lie outside the text as well.
        if (position >= text.len) break;
        if (is_whole_word(text, position, length, flags)) return position;
    }
    return NOT_FOUND;
}

// Each word is counted by itself, so a word listed twice counts twice, and words that overlap in
// the text all count.
i32 kw_count_whole_words(const KeywordIndex& index, KeywordSlot slot, TextSpan text, WordList words,
                         u8 flags) {
    i32 count = 0;
    for (const WordId word : words) {
        const i32 length = kw_get_word_length(word);
        for (const i32 position : kw_get_positions(index, slot, word))
            count += position < text.len && is_whole_word(text, position, length, flags);
    }
    return count;
}

// Returns the position of the last word of the chain, not of the first. No word may start beyond
// `limit`, though one may start at it.
i32 kw_find_sequence(const KeywordIndex& index, KeywordSlot slot, i32 window, i32 start, WordList words,
                     i32 limit) {
    return window < 0 || start < 0 ? NOT_FOUND : find_chain(index, slot, window, start, words, limit);
}

}  // namespace zq
