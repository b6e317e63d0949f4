#include "html/substring_search.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

class SubstringSearch : public testing::Test {
protected:
    // For each needle, whether the search found it.
    std::vector<bool> search(const std::vector<std::string>& needles, const std::vector<std::string>& texts,
                             bool proper) {
        const auto found = std::make_unique<bool[]>(needles.size());
        std::vector<SubstringQuery> queries;
        for (size_t i = 0; i < needles.size(); ++i) queries.push_back({span_of(needles[i]), &found[i]});
        std::vector<TextSpan> spans(texts.begin(), texts.end());
        const auto run = proper ? find_proper_substrings : find_substrings;
        EXPECT_EQ(run(queries, spans, host_.context()), RES_OK);
        return std::vector<bool>(found.get(), found.get() + needles.size());
    }

    TestHost host_;
};

// Small alphabets, so that needles overlap, share prefixes and suffixes, and often occur.
TEST_F(SubstringSearch, FindsWhatASearchOfEachNeedleInEachTextFinds) {
    RandomTexts pieces({"a", "b", "ab", "ba", "aab"});
    for (int round = 0; round < 2'000; ++round) {
        std::vector<std::string> needles(1 + pieces.below(6));
        for (std::string& needle : needles) needle = pieces.next(4);
        std::vector<std::string> texts(pieces.below(4));
        for (std::string& text : texts) text = pieces.next(8);

        for (const bool proper : {false, true}) {
            const std::vector<bool> found = search(needles, texts, proper);
            for (size_t i = 0; i < needles.size(); ++i) {
                const bool expected = std::ranges::any_of(texts, [&](const std::string& text) {
                    return text.find(needles[i]) != std::string::npos && (!proper || text != needles[i]);
                });
                ASSERT_EQ(found[i], expected) << needles[i] << (proper ? " properly" : "");
            }
        }
    }
}

// A search of each needle in each text would take minutes here.
TEST_F(SubstringSearch, TakesTimeThatGrowsWithTheBytesAlone) {
    constexpr size_t COUNT = 100'000;
    std::vector<std::string> needles(COUNT);
    std::vector<std::string> texts(COUNT);
    for (size_t i = 0; i < COUNT; ++i) {
        needles[i] = "id" + std::to_string(i) + "x";
        texts[i] = "t" + std::to_string(COUNT + i) + "x";
    }
    texts.back() += needles[COUNT / 2];
    const std::vector<bool> found = search(needles, texts, false);
    EXPECT_EQ(std::ranges::count(found, true), 1);
    EXPECT_TRUE(found[COUNT / 2]);
}

}  // namespace
}  // namespace zq
