/*
 * Checks the small vocabulary in which rules are written: positions that may be absent, byte
 * patterns, walks over quoted strings and the queries of a rule view. Much of it rests on one
 * agreement, that a query given an absent position comes to nothing, so that a rule can chain
 * lookups without testing the steps between. The fixture indexes a text of 60 bytes for its tests,
 * which query it through a RuleView or hand the same context to the rule runner and read the
 * detections from the fixture's list.
 */
#include "content/punctuation.h"
#include "env/variables.h"
#include "rules/runner.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

constexpr Pos ABSENT;
// An absent position compares false in both directions, even with `!=` and with itself, so
// negating a condition is not the same as asking for its opposite.
static_assert(!(ABSENT < 5) && !(ABSENT >= 5) && !(ABSENT == ABSENT) && !(ABSENT != 5) &&
              !between(ABSENT, -9, 9));
static_assert(!(ABSENT + 1) && !(7 - ABSENT) && !(Pos(7) / 0) && !ABSENT.at_least(0) && !Pos::of(NOT_FOUND));
static_assert(Pos(3) - 10 == -7 && ABSENT.or_else(4) == 4 && ABSENT.or_minus_one() == -1);

// The JavaScript rules can ask neither for the punctuation patterns nor for the context that counts them, not
// even through the scan view that their view is.
template <typename View>
concept CountsPatterns = requires(const View& v) {
    v.patterns(PUNCT_PLUS_QUOTE);
};
template <typename View>
concept ReachesContext = requires(const View& v) {
    v.context();
};
static_assert(CountsPatterns<RuleView> && CountsPatterns<DocumentView> && !CountsPatterns<JsRuleView>);
static_assert(ReachesContext<RuleView> && ReachesContext<DocumentView> && !ReachesContext<JsRuleView> &&
              !ReachesContext<ScanView>);

TEST(Walks, PatternsMatchOnlyInsideTheText) {
    // `starts` is the number of positions at which a match may begin, 0 to starts - 1. In "xx1,2,"
    // with 3, the match at 2 counts although it ends at 3, and the one at 4 does not.
    const struct {
        const char *why, *text, *pattern;
        i32 starts, count;
    } cases[] = {
        {"the space is optional, and only one", "a+='x' b+= \"y\" c+=  'z'", "+=_Q", 99, 2},
        {"matches overlap", "1234", "DD", 99, 3},
        {"any byte is not the end", "()x()", "()A", 99, 1},
        {"a match may run past the last start", "xx1,2,", "D,", 3, 1},
        {"and may not begin after it", "xx+'", "+Q", 2, 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(count_pattern(row.text, row.pattern, row.starts), row.count) << row.why;
    // The `=` at 2 fits up to the bracket, but b follows where a quote is needed, so the search
    // moves on to 6.
    EXPECT_EQ(*find_pattern("a = [b=['", "=_[Q"), 6);
    EXPECT_FALSE(matches_at("ab", -1, "Aa"));
}

TEST(Walks, QuotedStringsIncludeEmptyOnesAndEndAtAnOpenOne) {
    std::vector<std::string> found;
    // The last double quote has no partner, so the walk ends there and the 'x' behind it is not
    // taken for a string.
    for (const TextSpan string : quoted_strings(R"(f('', "it's", 'a\'b')+"open 'x')"))
        found.push_back(str(string));
    EXPECT_EQ(found, (std::vector<std::string>{"", "it's", R"(a\'b)"}));
    EXPECT_EQ(str(first_dominant_string("'1234' '12345'", 45, 10)), "12345");
}

class Notation : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kw_create_table(&table_, host()), RES_OK);
        ASSERT_EQ(kw_create_index(&context_.keyword_index, *table_, host()), RES_OK);
        ASSERT_EQ(env_create(&context_.variables, host()), RES_OK);
        ASSERT_EQ(result_create(&results_, host()), RES_OK);
        context_.keywords = table_;
        context_.host = &host();
        context_.punct_counts = &counts_;
        context_.content =
            context_.text = {reinterpret_cast<u8*>(text_.data()), static_cast<i32>(text_.size())};
        // Comes last because it reads the text set just above and needs both the table and the
        // index.
        ASSERT_EQ(kw_build_index(*context_.keyword_index, KW_SLOT_ALL, context_.text, host()), RES_OK);
    }

    void TearDown() override {
        result_destroy(results_, host());
        env_destroy(context_.variables, host());
        kw_destroy_index(context_.keyword_index, host());
        kw_destroy_table(table_, host());
    }

    const HostContext& host() const { return host_.context(); }

    std::vector<u32> reported() const {
        std::vector<u32> numbers;
        for (const DetectionNode* node = results_->head; node; node = node->next)
            numbers.push_back(node->number);
        return numbers;
    }

    // The word stands at 0, 20 and 40.
    std::string text_ = repeat((word(w::eval) + std::string(20, '~')).substr(0, 20), 3);
    TestHost host_{"", {.switched_off = {102}}};
    KeywordTable* table_ = nullptr;
    PunctuationCounts counts_{};
    ScanContext context_{};
    ResultList* results_ = nullptr;
};

