/*
 * The dictionary's own lists are included again with macros that keep the plain text, so each
 * stored entry is compared with its source. The other tests cover the edges: small buffers, cut or
 * recased words and ids outside the list.
 */
#include "words/dictionary.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

TEST(Dictionary, EveryEntryUnscramblesToItsListedText) {
    const std::pair<WordId, std::string_view> words[] = {
#define WORD(id, name, text) {w::name, text},
#include "words/words.def"
#undef WORD
    };
    // Entries with an empty text are allowed: they must report that they have none. For the others
    // the stored form must differ from the plain one.
    for (const auto& [entry, text] : words) {
        EXPECT_EQ(word(entry), text);
        EXPECT_EQ(kw_has_text(entry), !text.empty());
        if (!text.empty()) {
            EXPECT_NE(str(kw_get_stored_word(entry)), text);
        }
    }
    const std::pair<TermId, std::string_view> terms[] = {
#define TERM(id, name, text) {t::name, text},
#include "words/terms.def"
#undef TERM
    };
    for (const auto& [term, text] : terms) {
        EXPECT_EQ(str(TermText(term)), text);
        EXPECT_EQ(kw_has_text(term), !text.empty());
        // An empty entry must not count as a prefix, although an empty string begins every text.
        EXPECT_EQ(kw_starts_with_string(ExactText(text), term), !text.empty());
    }
}

TEST(Dictionary, CopyingStopsAtTheBuffersEnd) {
    char buffer[] = "####";
    EXPECT_EQ(kw_copy_word(w::eval, buffer, 0), 0);
    EXPECT_STREQ(buffer, "####");
    // The size includes the ending zero: with 3 bytes two characters are copied, the zero goes to
    // index 2, and index 3 keeps its mark.
    EXPECT_EQ(kw_copy_word(w::eval, buffer, 3), 2);
    EXPECT_EQ(buffer, word(w::eval).substr(0, 2));
    EXPECT_EQ(buffer[3], '#');
}

TEST(Dictionary, APrefixTestNeedsTheWholeWordInItsOwnCase) {
    std::string entry = word(w::eval);
    EXPECT_TRUE(kw_starts_with_word(ExactText(entry + "("), w::eval));
    EXPECT_FALSE(kw_starts_with_word(ExactText(entry.substr(0, entry.size() - 1)), w::eval));
    // Flipping this bit changes the case of an ASCII letter.
    entry[0] ^= 0x20;
    EXPECT_FALSE(kw_starts_with_word(ExactText(entry), w::eval));
}

TEST(Dictionary, AnIdOutsideTheListIsNoWord) {
    // Valid ids run from 1 to WORD_COUNT, so zero and both sides of the range are tried.
    for (const WordId entry : {WordId{-1}, WordId{0}, WordId{WORD_COUNT + 1}}) {
        EXPECT_EQ(kw_get_word_length(entry), 0);
        EXPECT_FALSE(kw_starts_with_word("text", entry));
    }
    EXPECT_EQ(kw_get_string_length(TermId{TERM_COUNT + 1}), 0);
}

}  // namespace
}  // namespace zq
