/*
 * Searches byte spans for substrings, dictionary terms and small symbol patterns, and steps
 * through quoted strings. The pattern functions share two helpers: one tests a pattern at a fixed
 * offset, the other moves that test forward to the next hit. Searches report offsets relative to
 * the span they were given, and a miss becomes an empty Pos.
 */
#include "rules/walks.h"

#include "content/stats.h"
#include "content/text_helpers.h"
#include "core/text_search.h"

namespace zq {
namespace {

bool matches_symbol(u8 byte, char symbol) {
    switch (symbol) {
        case 'Q': return is_quote(byte);
        case 'D': return is_digit(byte);
        case 'H': return is_hex_digit(byte);
        case 'L': return is_letter(byte);
        case 'A': return true;
        default: return byte == static_cast<u8>(symbol);
    }
}

// Only the upper bound is checked here, so callers must pass a position of at least 0. An
// underscore takes one space at most: "D_D" matches "12" and "1 2", but not "1" and "2" two spaces
// apart.
bool matches_from(TextSpan text, i32 position, std::string_view pattern) {
    for (const char symbol : pattern) {
        if (symbol == '_') {
            if (text.at(position) == ' ') ++position;
        } else if (position >= text.len || !matches_symbol(text[position++], symbol)) {
            return false;
        }
    }
    return true;
}

// The first match that begins in from..starts-1, or `starts`.
i32 next_match(TextSpan text, i32 from, i32 starts, std::string_view pattern) {
    const u8 lead = static_cast<u8>(pattern.front());
    // Only a lead byte that stands for itself can be searched for directly; an underscore may
    // match nothing. The pattern must not be empty.
    const bool literal_lead = !in_class(lead, CC_UPPER) && lead != '_';
    for (; from < starts; ++from) {
        // The jump may land on `starts`, hence the second bounds test. Matching gets the whole
        // text, so a match may run past `starts`.
        if (literal_lead) from += text_find_byte(text.sub(from, starts - from), lead);
        if (from < starts && matches_from(text, from, pattern)) return from;
    }
    return starts;
}

}  // namespace

Pos find(TextSpan hay, TextSpan needle) {
    const u8* hit = text_find(hay, needle);
    return hit ? Pos(hay.offset_of(hit)) : Pos();
}

Pos find(TextSpan hay, TermId term) {
    return find(hay, TermText(term));
}

bool contains(TextSpan hay, TextSpan needle) {
    return find(hay, needle).found();
}

bool contains(TextSpan hay, TermId term) {
    return find(hay, term).found();
}

bool contains_any(TextSpan hay, std::initializer_list<TermId> terms) {
    return std::ranges::any_of(terms, [hay](TermId term) { return contains(hay, term); });
}

bool starts_with(TextSpan text, TermId term) {
    return kw_starts_with_string(text, term);
}

bool starts_with(TextSpan text, WordId word) {
    return kw_starts_with_word(text, word);
}

bool ends_with(TextSpan text, TermId term) {
    return starts_with(text.last(kw_get_string_length(term)), term);
}

i32 count_byte(TextSpan text, u8 byte) {
    return count_if(text, [byte](u8 other) { return other == byte; });
}

i32 count_bytes(TextSpan text, TextSpan members) {
    std::array<bool, 256> is_member{};
    // A table lookup counts each byte once, even if `members` repeats it.
    for (const u8 member : members) is_member[member] = true;
    return count_if(text, [&is_member](u8 byte) { return is_member[byte]; });
}

ByteHistogram histogram_of(TextSpan text) {
    ByteHistogram histogram{};
    stats_build_histogram(text, histogram);
    return histogram;
}

bool matches_at(TextSpan text, Pos position, std::string_view pattern) {
    return position >= 0 && matches_from(text, *position, pattern);
}

Pos find_pattern(TextSpan text, std::string_view pattern) {
    const i32 match = next_match(text, 0, text.len, pattern);
    return match < text.len ? Pos(match) : Pos();
}

i32 count_pattern(TextSpan text, std::string_view pattern, i32 starts) {
    starts = std::min(starts, text.len);
    i32 count = 0;
    // Resuming one byte after each hit lets matches overlap: "DD" in "123" counts 2, or 1 when
    // `starts` is 1.
    for (i32 at = next_match(text, 0, starts, pattern); at < starts;
         at = next_match(text, at + 1, starts, pattern))
        ++count;
    return count;
}

QuotedStringCursor::QuotedStringCursor(TextSpan text)
    : text_(text), current_(text_find_quoted_string(text)) {}

void QuotedStringCursor::advance() {
    // The extra 1 steps over the closing quote, which would otherwise open the next string. Call
    // this only while done() is false.
    current_ = text_find_quoted_string(text_.from(text_.offset_of(current_.end()) + 1));
}

}  // namespace zq