TEST_F(Notation, QueriesFromOrToAnAbsentPositionFail) {
    const RuleView v(context_);
    EXPECT_FALSE(v.has(w::eval, ABSENT) || v.has(w::eval, 0, ABSENT) || v.has_none({w::execute}, ABSENT));
    EXPECT_FALSE(v.first(w::eval, ABSENT) || v.last(w::eval, ABSENT) || v.seq(99, {w::eval}, ABSENT));
    EXPECT_EQ(v.count(w::eval, 0, ABSENT), 0);
    EXPECT_TRUE(v.slice(0, ABSENT).empty() && v.occurrences(w::eval, ABSENT).empty());
}

TEST_F(Notation, BoundsFollowTheIndex) {
    const RuleView v(context_);
    // An upper bound of 0 sets no limit, so the words at 20 and 40 count. In the next check 40 is
    // a real bound, and is itself included.
    EXPECT_EQ(v.count(w::eval, 20, 0), 2);
    EXPECT_TRUE(std::ranges::equal(v.occurrences(w::eval, 1, 40), std::array{20, 40}));
    EXPECT_EQ(neighbours(v.occurrences(w::eval)).count([](Neighbours pair) { return pair.gap() == 20; }), 2);
    EXPECT_FALSE(v.seq(20, {w::eval, w::eval}, -1));
    EXPECT_EQ(*v.chain(20, {w::eval, w::eval}, -1), 20);
    // Three words make two neighbouring pairs, 0 to 20 and 20 to 40, so the second repetition has
    // to begin at the word where the first ended.
    EXPECT_EQ(*v.seq_repeated(2, 20, {w::eval, w::eval}), 40);
    EXPECT_FALSE(v.seq_repeated(2, 20, {w::eval, w::eval}, 0, 1));
}

TEST_F(Notation, WindowsAreCutToTheText) {
    const RuleView v(context_);
    EXPECT_EQ(v.window(-5, 8).len, 3);
    EXPECT_EQ(v.window(58, 8).len, 2);
    EXPECT_TRUE(v.window(61, 8).empty() && v.slice(9, 3).empty());
    EXPECT_EQ(v.at(60) + v.at(-1), 0);
    EXPECT_EQ(*v.find_bytes(-5, 99, span_of(word(w::eval))), 0);
    // The word at 0 begins too early, and the one at 20 does not lie wholly inside the range.
    EXPECT_FALSE(v.find_bytes(1, 20, span_of(word(w::eval))));
}

bool always(const RuleView&) {
    return true;
}

TEST_F(Notation, RunnerGoesOnUntilADetectionIsFinal) {
    const Rule first[] = {{100, kind::suspicious_script, always},
                          {[](const RuleView&) {
                              return Detection{101, kind::suspicious_downloader, 2};
                          }},
                          {102, kind::script_downloader, always}};
    const Rule second[] = {{[](const RuleView&) {
                               return Detection{103, kind::script_downloader, 2};
                           }},
                           {104, kind::script_downloader, always}};
    EXPECT_EQ(rules_run(&context_, results_, {first, second, first}), RES_OK);
    // 100 and 101 are not final, 102 is switched off in the fixture, and 103 ends the run before
    // 104 and the third list. The final detection stands at the head although it came last. The 2
    // puts 101 in the list twice, but 103 is there once.
    EXPECT_EQ(reported(), (std::vector<u32>{103, 100, 101, 101}));
}

TEST_F(Notation, RunnerPassesFailuresUp) {
    // The rule fails and holds at the same time; the failure must win, so 100 is not reported.
    const Rule failing[] = {
        {100, kind::script_downloader, [](const RuleView& v) { return v.fail(RES_BAD_DATA), true; }}};
    EXPECT_EQ(rules_run(&context_, results_, {failing}), RES_BAD_DATA);
    const Rule reporting[] = {{100, kind::script_downloader, always}};
    host_.heap.fail_request(1);
    EXPECT_EQ(rules_run(&context_, results_, {reporting}), RES_OUT_OF_MEMORY);
    EXPECT_EQ(rules_run(nullptr, results_, {reporting}), RES_BAD_ARGUMENT);
    EXPECT_TRUE(reported().empty());
}

}  // namespace
}  // namespace zq
