// What a text is made of: byte counts, and the proportions that set payloads apart from prose and code.
#pragma once

#include "core/scan_context.h"

namespace zq {

// The mask bits of stats_count_classes.
constexpr u8 STATS_DIGITS = 1;
constexpr u8 STATS_LETTERS = 2;
constexpr u8 STATS_NON_ALNUM = 4;

i32 stats_count_digits(TextSpan text);
i32 stats_count_letters(TextSpan text);
i32 stats_count_non_alnum(TextSpan text);
i32 stats_count_classes(TextSpan text, u8 mask);

// Replaces the counts by those of `text`. An empty text leaves them as they were.
void stats_build_histogram(TextSpan text, ByteHistogram& histogram);

// The counts of the byte values low..high, both included.
i32 stats_sum_range(const ByteHistogram& histogram, u8 low, u8 high);
i32 stats_get_digit_count(const ByteHistogram& histogram);
i32 stats_get_letter_count(const ByteHistogram& histogram);
// Printable ASCII other than letters, digits and the space.
i32 stats_get_punct_count(const ByteHistogram& histogram);
// The counts of the byte values that occur in `text`, each value taken once.
i32 stats_sum_distinct_bytes(TextSpan text, const ByteHistogram& histogram);

// The letter 'e' stands for how much ordinary text there is.
bool stats_has_digits_over_e(const ByteHistogram& histogram);      // all digits > 10 e
bool stats_has_digit_over_e(const ByteHistogram& histogram);       // one digit >= 10 e
bool stats_has_e_over_space(const ByteHistogram& histogram);       // e >= 10 spaces
bool stats_has_code_punct_over_e(const ByteHistogram& histogram);  // = ; + ( ) ' " together > 6 e

// The most frequent byte value, the lowest of them on a tie, and its count.
u8 stats_get_top_byte(const ByteHistogram& histogram);
i32 stats_get_top_count(const ByteHistogram& histogram);

// Rounded down; 0 unless 1 <= part <= whole. Rules have it as share_of_length and share_of_content, and
// rules/rule_view.h says which share to use when.
i32 stats_get_percent(i32 part, i32 whole);

// How many bytes are in one of the classes, a mask of CC_ values.
i32 count_class(TextSpan text, u8 classes);

}  // namespace zq
