// Everything that a rule may ask about the object being scanned.
#pragma once

#include "content/keywords.h"
#include "content/punctuation.h"
#include "content/stats.h"
#include "content/text_helpers.h"
#include "rules/page.h"
#include "rules/walks.h"

namespace zq {

// How often a word or a punctuation pattern must occur; both bounds are included.
template <typename What>
struct Occurs {
    What what;
    i32 low;
    i32 high = INT32_MAX;
};

// A query that starts or ends at an absent position finds nothing and counts 0, so a rule that wants "none"
// or "fewer than" in a range first makes sure of the range's ends.
class RuleView {
public:
    explicit RuleView(ScanContext& context, KeywordSlot slot = KW_SLOT_ALL);

    // The scan text, to which every position refers.
    const TextSpan text;
    const i32 length;
    const i32 original_length;  // before comments were stripped and escapes decoded
    const TextSpan content;     // the normalised window of the object
    const TextSpan raw;         // that window as it was read
    const i32 size;             // of the whole object
    const i32 parent_size;
    const ContentType type;
    const Magic magic;
    const Page page;

    // These describe the text before comments were stripped and escapes decoded.
    const ByteHistogram& histogram;
    const i32 histogram_length;
    const i32 letters;
    const i32 digits;
    const i32 punctuation;
    i32 bytes(u8 byte) const { return histogram[byte]; }
    i32 bytes(TextSpan members) const { return stats_sum_distinct_bytes(members, histogram); }
    i32 quotes() const { return bytes('"') + bytes('\''); }

    // How often a punctuation pattern occurs. The first call of a scan walks the text.
    i32 patterns(PunctuationPattern pattern) const { return stats_count_punct_ngrams(context_)[pattern]; }
    bool has_patterns(std::initializer_list<Occurs<PunctuationPattern>> profile) const;

    // Bytes of the text. Outside it a byte is 0 and a span is cut.
    u8 at(Pos position) const { return position ? text.at(*position) : 0; }
    TextSpan window(Pos from, Pos count) const;
    TextSpan slice(Pos from, Pos end) const { return window(from, end - from); }  // without the byte at `end`
    TextSpan rest(Pos from) const { return slice(from, length); }
    bool matches(Pos position, std::string_view pattern) const { return matches_at(text, position, pattern); }
    // Where a span that lies in the text begins, and where a needle first lies wholly inside a window.
    Pos position_of(TextSpan inside) const { return inside.ptr ? Pos(text.offset_of(inside.ptr)) : Pos(); }
    Pos find_bytes(Pos from, Pos count, TextSpan needle) const;

    // Words of the index. Ranges include both ends, and a `to` of 0 means no upper bound.
    bool has(WordId word, Pos from = 0, Pos to = 0) const;
    bool has_all(WordList words, Pos from = 0, Pos to = 0) const;
    bool has_any(WordList words, Pos from = 0, Pos to = 0) const;
    bool has_none(WordList words, Pos from = 0, Pos to = 0) const {
        return from && to && !has_any(words, from, to);
    }
    i32 count(WordId word, Pos from = 0, Pos to = 0) const;
    // Whether the word's count in the whole text lies in low..high.
    bool counts(WordId word, i32 low, i32 high) const { return between(count(word), low, high); }
    bool counts(std::initializer_list<Occurs<WordId>> profile) const;
    std::span<const i32> occurrences(WordId word, Pos from = 0, Pos to = 0) const;

    Pos first(WordId word, Pos from = 0) const;
    // The position of the first of the listed words that occurs at all.
    Pos first_of(WordList words, Pos from = 0) const;
    // Here a `to` of 0 means position 0.
    Pos last(WordId word, Pos to) const;
    // The first occurrence with no letter on the WB_ sides.
    Pos whole(WordId word, Pos from = 0, u8 sides = WB_LEFT | WB_RIGHT) const;
    i32 count_whole(WordList words, u8 sides = WB_LEFT | WB_RIGHT) const {
        return kw_count_whole_words(index_, slot_, text, words, sides);
    }
    i32 ifs() const { return kw_count_left_bounded_pair(index_, slot_, text); }
    i32 loops() const { return kw_count_whole_word_pair(index_, slot_, text); }
    i32 distinct_words() const { return kw_count_distinct(index_, slot_); }
    i32 total_words() const { return kw_count_total(index_, slot_); }

    // The position of the last word of the first chain in which it starts at most `span` bytes after the
    // first word. A negative `from` finds nothing, and neither does a chain that ends after `limit`.
    Pos seq(i32 span, WordList words, Pos from = 0, Pos limit = INT32_MAX) const;
    // The same, but a negative `from` is the start of the text.
    Pos chain(i32 span, WordList words, Pos from = 0) const { return seq(span, words, from.at_least(0)); }
    bool has_seq(i32 span, WordList words, Pos from = 0) const { return seq(span, words, from).found(); }
    // The first of several chains that is found.
    Pos seq_of(i32 span, std::initializer_list<WordList> chains, Pos from = 0) const;
    // The end of the last of `times` chains, each searched from the end of the one before plus `step`.
    Pos seq_repeated(i32 times, i32 span, WordList words, Pos from = 0, i32 step = 0) const;
    // Some chain's last word starts less than `span` bytes after its first.
    bool near(i32 span, WordList words) const { return kw_has_in_order_within(index_, slot_, span, words); }
    bool in_order(WordList words) const { return kw_has_in_order(index_, slot_, words); }

    // Words in any other span, searched byte by byte.
    Pos find_word(TextSpan hay, WordId word) const;
    bool holds(TextSpan hay, WordId word) const { return find_word(hay, word).found(); }
    bool holds_all(TextSpan hay, WordList words) const;
    bool holds_any(TextSpan hay, WordList words) const;
    // Searches each word from the start of the hit before it. The span from the last hit on; empty on a miss.
    TextSpan narrow(TextSpan hay, WordList words) const;
    bool holds_in_order(TextSpan hay, WordList words) const { return !narrow(hay, words).empty(); }

    // Some script item of min..max bytes holds all the words: anywhere, or in this order.
    bool script_holds(i32 min, i32 max, WordList words) const;
    bool script_holds_in_order(i32 min, i32 max, WordList words) const;

    // Rule variables, by their VAR_ ids.
    i32 number(u32 id) const;
    bool flag(u32 id) const;

    u32 checksum(TextSpan bytes) const { return host_get_checksum(bytes, host()); }
    const HostContext& host() const { return *context_.host; }
    const KeywordTable& keywords() const { return *context_.keywords; }
    ScanContext& context() const { return context_; }

    // Ends the scan with this status as soon as the current rule returns.
    void fail(Status status) const { failure_ = status; }
    Status failure() const { return failure_; }
    // For a rule that could not look for want of memory: it fails the scan and answers "no match".
    bool lacks_memory() const {
        fail(RES_OUT_OF_MEMORY);
        return false;
    }

private:
    ScanContext& context_;
    const KeywordIndex& index_;
    const KeywordSlot slot_;
    mutable Status failure_ = RES_OK;
};

}  // namespace zq
