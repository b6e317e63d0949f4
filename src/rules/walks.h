// What many rules do with a span of bytes or a list of positions.
#pragma once

#include <iterator>
#include <span>

#include "core/char_class.h"
#include "core/pos.h"
#include "core/scan_context.h"
#include "words/dictionary.h"

namespace zq {

// part * 100 / whole and part * 1000 / whole; 0 when `whole` is 0. Unlike stats_get_percent they go past
// 100% and below 0. rules/rule_view.h says which share to use when, and has those of the scan's measures.
constexpr i32 percent(i64 part, i32 whole) {
    return whole == 0 ? 0 : static_cast<i32>(part * 100 / whole);
}
constexpr i32 per_mille(i64 part, i32 whole) {
    return percent(part * 10, whole);
}

// The offset of the first occurrence. An empty needle is never found.
Pos find(TextSpan hay, TextSpan needle);
Pos find(TextSpan hay, TermId term);
bool contains(TextSpan hay, TextSpan needle);
bool contains(TextSpan hay, TermId term);
bool contains_any(TextSpan hay, std::initializer_list<TermId> terms);
bool starts_with(TextSpan text, TermId term);
bool starts_with(TextSpan text, WordId word);
bool ends_with(TextSpan text, TermId term);

template <typename Test>
i32 count_if(TextSpan text, Test test) {
    return static_cast<i32>(std::count_if(text.begin(), text.end(), test));
}
i32 count_byte(TextSpan text, u8 byte);
// The bytes that are one of `members`.
i32 count_bytes(TextSpan text, TextSpan members);
ByteHistogram histogram_of(TextSpan text);

// The length of the longest run of bytes that pass the test.
template <typename Test>
i32 longest_run(TextSpan text, Test test) {
    i32 longest = 0;
    i32 run = 0;
    for (const u8 byte : text) {
        run = test(byte) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// In a pattern Q is a quote, D a digit, H a hexadecimal digit, L a letter, A any byte and _ an optional
// space; every other byte stands for itself. A match lies wholly inside the text.
bool matches_at(TextSpan text, Pos position, std::string_view pattern);
Pos find_pattern(TextSpan text, std::string_view pattern);
// Overlapping matches all count. With `starts`, only those that begin in the text's first `starts` bytes.
i32 count_pattern(TextSpan text, std::string_view pattern, i32 starts = INT32_MAX);

// Makes a range of a cursor: a type with done(), get() and advance().
template <typename Cursor>
class Walk {
public:
    explicit Walk(Cursor cursor) : cursor_(cursor) {}

    Walk begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    auto operator*() const { return cursor_.get(); }
    void operator++() { cursor_.advance(); }
    bool operator==(std::default_sentinel_t) const { return cursor_.done(); }

    template <typename Test>
    bool any(Test test) const {
        for (const auto item : *this) {
            if (test(item)) return true;
        }
        return false;
    }

    // The first item that passes the test, or an empty one.
    template <typename Test>
    auto find(Test test) const {
        for (auto item : *this) {
            if (test(item)) return item;
        }
        return decltype(cursor_.get()){};
    }

    template <typename Test>
    i32 count(Test test) const {
        i32 passed = 0;
        for (const auto item : *this) passed += test(item) ? 1 : 0;
        return passed;
    }

private:
    Cursor cursor_;
};

class QuotedStringCursor {
public:
    explicit QuotedStringCursor(TextSpan text);

    bool done() const { return current_.ptr == nullptr; }
    TextSpan get() const { return current_; }
    void advance();

private:
    TextSpan text_;
    TextSpan current_;
};

// The contents of each quoted string, up to the first that is not closed.
inline Walk<QuotedStringCursor> quoted_strings(TextSpan text) {
    return Walk(QuotedStringCursor(text));
}

// The first of them that has at least `length` bytes; its pointer is null when there is none.
inline TextSpan first_long_string(TextSpan text, i32 length) {
    return quoted_strings(text).find([length](TextSpan string) { return string.len >= length; });
}

// The first quoted string that makes up at least `share` percent of `whole` bytes.
inline TextSpan first_dominant_string(TextSpan text, i32 share, i32 whole) {
    return first_long_string(text, (share * whole + 99) / 100);
}

struct Neighbours {
    i32 left;
    i32 right;

    i32 gap() const { return right - left; }
};

struct NeighbourCursor {
    std::span<const i32> positions;

    bool done() const { return positions.size() < 2; }
    Neighbours get() const { return {positions[0], positions[1]}; }
    void advance() { positions = positions.subspan(1); }
};

// Each position with the one after it.
inline Walk<NeighbourCursor> neighbours(std::span<const i32> positions) {
    return Walk(NeighbourCursor{positions});
}

}  // namespace zq
