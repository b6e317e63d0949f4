// The queries of type detection, bound to KW_SLOT_TYPING.
#pragma once

#include "content/keywords.h"

namespace zq {

class TypingWords {
public:
    explicit TypingWords(const KeywordIndex& index) : index_(index) {}

    i32 first(WordId word, i32 from = 0) const { return kw_find_first(index_, KW_SLOT_TYPING, word, from); }
    bool has(WordId word) const { return count(word) > 0; }
    bool has(WordId word, i32 from, i32 to) const {
        return kw_has_in_range(index_, KW_SLOT_TYPING, word, from, to);
    }
    bool has_any(WordList words) const { return count(words) > 0; }

    i32 count(WordId word) const {
        return static_cast<i32>(kw_get_positions(index_, KW_SLOT_TYPING, word).size());
    }
    i32 count(WordList words) const {
        i32 sum = 0;
        for (const WordId word : words) sum += count(word);
        return sum;
    }
    i32 distinct() const { return kw_count_distinct(index_, KW_SLOT_TYPING); }
    i32 total() const { return kw_count_total(index_, KW_SLOT_TYPING); }

private:
    const KeywordIndex& index_;
};

}  // namespace zq
