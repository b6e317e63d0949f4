/*
 * Measures a text in two ways: the count functions walk the bytes on every call, while the ratio
 * and top-byte functions only read a histogram that stats_build_histogram filled from the text
 * beforehand. The comparisons all come down to sums over ranges or sets of byte values, weighed
 * against a multiple of one letter's or the space's count. Nothing is kept between calls, so the
 * caller owns the histogram and must rebuild it for another text.
 */
#include "content/stats.h"

#include <numeric>
#include <utility>

#include "core/char_class.h"

namespace zq {
namespace {

// A run of one byte value makes each increment wait for the last, unless they go to different tables.
void count_in_lanes(TextSpan text, ByteHistogram& histogram) {
    constexpr i32 LANE_COUNT = 4;
    ByteHistogram lanes[LANE_COUNT] = {};
    i32 position = 0;
    for (; position <= text.len - LANE_COUNT; position += LANE_COUNT) {
        for (i32 lane = 0; lane < LANE_COUNT; ++lane) ++lanes[lane][text[position + lane]];
    }
    // The last one to three bytes fill no round of four and are counted directly: of 2050 bytes,
    // the loop takes 2048 and this takes two.
    for (const u8 byte : text.from(position)) ++histogram[byte];
    for (const ByteHistogram& lane : lanes) {
        for (size_t value = 0; value < lane.size(); ++value) histogram[value] += lane[value];
    }
}

i64 times_e(const ByteHistogram& histogram, i64 factor) {
    // The 64-bit factor keeps the product from overflowing for a large count.
    return factor * histogram['e'];
}

}  // namespace

i32 count_class(TextSpan text, u8 classes) {
    return static_cast<i32>(
        std::ranges::count_if(text, [classes](u8 byte) { return in_class(byte, classes); }));
}

i32 stats_count_digits(TextSpan text) {
    return count_class(text, CC_DIGIT);
}

i32 stats_count_letters(TextSpan text) {
    return count_class(text, CC_LETTER);
}

i32 stats_count_non_alnum(TextSpan text) {
    return text.len - count_class(text, CC_DIGIT | CC_LETTER);
}

i32 stats_count_classes(TextSpan text, u8 mask) {
    return (mask & STATS_DIGITS ? stats_count_digits(text) : 0) +
           (mask & STATS_LETTERS ? stats_count_letters(text) : 0) +
           (mask & STATS_NON_ALNUM ? stats_count_non_alnum(text) : 0);
}

void stats_build_histogram(TextSpan text, ByteHistogram& histogram) {
    constexpr i32 LONG_TEXT = 2048;
    if (text.empty()) return;
    // Must come before the counting, since both branches below only add to what is there.
    histogram = {};
    if (text.len >= LONG_TEXT) {
        count_in_lanes(text, histogram);
    } else {
        for (const u8 byte : text) ++histogram[byte];
    }
}

i32 stats_sum_range(const ByteHistogram& histogram, u8 low, u8 high) {
    // The bounds are promoted to int before the 1 is added, so a `high` of 255 reaches the end of
    // the table instead of wrapping to 0.
    return low <= high ? std::accumulate(histogram.begin() + low, histogram.begin() + high + 1, 0) : 0;
}

i32 stats_get_digit_count(const ByteHistogram& histogram) {
    return stats_sum_range(histogram, '0', '9');
}

i32 stats_get_letter_count(const ByteHistogram& histogram) {
    return stats_sum_range(histogram, 'A', 'Z') + stats_sum_range(histogram, 'a', 'z');
}

i32 stats_get_punct_count(const ByteHistogram& histogram) {
    return stats_sum_range(histogram, '!', '/') + stats_sum_range(histogram, ':', '@') +
           stats_sum_range(histogram, '[', '`') + stats_sum_range(histogram, '{', '~');
}

i32 stats_sum_distinct_bytes(TextSpan text, const ByteHistogram& histogram) {
    bool seen[256] = {};
    i32 sum = 0;
    for (const u8 byte : text) {
        // The exchange returns the old mark, so a repeated byte adds nothing: "aab" with counts of
        // 5 for 'a' and 2 for 'b' gives 7.
        if (!std::exchange(seen[byte], true)) sum += histogram[byte];
    }
    return sum;
}

bool stats_has_digits_over_e(const ByteHistogram& histogram) {
    return stats_get_digit_count(histogram) > times_e(histogram, 10);
}

bool stats_has_digit_over_e(const ByteHistogram& histogram) {
    // Without any 'e' the bound is 0, and the answer is true even when there are no digits.
    return *std::max_element(histogram.begin() + '0', histogram.begin() + '9' + 1) >= times_e(histogram, 10);
}

bool stats_has_e_over_space(const ByteHistogram& histogram) {
    return histogram['e'] >= i64{10} * histogram[' '];
}

bool stats_has_code_punct_over_e(const ByteHistogram& histogram) {
    return stats_sum_distinct_bytes("=;+()'\"", histogram) > times_e(histogram, 6);
}

u8 stats_get_top_byte(const ByteHistogram& histogram) {
    return static_cast<u8>(std::ranges::max_element(histogram) - histogram.begin());
}

i32 stats_get_top_count(const ByteHistogram& histogram) {
    return std::ranges::max(histogram);
}

i32 stats_get_percent(i32 part, i32 whole) {
    // The range test also keeps a `whole` of 0 from the division. The product is taken in 64 bits,
    // as 100 * part leaves 32 bits from 21474837 on. 199 of 200 gives 99.
    return part >= 1 && part <= whole ? static_cast<i32>(i64{100} * part / whole) : 0;
}

}  // namespace zq
