// The measures in which rules describe a family of scripts, and the element walks that several of them make.
#pragma once

#include "rules_generic/shapes.h"

namespace zq {

// A plain script that is not wrapped in a page.
inline bool is_script_file(const RuleView& v, i32 min, i32 max, i32 slack) {
    return is_plain_script(v, min, max, slack) && !v.page.has(TAG_HTML);
}
// The same, however much stripping its comments and escapes took away.
inline bool is_script_file(const RuleView& v, i32 min, i32 max) {
    return is_bare_script(v, min, max) && !v.page.has(TAG_HTML);
}

inline bool has_each_pattern(const RuleView& v, std::initializer_list<PunctuationPattern> patterns) {
    return std::ranges::all_of(patterns,
                               [&v](PunctuationPattern pattern) { return v.patterns(pattern) > 0; });
}

// The calls of a computed member, a[b](c), in the last bytes of the text.
inline i32 count_closing_calls(const RuleView& v, i32 tail) {
    return count_pattern(v.text.last(tail), "](");
}

inline bool has_whole_words(const RuleView& v, WordList words) {
    return std::ranges::all_of(words, [&v](WordId word) { return v.whole(word).found(); });
}

// Whether each of the words occurs exactly so often in the range.
inline bool each_occurs(const RuleView& v, i32 times, WordList words, Pos from = 0, Pos to = 0) {
    return from && to &&
           std::ranges::all_of(words, [&](WordId word) { return v.count(word, from, to) == times; });
}
inline bool each_once(const RuleView& v, WordList words, Pos from = 0, Pos to = 0) {
    return each_occurs(v, 1, words, from, to);
}

// The position of the last word when each is searched from the one before it.
inline Pos follow(const RuleView& v, WordList words) {
    Pos position = 0;
    for (const WordId word : words) position = v.first(word, position);
    return position;
}

// Whether the page has so many nodes of each tag, end tags included.
inline bool has_tags(const RuleView& v, std::initializer_list<Occurs<TagId>> profile) {
    return std::ranges::all_of(
        profile, [&v](const auto& row) { return between(v.page.count(row.what), row.low, row.high); });
}

class StartTagCursor {
public:
    StartTagCursor(Node first, i32 limit) : node_(first), left_(limit) { skip_other_nodes(); }

    bool done() const { return !node_ || left_ <= 0; }
    Node get() const { return node_; }
    void advance() {
        node_ = node_.next_same();
        --left_;
        skip_other_nodes();
    }

private:
    void skip_other_nodes() {
        while (node_ && !node_.is_start()) node_ = node_.next_same();
    }

    Node node_;
    i32 left_;
};

// The first `limit` start tags of one kind; end tags and empty tags do not count.
inline Walk<StartTagCursor> start_tags(const RuleView& v, TagId tag, i32 limit = INT32_MAX) {
    return Walk(StartTagCursor(v.page.first(tag), limit));
}

inline bool starts_with_any(TextSpan text, std::initializer_list<TermId> terms) {
    return std::ranges::any_of(terms, [text](TermId term) { return starts_with(text, term); });
}

inline bool contains_all(TextSpan text, std::initializer_list<TermId> terms) {
    return std::ranges::all_of(terms, [text](TermId term) { return contains(text, term); });
}

// The text of the first element of a tag.
inline TextSpan tag_text(const RuleView& v, TagId tag) {
    return html_get_tag_text(v.page.document(), tag);
}

}  // namespace zq
