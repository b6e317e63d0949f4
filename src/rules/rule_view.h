// Everything that a rule may ask about the object being scanned.
#pragma once

#include "content/stats.h"
#include "content/text_helpers.h"
#include "rules/page.h"
#include "rules/walks.h"
#include "words/keywords.h"
#include "words/word_view.h"

namespace zq {

// Declared in content/punctuation.h, which only the rule files that weigh the patterns include: a file
// of JavaScript rules has neither the patterns nor the function that counts them.
enum PunctuationPattern : u8;

// What every rule may ask about the object being scanned, short of the index and the punctuation patterns:
// its text and measures, and words found by searching spans byte by byte (find_word, holds, narrow,
// script_holds).
class ScanView {
public:
    explicit ScanView(ScanContext& context);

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

    // Bytes of the text. Outside it a byte is 0 and a span is cut.
    u8 at(Pos position) const { return position ? text.at(*position) : 0; }
    TextSpan window(Pos from, Pos count) const;
    TextSpan slice(Pos from, Pos end) const { return window(from, end - from); }  // without the byte at `end`
    TextSpan rest(Pos from) const { return slice(from, length); }
    bool matches(Pos position, std::string_view pattern) const { return matches_at(text, position, pattern); }
    // Where a span that lies in the text begins, and where a needle first lies wholly inside a window.
    Pos position_of(TextSpan inside) const { return inside.ptr ? Pos(text.offset_of(inside.ptr)) : Pos(); }
    Pos find_bytes(Pos from, Pos count, TextSpan needle) const;

    // Words in any span, searched byte by byte.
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

    // Ends the scan with this status as soon as the current rule returns.
    void fail(Status status) const { failure_ = status; }
    Status failure() const { return failure_; }
    // For a rule that could not look for want of memory: it fails the scan and answers "no match".
    bool lacks_memory() const {
        fail(RES_OUT_OF_MEMORY);
        return false;
    }

protected:
    // The whole context, which counts the punctuation patterns too: only the views that may weigh them
    // give it.
    ScanContext& context() const { return context_; }

private:
    ScanContext& context_;
    mutable Status failure_ = RES_OK;
};

// Everything that a rule of the document stage may ask about the object being scanned. That stage runs
// before the words of the scan text are indexed, so this view asks no queries of the index.
class DocumentView : public ScanView {
public:
    explicit DocumentView(ScanContext& context) : ScanView(context) {}
    using ScanView::context;

    // How often a punctuation pattern occurs. The first call of a scan walks the text.
    i32 patterns(PunctuationPattern pattern) const;
    bool has_patterns(std::initializer_list<Occurs<PunctuationPattern>> profile) const;
};

// Everything that a rule may ask once the scan text is indexed: the document view, and the words of the
// slot that the rule set was given.
class RuleView : public DocumentView, public WordView {
public:
    explicit RuleView(ScanContext& context, KeywordSlot slot = KW_SLOT_ALL)
        : DocumentView(context), WordView(*context.keyword_index, slot, text) {}
};

// What the JavaScript rules may ask: the scan view and the words, but not the punctuation patterns, nor the
// context through which they could be counted, not even as a ScanView. These rules weigh the histogram, the
// counts of digits, letters and punctuation, and words, their chains and counts; a pattern that they need is
// a word.
class JsRuleView : public ScanView, public WordView {
public:
    explicit JsRuleView(ScanContext& context)
        : ScanView(context), WordView(*context.keyword_index, KW_SLOT_ALL, text) {}
};

// The histogram counts as many of the one byte as of the other.
inline bool balanced(const ScanView& v, u8 open, u8 close) {
    return v.bytes(open) == v.bytes(close);
}

// Shares of the scan's measures, each named by what it divides by. Which to use:
// - share_of_length and share_of_content: the percent of the whole that a part within 1..whole makes, and 0
//   for any other part, an absent position included. For where a position lies, or how much a stretch covers.
// - percent_of_ and per_mille_of_: plainly part * 100 / whole and part * 1000 / whole, which go past 100% and
//   below 0, and are 0 only for a whole of 0. For how many bytes, patterns or elements there are of a
//   measure.
// - Of any other whole, percent and per_mille (rules/walks.h) divide plainly, and stats_get_percent
//   (content/stats.h) is the share.
// The histogram, its length and the counts of letters, digits and punctuation describe the text before
// comments were stripped and escapes decoded; the length and every position describe the text after.
inline i32 share_of_length(const ScanView& v, Pos part) {
    return stats_get_percent(part.or_minus_one(), v.length);
}
inline i32 share_of_content(const ScanView& v, i32 part) {
    return stats_get_percent(part, v.content.len);
}
inline i32 percent_of_length(const ScanView& v, i64 part) {
    return percent(part, v.length);
}
inline i32 per_mille_of_length(const ScanView& v, i64 part) {
    return per_mille(part, v.length);
}
inline i32 percent_of_content(const ScanView& v, i64 part) {
    return percent(part, v.content.len);
}
inline i32 percent_of_histogram(const ScanView& v, i64 part) {
    return percent(part, v.histogram_length);
}
inline i32 per_mille_of_histogram(const ScanView& v, i64 part) {
    return per_mille(part, v.histogram_length);
}
inline i32 percent_of_punctuation(const ScanView& v, i64 part) {
    return percent(part, v.punctuation);
}

}  // namespace zq
