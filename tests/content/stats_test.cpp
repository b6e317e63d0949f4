/*
 * Checks the counting of bytes in a text, the sums, comparisons and top byte drawn from the
 * counts, and percentages. Where histogram_of starts from an empty histogram for each text, the
 * first test reuses one to see what a build leaves in it.
 */
#include "content/stats.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

ByteHistogram histogram_of(const std::string& text) {
    ByteHistogram histogram{};
    stats_build_histogram(ExactText(text), histogram);
    return histogram;
}

TEST(Stats, ShortAndLongTextsAreCountedAlike) {
    std::string every_byte;
    for (i32 value = 0; value < 256; ++value) every_byte += static_cast<char>(value);
    ByteHistogram histogram{};
    for (const i32 copies : {1, 41}) {
        const ExactText text(repeat(every_byte, copies) + "\xFF\xFF\x80");
        // Has to replace the earlier counts: added to those of the first round, the digits of the
        // second would be 420 and not 410. The empty text after it has to leave the histogram as
        // it is.
        stats_build_histogram(text, histogram);
        stats_build_histogram({}, histogram);
        EXPECT_EQ(stats_get_digit_count(histogram), 10 * copies);
        EXPECT_EQ(stats_get_letter_count(histogram), 52 * copies);
        EXPECT_EQ(stats_get_punct_count(histogram), 32 * copies);
        EXPECT_EQ(stats_sum_range(histogram, 'f', 'a'), 0);
        EXPECT_EQ(stats_sum_distinct_bytes("aab\x80", histogram), 3 * copies + 1);
        EXPECT_EQ(stats_get_top_byte(histogram), 0xFF);
        EXPECT_EQ(stats_get_top_count(histogram), copies + 2);
        EXPECT_EQ(stats_count_classes(text, STATS_LETTERS), 52 * copies);
        // Of 256 byte values 52 are letters, which leaves 204; with the three extra bytes, 41
        // copies give 8367.
        EXPECT_EQ(stats_count_classes(text, STATS_DIGITS | STATS_NON_ALNUM), 204 * copies + 3);
    }
    // On a tie the lower byte wins, not the one seen first.
    EXPECT_EQ(stats_get_top_byte(histogram_of("baba")), 'a');
}

TEST(Stats, ProportionsTurnAtTheirThresholds) {
    const struct {
        bool (*holds)(const ByteHistogram&);
        std::string just_enough;
    } cases[] = {
        {stats_has_digits_over_e, "e01234567890"},
        {stats_has_digit_over_e, "e19999999999"},
        {stats_has_e_over_space, " eeeeeeeeee"},
        {stats_has_code_punct_over_e, "e=;+()'\""},
    };
    for (const auto& [holds, text] : cases) {
        EXPECT_TRUE(holds(histogram_of(text))) << text;
        // One e with eleven digits holds, and with ten it no longer does.
        EXPECT_FALSE(holds(histogram_of(text.substr(0, text.size() - 1)))) << text;
    }
}

TEST(Stats, APercentageIsOfAPartOfTheWhole) {
    EXPECT_EQ(stats_get_percent(2, 3), 66);
    // The product with 100 does not fit into 32 bits.
    EXPECT_EQ(stats_get_percent(INT32_MAX, INT32_MAX), 100);
    EXPECT_EQ(stats_get_percent(4, 3), 0);
    EXPECT_EQ(stats_get_percent(0, 0), 0);
    EXPECT_EQ(stats_get_percent(-1, 3), 0);
}

}  // namespace
}  // namespace zq
