/*
 * The fixture calls the second part of the command rules directly on a hand-filled context,
 * without the module's entry points. Each text is laid into the context, given a histogram and
 * indexed, and then the rules run and the reported numbers are collected. One context serves all
 * the texts, so the state that a run leaves behind has to be reset before the next.
 */
#include "content/stats.h"
#include "core/results.h"
#include "env/variables.h"
#include "rules_wsh/rules.h"
#include "support/test_host.h"
#include "support/text.h"
#include "words/keywords.h"

namespace zq {
namespace {

// The command rules over a page whose text facts were never published, as when an exclusion word held them
// back: the digits must still be counted, from the histogram.
class UnpublishedFacts : public testing::Test {
protected:
    // The index is created from the table, so the table comes first. The context then borrows the
    // table, the host and the counts from the fixture and owns none of these three.
    void SetUp() override {
        ASSERT_EQ(kw_create_table(&table_, host()), RES_OK);
        ASSERT_EQ(kw_create_index(&context_.keyword_index, *table_, host()), RES_OK);
        ASSERT_EQ(env_create(&context_.variables, host()), RES_OK);
        context_.keywords = table_;
        context_.host = &host();
        context_.punct_counts = &counts_;
        context_.content_type = CT_HTML;
    }

    // Things go back in the reverse order of their creation, the index before the table it was
    // made from. This happens before the host member is destroyed, whose destructor checks that
    // nothing is outstanding.
    void TearDown() override {
        env_destroy(context_.variables, host());
        kw_destroy_index(context_.keyword_index, host());
        kw_destroy_table(table_, host());
    }

    const HostContext& host() const { return host_.context(); }

    // The text is taken by value because the context points into its bytes without copying them.
    // Those pointers are good until this call returns, and the next call replaces them.
    std::vector<u32> reported(std::string text) {
        ResultList* results = nullptr;
        EXPECT_EQ(result_create(&results, host()), RES_OK);
        context_.content =
            context_.text = {reinterpret_cast<u8*>(text.data()), static_cast<i32>(text.size())};
        // The histogram and its length must describe the same text as the index, since the digits
        // are counted from the histogram here.
        stats_build_histogram(context_.text, context_.histogram);
        context_.histogram_length = context_.text.len;
        // The counts and the flag are cleared together, or the counts of the previous text could
        // pass for those of this one.
        counts_ = {};
        context_.punct_counted = false;
        EXPECT_EQ(kw_build_index(*context_.keyword_index, KW_SLOT_ALL, context_.text, host()), RES_OK);
        EXPECT_EQ(wshrules_run_part2(&context_, results), RES_OK);
        std::vector<u32> numbers;
        // The numbers are copied out in list order before the results, which hold the nodes, are
        // destroyed.
        for (const DetectionNode* node = results->head; node; node = node->next)
            numbers.push_back(node->number);
        result_destroy(results, host());
        return numbers;
    }

    // Members are destroyed in reverse order, so the host declared first outlives the rest.
    TestHost host_;
    KeywordTable* table_ = nullptr;
    PunctuationCounts counts_{};
    ScanContext context_{};
};

// A download through a reversed address, saved by a stream, about 3 KB with the filler.
std::string reversed_downloader(const std::string& filler_line) {
    // The division keeps the size nearly equal whatever the filler: a line of 19 bytes is repeated
    // 136 times for 2584 bytes, and one of 18 bytes 144 times for 2592.
    return repeat("dim item\n", 12) +
           "function fetch(address)\nset http = createobject(\"msxml2.xmlhttp\")\n"
           "http.open \"get\", strreverse(address), false\nhttp.send\nfetch = http.responsebody\nend "
           "function\n"
           "function store(body)\nset stream = createobject(\"adodb.stream\")\nstream.open\n"
           "stream.write body\nstream.savetofile \"c:\\temp\\notes.txt\", 2\nend function\n"
           "set shell = createobject(\"wscript.shell\")\nlist = split(\"a;b\", \";\")\n" +
           repeat(filler_line, 2600 / filler_line.size());
}

// A loop that joins character codes out of a list and executes them, the list over 32 KB of filler.
std::string joined_list(char filler) {
    // The filler is the whole content of the data string, so '7' gives 33000 digits and 'k' leaves
    // just the two zeros of the loop.
    return "dim parts\nfunction decode(list)\nparts = split(list, \",\")\nfor i = 0 to ubound(parts)\n"
           "if i > 0 then code = code" +
           repeat(" & chr(parts(i))", 20) + "\nnext\nexecute code\nend function\ndata = \"" +
           std::string(33000, filler) + "\"\n";
}

// The rows come in pairs that differ in the filler alone. Digits work in opposite directions: 1440
// of them in the filler take the report from the downloader, while the list is reported because it
// consists of them.
TEST_F(UnpublishedFacts, CommandRulesCountTheDigitsOfTheHistogram) {
    const struct {
        const char* why;
        std::string text;
        std::vector<u32> numbers;
    } cases[] = {
        {"a downloader with few digits", reversed_downloader("note = note + word\n"), {20547}},
        {"a downloader with many digits", reversed_downloader("note = 1234567890\n"), {}},
        {"a list of digits", joined_list('7'), {60276}},
        {"a list of letters", joined_list('k'), {}},
    };
    for (const auto& row : cases) {
        // The published count is still zero before each row, so a rule that read it instead of
        // counting would see no digits at all.
        EXPECT_EQ(env_get_number(*context_.variables, VAR_DIGIT_COUNT), 0u);
        EXPECT_EQ(reported(row.text), row.numbers) << row.why;
    }
}

}  // namespace
}  // namespace zq
