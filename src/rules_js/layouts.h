// How generated droppers lay out their code: repeated statements, tables and tails.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// `value` differs from `target` by at most `tolerance`.
constexpr bool close_to(Pos value, Pos target, i32 tolerance) {
    return between(value, target - tolerance, target + tolerance);
}

// At most the first `limit` positions.
inline std::span<const i32> at_most(std::span<const i32> positions, size_t limit) {
    return positions.first(std::min(limit, positions.size()));
}

// The two runs of `length` bytes are equal and lie wholly in the text.
bool same_bytes(const JsRuleView& v, Pos left, Pos right, i32 length);

bool is_hex_run(const JsRuleView& v, i32 from, i32 length);

// Each word is absent or first stands right after a '|', as in the word list of a packer.
bool words_follow_bars(const JsRuleView& v, WordList words);

// A copy of `source` without the carets that the command shell ignores, as far as it fits.
TextSpan without_carets(TextSpan source, std::span<u8> out);

// The length of a repeated stretch of code, and how many others did and did not equal it.
struct Repeats {
    i32 length = 0;
    i32 matches = 0;
    i32 misses = 0;
};

// Compares the stretches of `min_gap` to 500 bytes between declarations that begin more than 500 bytes before
// `end` with the first one that its successor repeats. Stops at either limit.
Repeats count_repeated_declarations(const JsRuleView& v, i32 min_gap, i32 end, i32 max_matches,
                                    i32 max_compared);

}  // namespace zq
