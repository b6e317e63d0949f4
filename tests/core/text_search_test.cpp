/*
 * Compares two substring searches on the inputs where their answers differ, checks that a long
 * repetitive needle is found, and tests how a keyword search narrows a span. Hits are pointers
 * into the searched text, which a helper turns into offsets.
 */
#include "core/text_search.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

using namespace std::string_view_literals;

i32 offset(TextSpan hay, const u8* hit) {
    return hit ? hay.offset_of(hit) : NOT_FOUND;
}

TEST(TextSearch, TheTwoSearchesDifferOnEmptyNeedlesAndZeroBytes) {
    const struct {
        std::string_view hay, needle;
        i32 by_find, by_find_span;
    } cases[] = {
        {"aababab", "abab", 1, 1},
        {"abc", "abc", 0, 0},
        {"abc", "abcd", -1, -1},
        {"abc", "Abc", -1, -1},
        {"abc", "", -1, 0},
        {"", "", -1, -1},
        {"x\0ab"sv, "ab", 2, 2},
        {"a\0xa\0b"sv, "a\0b"sv, 3, 0},
        {"xxa\0"sv, "a\0b"sv, -1, -1},
    };
    for (const auto& c : cases) {
        const ExactText hay(c.hay);
        EXPECT_EQ(offset(hay, text_find(hay, c.needle)), c.by_find) << c.hay;
        EXPECT_EQ(offset(hay, text_find_span(hay, c.needle)), c.by_find_span) << c.hay;
    }
}

TEST(TextSearch, ALongNeedleThatAlmostMatchesEverywhereIsFoundInTime) {
    const std::string needle = std::string(1 << 20, 'a') + 'b';
    // Comparing afresh at each offset would take about 2^42 byte steps. The lone 'b' at the end
    // allows one match, at 4 << 20.
    const ExactText hay(std::string(4 << 20, 'a') + needle);
    EXPECT_EQ(offset(hay, text_find(hay, ExactText(needle))), 4 << 20);
}

using WordSearch = KeywordFixture;

TEST_F(WordSearch, AHitNarrowsTheSpanAndAMissLeavesIt) {
    const std::string rest = word(w::eval) + "##" + word(w::eval);
    const ExactText text("##" + rest);
    TextSpan hay = text;
    // hay is both input and output: after the hit it runs from the first match to the end of the
    // text.
    EXPECT_TRUE(kw_find_word_span(*table_, hay, &hay, w::eval));
    EXPECT_FALSE(kw_find_word_span(*table_, hay, &hay, w::document_write));
    EXPECT_EQ(str(hay), rest);
    // An id beyond the word table gives null.
    EXPECT_EQ(kw_find_word_text(*table_, hay, WordId{WORD_COUNT + 1}), nullptr);
}

}  // namespace
}  // namespace zq
