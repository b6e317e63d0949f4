/*
 * The keyword index is checked against slow, plain searches over the same text, and then at its
 * edges. A test builds a slot from a text and asks for positions, counts, ranges or chains of
 * words; a slot keeps its answers until it is built again. Random texts cover the general case,
 * while fixed ones pin down bounds, line breaks, word boundaries, lack of memory and size. The
 * queries do not agree on what a zero or negative bound means, and several tests exist to hold
 * those differences.
 */
#include "words/keywords.h"

#include "content/text_fixtures.h"
#include "words/keyword_subsets.h"
#include "words/word_view.h"

namespace zq {
namespace {

using Keywords = KeywordFixture;

constexpr KeywordSlot ALL = KW_SLOT_ALL;
constexpr WordId FIRST = w::eval;
constexpr WordId SECOND = w::ubound;

// A word without a text occurs nowhere.
std::vector<i32> naive_positions(const std::string& text, WordId entry) {
    const std::string needle = word(entry);
    std::vector<i32> found;
    // A search for an empty string would succeed at every position, so it has to end here.
    if (needle.empty()) return found;
    // The search moves on by one byte and not by the word's length, so overlapping occurrences are
    // found too.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        found.push_back(static_cast<i32>(at));
    return found;
}

// For each start the next word is taken at its earliest place, which gives the nearest possible
// end. The window is measured from the beginning of the first word to the beginning of the last,
// and that last beginning is returned. With words at 10, 100 and 150 and a window of 50, the start
// at 10 is 140 away and fails, and the one at 100 gives 150.
i32 naive_chain(const std::string& text, i32 window, i32 start, const std::vector<WordId>& words) {
    for (const i32 first : naive_positions(text, words[0])) {
        if (first < start) continue;
        size_t last = first;
        // Each word must begin after the previous one begins, but may overlap it.
        for (size_t i = 1; i < words.size() && last != std::string::npos; ++i)
            last = text.find(word(words[i]), last + 1);
        if (last != std::string::npos && static_cast<i32>(last) - first <= window)
            return static_cast<i32>(last);
    }
    return NOT_FOUND;
}

std::string text_with(std::initializer_list<std::pair<size_t, WordId>> words) {
    std::string text;
    // Positions must ascend and leave room for the word before: the subtraction is unsigned, and a
    // smaller position would ask for a huge filler.
    for (const auto& [position, entry] : words)
        text += std::string(position - text.size(), '#') + word(entry);
    return text;
}

TEST_F(Keywords, TheIndexAgreesWithAPlainSearch) {
    // Whole words, and near misses that break off or go wrong in their last byte.
    std::vector<std::string> pieces;
    for (i32 id = 1; id <= WORD_COUNT; ++id) {
        if (!kw_has_text(WordId{id})) continue;
        const std::string entry = word(WordId{id});
        const std::string cut = entry.substr(0, entry.size() - 1);
        pieces.insert(pieces.end(), {entry, cut, cut + '\0', entry.substr(1)});
    }
    RandomTexts texts(pieces);
    // The sizes go from a few pieces to thousands, so short texts and long ones are both compared.
    for (const i32 most_pieces : {2, 3, 4, 5, 300, 1000, 3000, 9000}) {
        const std::string text = texts.next(most_pieces);
        ASSERT_EQ(build(text), RES_OK);
        size_t total = 0;
        i32 distinct = 0;
        for (i32 id = 1; id <= WORD_COUNT; ++id) {
            const std::vector<i32> expected = naive_positions(text, WordId{id});
            ASSERT_EQ(positions(WordId{id}), expected) << word(WordId{id});
            // The totals are added up from the plain search, so the two counting queries are
            // checked against it and not against the index's own positions.
            total += expected.size();
            distinct += !expected.empty();
        }
        EXPECT_EQ(kw_count_total(*index_, ALL), total);
        EXPECT_EQ(kw_count_distinct(*index_, ALL), distinct);
    }
}

// Odd ids stand alone at position 0. Even ones follow 2025 to 2054 filler bytes: id 10, for
// example, starts at 2030. Dropping the final byte must then leave no occurrence, which would fail
// if the index took a word as complete before its end or read beyond the text.
TEST_F(Keywords, EveryWordIsFoundAtTheVeryEndButNotCutShort) {
    for (i32 id = 1; id <= WORD_COUNT; ++id) {
        if (!kw_has_text(WordId{id})) continue;
        // The word comes to lie before, across and after the end of the scanner's first block.
        const std::string text = std::string(id % 2 ? 0 : 2025 + id / 2 % 30, '\1') + word(WordId{id});
        ASSERT_EQ(build(text), RES_OK);
        ASSERT_EQ(positions(WordId{id}), naive_positions(text, WordId{id})) << id;
        ASSERT_EQ(build(text.substr(0, text.size() - 1)), RES_OK);
        ASSERT_TRUE(positions(WordId{id}).empty()) << id;
    }
}

// The slots are filled in turn and checked at the end, so a build that disturbed another slot
// would show in the counts.
TEST_F(Keywords, EachSlotKnowsItsOwnWordsAndText) {
    std::string text;
    for (i32 id = 1; id <= WORD_COUNT; ++id) text += word(WordId{id});
    ASSERT_EQ(build(text, KW_SLOT_TYPING), RES_OK);
    // Filling the typing slot must not make the full slot answer.
    EXPECT_EQ(kw_find_first(*index_, ALL, FIRST, 0), NOT_FOUND);
    ASSERT_EQ(build(text, KW_SLOT_WINSCRIPT), RES_OK);
    ASSERT_EQ(build(word(FIRST)), RES_OK);
    // An empty text is refused and leaves the slot as it was: the next line still finds the word
    // of the build before.
    EXPECT_EQ(build(""), RES_BAD_ARGUMENT);
    EXPECT_EQ(positions(FIRST), std::vector{0});
    // Words without a text can occur nowhere, so they are left out of the expected number.
    const auto with_text = [](WordList words) {
        return std::ranges::count_if(words, [](WordId entry) { return kw_has_text(entry); });
    };
    EXPECT_EQ(kw_count_distinct(*index_, KW_SLOT_TYPING), with_text(TYPING_WORDS));
    EXPECT_EQ(kw_count_distinct(*index_, KW_SLOT_WINSCRIPT), with_text(WINSCRIPT_WORDS));
    EXPECT_TRUE(positions(WordId{WORD_COUNT + 1}).empty());
}

// Table, index and build are tried in order, each depending on the one before. The status kept is
// that of the last step reached, so it names the failure wherever the allocation was refused.
TEST_F(Keywords, RunningOutOfMemoryLeavesNothingBehind) {
    // The CR has the text copied before it is indexed.
    const ExactText text(repeat(word(FIRST), 20000) + "\r");
    const HostContext& context = host_.context();
    host_.fail_each_allocation([&] {
        KeywordTable* table = nullptr;
        KeywordIndex* index = nullptr;
        Status status = kw_create_table(&table, context);
        if (table) status = kw_create_index(&index, *table, context);
        if (index) {
            status = kw_build_index(*index, ALL, text, context);
            // An index whose build failed must answer that it holds nothing, not give part of the
            // occurrences.
            EXPECT_EQ(kw_has_in_range(*index, ALL, FIRST, 0, 0), status == RES_OK);
        }
        EXPECT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        // The index goes back before the table that it was created from, and both inside the
        // action, because the host compares what is outstanding after each run.
        kw_destroy_index(index, context);
        kw_destroy_table(table, context);
    });
}

// The CR of U+2028 or U+2029 parts tokens as a blank does: a word spelt with a blank is found across it.
TEST_F(Keywords, AWordsBlankMatchesALineSeparator) {
    const std::string var_blank = word(w::var_blank);
    // The text below cuts off the word's last character and puts a CR in its place, which makes
    // sense just when that character is a blank.
    ASSERT_EQ(var_blank.back(), ' ');
    const std::string text = "x " + var_blank.substr(0, var_blank.size() - 1) + "\ra " + var_blank;
    ASSERT_EQ(build(text), RES_OK);
    // The first occurrence, behind "x ", has the CR for its blank; the second ends the text and
    // has its own.
    EXPECT_EQ(positions(w::var_blank),
              (std::vector<i32>{2, static_cast<i32>(text.size() - var_blank.size())}));
}

// The word with a line feed for its first blank, or its last.
std::string broken_at(WordId entry, bool last = false) {
    std::string text = word(entry);
    // The word must contain a blank, since the result of the search is used as an index unchecked.
    text[last ? text.rfind(' ') : text.find(' ')] = '\n';
    return text;
}

// JavaScript goes on over a line break behind `var`, `new` or `function`, as over a blank, while VBScript
// ends a statement there. The text's own line feed stays where rules read lines.
TEST_F(Keywords, AWordsBlankBehindAKeywordMatchesALineFeedInJavaScript) {
    const std::string var = word(w::var_blank).substr(0, word(w::var_blank).size() - 1);
    // Each row gives the positions expected when line feeds follow JavaScript. In the first, five
    // bytes come before the keyword, so the word is found at 5 although a line feed stands for its
    // blank. Rows with an empty list show where a line feed must not count: before the keyword,
    // behind a longer name, behind a dot, or with no such keyword in front.
    const struct {
        const char* what;
        std::string text;
        WordId entry;
        std::vector<i32> in_javascript;
    } cases[] = {
        {"a keyword that ends the word", "x=1;\n" + broken_at(w::var_blank) + "a", w::var_blank, {5}},
        {"its blank as it stands", word(w::var_blank), w::var_blank, {0}},
        {"a keyword in front, at the text's start",
         broken_at(w::new_activexobject),
         w::new_activexobject,
         {0}},
        {"a keyword inside",
         "x" + broken_at(w::paren_close_brace_blank_var_blank, true),
         w::paren_close_brace_blank_var_blank,
         {1}},
        {"a blank in front of the keyword",
         broken_at(w::paren_close_brace_blank_var_blank),
         w::paren_close_brace_blank_var_blank,
         {}},
        {"no keyword in front", broken_at(w::end_if), w::end_if, {}},
        {"a name that ends in a keyword", "re" + broken_at(w::new_blank) + "x", w::new_blank, {}},
        {"a property named as a keyword", "a." + broken_at(w::new_blank) + "x", w::new_blank, {}},
        {"across a blank and a line feed", var + " \nx", w::var_blank, {0}},
        {"behind a line separator", "\r" + broken_at(w::function_blank) + "f", w::function_blank, {1}},
        {"a word in front that has a line feed", var + word(w::newline_set_blank), w::var_blank, {0}},
        // No word spells `else` with a blank: VBScript's "else" LF "set " keeps its word.
        {"a keyword that no word spells with a blank",
         word(w::else_) + word(w::newline_set_blank),
         w::newline_set_blank,
         {static_cast<i32>(word(w::else_).size())}},
    };
    for (const auto& c : cases) {
        // The typing slot holds a part of the words, so a row is tried there just when its word
        // belongs to it. There the build is given no line feed mode, yet the JavaScript positions
        // are expected.
        if (kw_slot_has_word(KW_SLOT_TYPING, c.entry)) {
            ASSERT_EQ(build(c.text, KW_SLOT_TYPING), RES_OK);
            EXPECT_EQ(positions(c.entry, KW_SLOT_TYPING), c.in_javascript) << c.what;
        }
        ASSERT_EQ(build(c.text, ALL, LineFeeds::JAVASCRIPT), RES_OK);
        EXPECT_EQ(positions(c.entry), c.in_javascript) << c.what;
        // Elsewhere a line feed is no blank, and a CR is one for every word.
        std::string as_written = c.text;
        // The plain search compares bytes, so the CR is turned into a blank for it while line
        // feeds stay as they are. The first row then has no match, as its word is broken by a line
        // feed.
        std::ranges::replace(as_written, '\r', ' ');
        ASSERT_EQ(build(c.text), RES_OK);
        EXPECT_EQ(positions(c.entry), naive_positions(as_written, c.entry)) << c.what;
    }
}

// Line feeds are looked for many bytes at a time: one behind a keyword is found at every place.
TEST_F(Keywords, ALineFeedBehindAKeywordIsFoundWhereverItStands) {
    for (const WordId entry :
         {w::var_blank, w::new_activexobject, w::eval_function_m_c_h_function_z_i_close}) {
        const std::string broken = broken_at(entry, true);
        // Forty starting places move the line feed across the bytes that are examined together,
        // and up to two bytes behind the word vary the end of the text.
        for (size_t before = 0; before < 40; ++before) {
            const std::string text = std::string(before, 'r') + "\n;" + broken + std::string(before % 3, 'n');
            ASSERT_EQ(build(text, ALL, LineFeeds::JAVASCRIPT), RES_OK);
            // The line feed and semicolon in front take two bytes, so with 7 bytes of filler the
            // word is expected at 9.
            EXPECT_EQ(positions(entry), std::vector{static_cast<i32>(before + 2)}) << word(entry) << before;
        }
    }
}

// A lower bound of zero or less takes in the start, and an upper bound of 0 means none, while an
// upper bound of -1 leaves nothing. From 100 to 100 finds the word at 100, as both ends count.
TEST_F(Keywords, RangesIncludeBothEndsAndZeroMeansNoBound) {
    ASSERT_EQ(build(text_with({{0, FIRST}, {100, FIRST}, {200, FIRST}})), RES_OK);
    const struct {
        i32 from, to, count;
    } cases[] = {{0, 0, 3},     {-5, 0, 3},  {100, 0, 2}, {201, 0, 0},  {100, 100, 1},
                 {101, 199, 0}, {1, 200, 2}, {0, -1, 0},  {200, 100, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(kw_count_in_range(*index_, ALL, FIRST, c.from, c.to), c.count) << c.from << ".." << c.to;
        EXPECT_EQ(kw_has_in_range(*index_, ALL, FIRST, c.from, c.to), c.count > 0) << c.from << ".." << c.to;
        // With both limits at 2 the query gives back a count of 2 and turns every other count in
        // the table into 0.
        EXPECT_EQ(kw_count_in_range_between(*index_, ALL, FIRST, c.from, c.to, 2, 2), c.count == 2 ? 2 : 0);
    }
    EXPECT_EQ(kw_find_first(*index_, ALL, FIRST, 100), 100);
    // The ordinal counts from zero over the whole slot: the first occurrence from 101 on is the
    // third, number 2.
    EXPECT_EQ(kw_find_first_ordinal(*index_, ALL, FIRST, 101), 2);
    EXPECT_EQ(kw_find_first_ordinal(*index_, ALL, FIRST, 201), NOT_FOUND);
    EXPECT_EQ(kw_find_last_upto(*index_, ALL, FIRST, 199), 100);
    // In this query 0 is a real position and not a missing bound: it finds the word at 0, not the
    // one at 200.
    EXPECT_EQ(kw_find_last_upto(*index_, ALL, FIRST, 0), 0);
    EXPECT_EQ(kw_find_last_upto(*index_, ALL, FIRST, -1), NOT_FOUND);
}

// The view reads an upper bound of 0 as no bound and gives 200, unlike the plain function, which
// gives 0 for the same text. An empty Pos or -1 finds nothing, so a failed search passed on as a
// bound does not widen the next one.
TEST_F(Keywords, TheViewsLastHasTheSameNoBoundAsEveryOtherQuery) {
    const std::string text = text_with({{0, FIRST}, {100, FIRST}, {200, FIRST}});
    ASSERT_EQ(build(text), RES_OK);
    const ExactText exact(text);
    const WordView words(*index_, ALL, exact);
    const struct {
        Pos to, last;
    } cases[] = {{0, 200}, {199, 100}, {100, 100}, {1, 0}, {-1, Pos()}, {Pos(), Pos()}};
    for (const auto& c : cases) {
        const Pos last = words.last(FIRST, c.to);
        EXPECT_EQ(last.or_minus_one(), c.last.or_minus_one()) << c.to.or_minus_one();
    }
    EXPECT_EQ(words.count(FIRST, 0, 0), 3);
}

TEST_F(Keywords, ASmallerSlotRefusesAWordThatItNeverHolds) {
    // VBScript's slot has no event: asked there, the word could never be found.
    static_assert(std::ranges::find(WINSCRIPT_WORDS, w::event) == std::end(WINSCRIPT_WORDS));
    const std::string text = word(w::event) + ' ' + word(w::ubound);
    ASSERT_EQ(build(text, KW_SLOT_WINSCRIPT), RES_OK);
    const ExactText exact(text);
    const WordView words(*index_, KW_SLOT_WINSCRIPT, exact);
    EXPECT_TRUE(words.has(w::ubound));
    // The death is expected in debug builds; in others the statement simply runs. The cast
    // discards the result, which is of no interest.
    EXPECT_DEBUG_DEATH(static_cast<void>(words.has(w::event)), "never holds");
    // One word outside the slot is enough, even behind another that the slot holds.
    EXPECT_DEBUG_DEATH(static_cast<void>(words.seq(10, {w::ubound, w::event})), "never holds");
}

// A letter touching the word breaks the boundary on its side, as Q and q do here. A digit, an
// underscore and the byte E9 do not.
TEST_F(Keywords, OnlyALetterBreaksAWordBoundary) {
    const std::string entry = word(FIRST);
    const struct {
        std::string text;
        bool left, right;
    } cases[] = {{entry, true, true},
                 {"Q" + entry + "1", false, true},
                 {"_" + entry + "q", true, false},
                 {"\xE9" + entry + "\xE9", true, true}};
    for (const auto& c : cases) {
        const ExactText text(c.text);
        ASSERT_EQ(build(c.text), RES_OK);
        EXPECT_EQ(kw_find_whole_word(*index_, ALL, FIRST, 0, text, WB_LEFT) != NOT_FOUND, c.left) << c.text;
        EXPECT_EQ(kw_find_whole_word(*index_, ALL, FIRST, 0, text, WB_RIGHT) != NOT_FOUND, c.right) << c.text;
        // A whole word needs both sides, so the count is 1 when both flags hold and 0 otherwise.
        EXPECT_EQ(kw_count_whole_words(*index_, ALL, text, {SECOND, FIRST}), c.left && c.right) << c.text;
    }
}

// Three words and short fillers make repeated and nested starts frequent, where a shortcut in the
// search could settle on the wrong one. Every fiftieth round takes a long text and a chain of 30
// words.
TEST_F(Keywords, ChainsAgreeWithTryingEveryStart) {
    const WordId alphabet[] = {FIRST, SECOND, w::null};
    RandomTexts texts({word(FIRST), word(SECOND), word(w::null), "#", "#########"});
    for (i32 round = 0; round < 3000; ++round) {
        const bool is_long = round % 50 == 0;
        const std::string text = texts.next(is_long ? 400 : 40);
        ASSERT_EQ(build(text), RES_OK);
        std::vector<WordId> words(is_long ? 30 : 1 + texts.below(4));
        for (WordId& entry : words) entry = alphabet[texts.below(std::size(alphabet))];
        const i32 window = texts.below(is_long ? 1000 : 40);
        const i32 start = texts.below(30);
        const i32 limit = texts.below(text.size());

        const i32 end = naive_chain(text, window, start, words);
        ASSERT_EQ(kw_find_sequence(*index_, ALL, window, start, words), end) << text;
        // A limit hides a chain that ends beyond it and changes nothing else: a chain that is
        // missing stays missing.
        ASSERT_EQ(kw_find_sequence(*index_, ALL, window, start, words, limit), end > limit ? NOT_FOUND : end);
        const ExactText exact(text);
        const WordView view(*index_, ALL, exact);
        // Taking 15 off makes some starts negative, and the view treats these as 0: a start of 4
        // becomes -11 and is searched from the beginning.
        ASSERT_EQ(view.chain(window, words, start - 15).or_minus_one(),
                  naive_chain(text, window, std::max(start - 15, 0), words));
        // Order alone counts here, so the comparison uses the widest possible window.
        ASSERT_EQ(view.in_order(words), naive_chain(text, INT32_MAX, 0, words) >= 0);
    }
}

// The same start of -1 is read as the beginning by chain, and refused by seq and the plain
// function. From 100 to 150 is exactly the window of 50, so the window includes its edge; the
// start at 10 is too far away.
TEST_F(Keywords, ChainsDifferOnANegativeStart) {
    const std::string text = text_with({{10, FIRST}, {100, FIRST}, {150, SECOND}});
    ASSERT_EQ(build(text), RES_OK);
    const ExactText exact(text);
    const WordView view(*index_, ALL, exact);
    EXPECT_EQ(*view.chain(50, {FIRST, SECOND}, -1), 150);
    EXPECT_FALSE(view.seq(50, {FIRST, SECOND}, -1));
    EXPECT_EQ(kw_find_sequence(*index_, ALL, 50, -1, {FIRST, SECOND}), NOT_FOUND);
    // A negative window or an empty list of words matches nothing.
    EXPECT_EQ(kw_find_sequence(*index_, ALL, INT32_MIN, 0, {FIRST, SECOND}), NOT_FOUND);
    EXPECT_EQ(kw_find_sequence(*index_, ALL, 50, 0, {}), NOT_FOUND);
}

TEST_F(Keywords, AHugeTextOfOneWordIsIndexedAndSearchedInTime) {
    constexpr i32 COUNT = 500'000;
    const std::string piece = word(FIRST) + '#';
    ASSERT_EQ(build(repeat(piece, COUNT)), RES_OK);
    const i32 step = static_cast<i32>(piece.size());
    EXPECT_EQ(kw_count_in_range(*index_, ALL, FIRST, 0, 0), COUNT);
    EXPECT_EQ(kw_find_last_upto(*index_, ALL, FIRST, INT32_MAX), (COUNT - 1) * step);
    // Three words in a row span two steps and the window allows one, so each of the half million
    // starts fails. This is the costly case for a search that walks the chain again from every
    // start.
    EXPECT_EQ(kw_find_sequence(*index_, ALL, step, 0, {FIRST, FIRST, FIRST}), NOT_FOUND);
}

}  // namespace
}  // namespace zq
