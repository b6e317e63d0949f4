/*
 * Compares stretches of script text byte for byte and checks how words, digits and carets are laid
 * out. Results are counts, flags or views into the caller's storage.
 */
#include "rules_js/layouts.h"

namespace zq {

bool same_bytes(const JsRuleView& v, Pos left, Pos right, i32 length) {
    const TextSpan run = v.window(left, length);
    // The length test rejects a left run cut short by the end of the text.
    return run.len == length && run == v.window(right, length);
}

bool is_hex_run(const JsRuleView& v, i32 from, i32 length) {
    return text_skip_class(v.window(from, length), CC_HEXDIGIT) == length;
}

bool words_follow_bars(const JsRuleView& v, WordList words) {
    return std::ranges::all_of(words, [&](WordId word) {
        const Pos position = v.first(word);
        return !position || v.at(position - 1) == '|';
    });
}

TextSpan without_carets(TextSpan source, std::span<u8> out) {
    size_t length = 0;
    for (const u8 byte : source) {
        if (length == out.size()) break;
        if (byte != '^') out[length++] = byte;
    }
    return {out.data(), static_cast<i32>(length)};
}

Repeats count_repeated_declarations(const JsRuleView& v, i32 min_gap, i32 end, i32 max_matches,
                                    i32 max_compared) {
    Repeats repeats;
    Pos reference;
    for (const Neighbours pair : neighbours(v.occurrences(w::var_blank))) {
        if (repeats.matches >= max_matches || repeats.matches + repeats.misses >= max_compared) break;
        if (!between(pair.gap(), min_gap, 500) || pair.right + 500 >= end) continue;
        if (reference) {
            ++(same_bytes(v, reference, pair.right, repeats.length) ? repeats.matches : repeats.misses);
        } else if (same_bytes(v, pair.left, pair.right, pair.gap() - 10)) {
            // The last ten bytes before the next declaration may differ. With declarations at 100,
            // 160 and 220, 50 bytes are compared; 100 becomes the reference with one match, and
            // 220 is then compared with 100, not with 160.
            reference = pair.left;
            repeats = {pair.gap() - 10, 1, 0};
        }
    }
    return repeats;
}

}  // namespace zq
