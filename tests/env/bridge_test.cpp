/*
 * Runs whole scans with rules written as C++ callbacks and checks what such rules can read, call
 * and report. The fixture's run installs a callback in the host and starts the scan; the
 * expectations inside the callback are checked while that scan is under way, and what it reports
 * comes back in the Outcome. The loading test scans nothing: it builds engines on a host whose
 * rule loading fails on demand.
 */
#include "env/variable_ids.h"
#include "support/module_fixture.h"

namespace zq {
namespace {

using host::RuleScan;
using host::RuleVerdict;

const std::string SCRIPT = "var total = 1; var other = 2; total += other;";

class Bridge : public ModuleFixture {
protected:
    // Scans a script with rules that call `look` and keep what was reported.
    Outcome run(const std::string& script, std::function<void(const RuleScan&)> look,
                const ScanOptions& options = {.name = "a.js"}) {
        // Counted because the expectations inside `look` would pass unnoticed if the scan never
        // called the rules.
        int runs = 0;
        host_.rules = [&](const RuleScan& rules) {
            ++runs;
            look(rules);
            return RuleVerdict::KEEP;
        };
        const Outcome outcome = scan(script, options);
        EXPECT_EQ(runs, 1);
        return outcome;
    }
};

TEST_F(Bridge, OnlyUnknownIdsAreMissing) {
    run(SCRIPT, [](const RuleScan& rules) {
        // A known variable that was given no value still answers, with zero or an empty string,
        // whereas an unknown id yields no value at all.
        EXPECT_EQ(rules.scalar(VAR_URL_HAS_EXTENSION), 0u);
        EXPECT_EQ(rules.scalar(VAR_PARENT_SIZE), 0u);
        EXPECT_EQ(rules.string(VAR_URL_LAST_PART), "");
        EXPECT_EQ(rules.call(VAR_URL_PATH_PARTS, "abc"), 0);
        for (const u32 id : {0u, 10001u, 10025u, 15032u, 18002u}) EXPECT_FALSE(rules.scalar(id)) << id;
        for (const u32 id : {15002u, 18001u, 18009u}) EXPECT_FALSE(rules.string(id)) << id;
        for (const u32 id : {18002u, 19951u, 19960u}) EXPECT_FALSE(rules.call(id, "abc")) << id;
    });
}

TEST_F(Bridge, FunctionsAnswerOverTheAnalysisText) {
    const std::string first = word(w::charcodeat);
    const std::string second = word(w::unescape);
    // Ten characters and 990 semicolons make 1000. Each replacement is as long as what it
    // overwrites, so the words start at exactly 100, 150 and 950, which the cases below rely on.
    std::string script = "var a = 1;" + std::string(990, ';');
    script.replace(100, first.size(), first)
        .replace(150, second.size(), second)
        .replace(950, first.size(), first);
    const std::string one = "'" + first + "'";
    const std::string both = one + ", '" + second + "'";

    // Limits apply to where a word starts and include their own value: $MIN:101 with $MAX:950
    // drops the word at 100 and keeps the one at 950. A negative $MIN counts from the end, so -50
    // means 1000 - 50 = 950 and finds the last word, while -49 means 951 and finds none. A
    // sequence answers with the start of its second word, 150; that is 50 behind the first, so
    // $RANGE:49 fails.
    const struct {
        VariableId id;
        std::string argument;
        // -1 covers a refused argument as well as a sequence that was not found, so the two cannot
        // be told apart by the answer.
        i32 answer;
    } CASES[] = {
        {VAR_FN_WORD_COUNT, first, 2},
        {VAR_FN_WORD_COUNT, word(w::strreverse), 0},
        {VAR_FN_WORD_COUNT, "no such word", -1},
        {VAR_FN_WORD_FIRST, first, 100},
        {VAR_FN_WORD_LAST, first, 950},
        {VAR_FN_BYTE_COUNT, "=x", 1},
        {VAR_FN_BYTE_COUNT, "", 0},
        {VAR_FN_TITLE_CONTAINS, "abc", 0},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:" + one, 2},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MIN:101, $MAX:950,$STR:" + one, 1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MIN:-50,$STR:" + one, 1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MIN:-49,$STR:" + one, 0},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MIN:-99999999,$STR:" + one, 2},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MIN:123456789,$STR:" + one, -1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MAX:500$STR:" + one, -1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$MAX:500,", -1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:'" + first, 0},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:'" + first + "\\'", 0},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:" + one + ",'ab'", -1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:'" + repeat(first, 100) + "'", -1},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:" + repeat(one + ",", 22), 2},
        {VAR_FN_WORD_COUNT_IN_RANGE, "$STR:" + repeat(one + ",", 23), -1},
        {VAR_FN_WORD_SEQUENCE, "$RANGE:50,$MUL:[" + both + "]", 150},
        {VAR_FN_WORD_SEQUENCE, "$RANGE:49,$MUL:[" + both + "]", -1},
        {VAR_FN_WORD_SEQUENCE, "$RANGE:50,$MIN:101,$MUL:[" + both + "]", -1},
        {VAR_FN_WORD_SEQUENCE, "$RANGE:50,$MUL:[" + both + "] ", -1},
        {VAR_FN_WORD_SEQUENCE, "$RANGE:50,$MUL:[nothing]", -1},
        {VAR_FN_WORD_SEQUENCE, "$MUL:[" + both + "]", -1},
    };
    run(script, [&](const RuleScan& rules) {
        for (const auto& test : CASES)
            EXPECT_EQ(rules.call(test.id, test.argument.c_str()), test.answer) << test.argument;
        // Kept out of the table because a std::string cannot hold a null pointer.
        EXPECT_EQ(rules.call(VAR_FN_WORD_COUNT, nullptr), -1);
    });
}

TEST_F(Bridge, TheLastRecordedReportBecomesTheResult) {
    const std::string long_name(70, 'n');
    const auto report = [&](const RuleScan& rules) {
        // True comes back for a report that is passed over, here for number 0 or a switched-off
        // number, and false for one that is recorded.
        EXPECT_TRUE(rules.report(0, "No number"));
        EXPECT_TRUE(rules.report(60001, "Switched off"));
        EXPECT_FALSE(rules.report(60002, "First"));
        EXPECT_FALSE(rules.report(60003, long_name.c_str()));
    };
    const Outcome outcome = run(SCRIPT, report, {.name = "a.js", .switched_off = {60001}});
    EXPECT_EQ(outcome.severity, SEVERITY_FINAL);
    EXPECT_EQ(outcome.number, 60003u);
    EXPECT_EQ(outcome.name, long_name.substr(0, DETECTION_NAME_SIZE));
}

TEST_F(Bridge, AReportThatCannotBeRecordedFailsTheScan) {
    const Outcome outcome = run(SCRIPT, [this](const RuleScan& rules) {
        // Set inside the callback so that the count starts at the report; set earlier, it would
        // hit an allocation of the scan itself.
        host_.heap.fail_request(1);
        EXPECT_FALSE(rules.report(60001, "Lost"));
        // The failure sticks: number 0 is answered with true in a scan where nothing has failed,
        // but with false here.
        EXPECT_FALSE(rules.report(0, "No number"));
    });
    EXPECT_EQ(outcome.status, RES_OUT_OF_MEMORY);
}

TEST_F(Bridge, TheVerdictSuppressesAFinalDetection) {
    // Installed directly because run always returns KEEP.
    host_.rules = [](const RuleScan& rules) {
        rules.report(60001, "Suppressed");
        return RuleVerdict::SUPPRESS;
    };
    const Outcome outcome = scan(SCRIPT, {.name = "a.js", .report_mode = REPORT_MODE_ALL});
    EXPECT_EQ(outcome.status, RES_OK);
    EXPECT_EQ(outcome.number, 0u);
}

TEST(BridgeLoading, TriesTwice) {
    // Static, because a lambda that captures nothing can still use them, and only such a lambda
    // converts to the plain function pointer in the services.
    static int refusals;
    static decltype(HostScanServices::rules_load) load;
    TestHost host;
    load = host.scan_services.rules_load;
    host.scan_services.rules_load = [](auto... arguments) {
        return refusals-- > 0 ? -1 : load(arguments...);
    };

    refusals = 1;
    EXPECT_EQ(host::Engine(*module_get_api(), host).status(), RES_OK);
    // Set anew, since the counter has dropped below zero by now. Two refusals use up both
    // attempts; a third attempt would succeed and show up as RES_OK.
    refusals = 2;
    EXPECT_EQ(host::Engine(*module_get_api(), host).status(), RES_HOST_FAILURE);
}

}  // namespace
}  // namespace zq
