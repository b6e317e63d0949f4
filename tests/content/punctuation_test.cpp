/*
 * Checks the table of punctuation patterns that is counted over a text. One example for each cell
 * is tried alone, cut short and repeated; further rows cover blanks, overlaps and longer
 * operators. The last test goes through a ScanContext, where the counts are kept for later
 * callers.
 */
#include "content/punctuation.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

PunctuationCounts counts_of(const std::string& text) {
    PunctuationCounts counts{};
    stats_count_punctuation(ExactText(text), counts);
    return counts;
}

TEST(Punctuation, EachCellCountsItsOwnPattern) {
    // The order is that of the cells, as the index of an example is the cell it is checked
    // against. A new pattern needs its example at the same place.
    const std::string examples[] = {
        "+ '",    "'\"",  ";'",  ")\"",       "+= '", "](",  "['",  ", '",   ") +", ")]",  "] +",
        "))",     "()",   "('",  ") ,",       "'.",   ").",  "= [", "= '",   "' ,", "& '", "' &",
        ") &",    "' :",  ": '", "(function", "\\'",  "+ [", "][",  "\\\\",  ") =", "' +", "== '",
        "a= 1",   "== 1", "'1",  "1.",        ") ==", "1 %", "- 1", "a|b",   "1,",  ")(",  "1.2",
        "a12345", "===",  ")[",  "(new ",     "] ,",  "+ (", "];",  "new [", ") {",
    };
    static_assert(std::size(examples) == PunctuationCounts{}.size());
    for (size_t cell = 0; cell < std::size(examples); ++cell) {
        const std::string& text = examples[cell];
        EXPECT_EQ(counts_of(text)[cell], 1) << text;
        // Without its last byte the pattern is incomplete, so a cell that counts too early shows
        // here.
        EXPECT_EQ(counts_of(text.substr(0, text.size() - 1))[cell], 0) << text;
        // The filler keeps the end of one copy from pairing with the start of the next: 700 bare
        // copies of "))" would hold 1,399 pairs, not 700.
        EXPECT_EQ(counts_of(repeat(text + "zzzz", 700))[cell], 700) << text;
    }
}

TEST(Punctuation, SpacesRepeatsAndNeighboursMatter) {
    const struct {
        // Matches may overlap: "))))" holds three pairs of closing brackets.
        const char* text;
        PunctuationPattern cell;
        i32 count;
    } cases[] = {
        {"+' + ' +  '", PUNCT_PLUS_QUOTE, 2},        {"))))", PUNCT_CLOSE_CLOSE, 3},
        {"=1 a==1 b=2", PUNCT_ASSIGN_DIGIT, 1},      {"&a&&b||c&", PUNCT_BIT_OPERATOR, 0},
        {"~a<<b>>>c&d^", PUNCT_BIT_OPERATOR, 6},     {"12345 1234567 1234x", PUNCT_LONG_NUMBER, 1},
        {"(functor (newer", PUNCT_OPEN_FUNCTION, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(counts_of(c.text)[c.cell], c.count) << c.text;
}

TEST(Punctuation, AScanCountsOnce) {
    u8 text[] = "f()";
    PunctuationCounts counts{};
    ScanContext context{};
    // The length 3 leaves out the zero that ends the literal.
    context.text = {text, 3};
    context.punct_counts = &counts;
    stats_count_punct_ngrams(context);
    // The first call has already filled the counts; a second count added to them would give 2.
    EXPECT_EQ(stats_count_punct_ngrams(context)[PUNCT_OPEN_CLOSE], 1);
}

}  // namespace
}  // namespace zq
