// The built-in words and terms. Both lists are stored scrambled, so that the library itself does not look
// like the scripts it detects.
#pragma once

#include <initializer_list>
#include <span>

#include "core/span.h"

namespace zq {

enum class WordId : i32 {};
enum class TermId : i32 {};

constexpr i32 WORD_COUNT = 1830;
constexpr i32 TERM_COUNT = 139;
constexpr i32 WORD_LENGTH_MIN = 3;
constexpr i32 WORD_LENGTH_MAX = 88;
constexpr i32 TERM_LENGTH_MIN = 2;
constexpr i32 TERM_LENGTH_MAX = 40;

namespace w {
#define WORD(id, name, text) constexpr WordId name{id};
#include "words/words.def"
#undef WORD
}  // namespace w

namespace t {
#define TERM(id, name, text) constexpr TermId name{id};
#include "words/terms.def"
#undef TERM
}  // namespace t

// Words handed to a call, as an array or in braces. It does not own them.
struct WordList : std::span<const WordId> {
    using std::span<const WordId>::span;
    constexpr WordList(std::span<const WordId> words) : std::span<const WordId>(words) {}
    constexpr WordList(std::initializer_list<WordId> words)
        : std::span<const WordId>(words.begin(), words.size()) {}
};

constexpr bool kw_is_word(WordId word) {
    return static_cast<i32>(word) >= 1 && static_cast<i32>(word) <= WORD_COUNT;
}

// A word or term that the list leaves without a text is in no trie and no index, and every search for it
// fails, whatever the text searched. Its stored entry is empty, as is that of an id outside the list.
bool kw_has_text(WordId word);
bool kw_has_text(TermId term);

enum StringTable : u32 { STRTAB_WORDS = 1, STRTAB_TERMS = 2 };

// The scrambled bytes of an entry; empty for an id outside its list.
TextSpan kw_get_stored_word(WordId word);
TextSpan kw_get_stored_string(TermId term);
u8 kw_get_string_key(StringTable table);

i32 kw_get_word_length(WordId word);
i32 kw_get_string_length(TermId term);

// Writes as much of the plain text as fits before a terminating zero, and returns that length.
i32 kw_copy_word(WordId word, char* buffer, i32 size);
i32 kw_copy_string(TermId term, char* buffer, i32 size);

// 0 when the first stored.len bytes of `text` are the plain form of `stored`, else -1.
i32 kw_compare_stored(const u8* text, TextSpan stored, u8 key);

// Exact and case-sensitive.
bool kw_starts_with_word(TextSpan text, WordId word);
bool kw_starts_with_string(TextSpan text, TermId term);

// The plain text of a term, for as long as this object lives.
class TermText {
public:
    explicit TermText(TermId term) : length_(kw_copy_string(term, bytes_, sizeof bytes_)) {}

    TextSpan span() const { return {reinterpret_cast<const u8*>(bytes_), length_}; }
    operator TextSpan() const { return span(); }

private:
    char bytes_[TERM_LENGTH_MAX + 1];
    i32 length_;
};

// The rule program that the host's rule engine runs.
TextSpan kw_get_builtin_rule_blob();

}  // namespace zq
