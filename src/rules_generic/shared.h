// What rules in several tables of the generic set ask: how much of a script is markup or was stripped, walks
// of words and tags, and loaders that more than one table looks for.
#pragma once

#include "content/punctuation.h"
#include "rules/techniques.h"

namespace zq {

// A script of min..max bytes with next to no markup around it.
inline bool is_bare_script(const RuleView& v, i32 min, i32 max = INT32_MAX) {
    return between(v.length, min, max) && v.page.element_count() < 10;
}

// The same, and stripping its comments and escapes took away at most `slack` bytes.
inline bool is_plain_script(const RuleView& v, i32 min, i32 max, i32 slack) {
    return is_bare_script(v, min, max) && between(v.content.len, v.length, v.length + slack);
}

// The plus signs with a quote at most two bytes away on either side, in a window of the content.
i32 count_quoted_pluses(const RuleView& v, i32 from, i32 length);
// Whether 2 KB from each inner fifth of the content hold more than `count` of them.
bool quoted_pluses_throughout(const RuleView& v, i32 count);

// The bytes that a base64 text is made of, without its padding.
i32 count_base64_bytes(TextSpan text);

// A loader that throws from removeChild, then decodes a list of fractions.
bool is_remove_child_loader(const RuleView& v);

// Whether a VBScript item holds the calls of one control's exploit and names the id of an object of its
// class.
bool scripts_exploited_object(const RuleView& v);

// A plain script (is_plain_script) that is not wrapped in a page.
inline bool is_plain_script_file(const RuleView& v, i32 min, i32 max, i32 slack) {
    return is_plain_script(v, min, max, slack) && !v.page.has(TAG_HTML);
}
// A bare script (is_bare_script) that is not wrapped in a page, however much stripping its comments and
// escapes took away.
inline bool is_bare_script_file(const RuleView& v, i32 min, i32 max) {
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
