/*
 * Runs whole scans through the module's interface and checks both what the caller gets back and
 * what the rule program is shown. A test puts a function in `host_.rules` that records variables
 * or reports a detection, then opens an instance over some bytes or hands them to `scan`. The
 * bytes are typed, parsed and rewritten before that function sees them, and its report returns as
 * the status and the detection number. The last test leaves the module out and calls the stage
 * runner on a context that it fills itself.
 */
#include "env/variable_ids.h"
#include "module/instance.h"
#include "module/instance_fixture.h"
#include "module/stage.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

using host::RuleScan;
using host::RuleVerdict;

const std::string SCRIPT = "var total = 1; /* sum */ var name = 'ab' + '%41'; total += 2;";
const std::string PAGE =
    "<html><body onload='go()'><script>var total = 1; /* sum */ var name = '%41';</script></body></html>";
const std::string LINK = "(http://example.invalid/files/report.pdf)";

class ScanDriver : public InstanceFixture {
protected:
    // The flags and numbers other than 0 that the rule program saw. Empty when it did not run.
    std::map<u32, u32> variables(const std::string& bytes, const ScanOptions& options) {
        std::map<u32, u32> seen;
        host_.rules = [&](const RuleScan& rules) {
            for (u32 id = VAR_TYPE_HTML; id <= VAR_PARENT_SIZE; ++id) {
                // Zeros are dropped, so `contains` tells whether a variable was set, and `[]` on
                // an absent one still gives 0.
                if (const u32 value = rules.scalar(id).value_or(0)) seen[id] = value;
            }
            return RuleVerdict::KEEP;
        };
        EXPECT_EQ(scan(bytes, options).status, RES_OK);
        return seen;
    }

    void report_always() {
        host_.rules = [](const RuleScan& rules) {
            rules.report(60001, "Always");
            return RuleVerdict::KEEP;
        };
    }
};

TEST_F(ScanDriver, LeavesTheResultAloneOutsideTheSizeWindow) {
    // Both ends of the window count as inside. 0x100000064 is 2^32 + 100: cut to 32 bits it would
    // be 100 and pass, so the comparison has to use all 64 bits.
    const std::pair<u64, bool> CASES[] = {
        {15, false},          {16, true},       {SCAN_SIZE_MAX, true}, {SCAN_SIZE_MAX + 1, false},
        {0x100000064, false}, {~u64{0}, false},
    };
    for (const auto& [size, scanned] : CASES) {
        const Instance instance = open(std::string(std::min<u64>(size, SCAN_SIZE_MAX), '\0'), {}, size);
        ScanResult result{};
        // A mark that shows whether the scan touched the result. It is cleared once the size is
        // accepted and still 7 when the object is turned away; the status is RES_OK both times and
        // cannot tell.
        result.reserved = 7;
        EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OK);
        EXPECT_EQ(result.reserved == 0, scanned) << size;
    }
}

TEST_F(ScanDriver, AnnouncesAnEncodedScriptInsteadOfScanningIt) {
    // If the rule program ran, its report would make the status RES_DETECTED, so the RES_OK below
    // shows that it did not.
    report_always();
    const std::string encoded = encode_script(SCRIPT);
    const Instance instance = open(encoded);
    std::vector<u32> announced;
    // Without captures the lambda converts to the plain function pointer that the interface takes,
    // so the vector travels through the user pointer. The failure it returns must not become the
    // status of the scan.
    const HostCallback callback = [](u32, void*, const CallbackInfo* info, void* user) {
        static_cast<std::vector<u32>*>(user)->push_back(info->words[0]);
        return RES_HOST_FAILURE;
    };
    ASSERT_EQ(api_.module_set_callback(instance.get(), CALLBACK_NOTIFY, callback, &announced), RES_OK);

    ScanResult result{};
    EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OK);
    EXPECT_EQ(result.content_type, CT_ENCODED_SCRIPT);
    ASSERT_EQ(api_.module_clear_callback(instance.get(), CALLBACK_NOTIFY), RES_OK);
    EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OK);
    EXPECT_EQ(announced, std::vector{static_cast<u32>(encoded.size() % 39)});
}

TEST_F(ScanDriver, TheExtractionTestPageCallsTheHost) {
    const auto calls_for = [this](const std::string& heading) {
        const Instance instance =
            open("<html><body><h1 id=\"kelmo-extraction-testsample\">" + heading + "</h1></body></html>");
        int calls = 0;
        const HostCallback callback = [](u32, void*, const CallbackInfo*, void* user) {
            ++*static_cast<int*>(user);
            return RES_HOST_FAILURE;
        };
        EXPECT_EQ(api_.module_set_callback(instance.get(), CALLBACK_NOTIFY, callback, &calls), RES_OK);
        ScanResult result{};
        EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OK);
        return calls;
    };
    EXPECT_EQ(calls_for("Test"), 1);
    EXPECT_EQ(calls_for("Test<hr>"), 0);
    EXPECT_EQ(calls_for(std::string(40, 'x')), 0);
}

TEST_F(ScanDriver, PublishesTheFactsOfAScript) {
    auto seen = variables(SCRIPT, {.name = "pdf_js_1", .containers = in_pdf(5000)});
    EXPECT_TRUE(seen[VAR_TYPE_PDF_SCRIPT] && seen[VAR_ORIGIN_PDF_OBJECT] && !seen[VAR_TYPE_JAVASCRIPT]);
    EXPECT_EQ(seen[VAR_PARENT_SIZE], 5000u);
    EXPECT_EQ(seen[VAR_OBJECT_SIZE], SCRIPT.size());
    EXPECT_EQ(seen[VAR_SCAN_TEXT_LENGTH], SCRIPT.size());
    EXPECT_EQ(seen[VAR_COMMENT_REMOVED], 9u);
    EXPECT_EQ(seen[VAR_UNESCAPE_REMOVED], 2u);
    // 61 - 9 - 2 - 5 = 45: the comment goes, `%41` becomes one byte, and the two strings are
    // joined by dropping the inner quotes, the blanks and the plus. Those last 5 bytes appear in
    // neither of the two removal counts.
    EXPECT_EQ(seen[VAR_ANALYSIS_LENGTH], SCRIPT.size() - 9 - 2 - std::strlen("' + '"));
    // The statistics are those of the text before it was rewritten.
    EXPECT_EQ(seen[VAR_DIGIT_COUNT], 4u);
    EXPECT_EQ(seen[VAR_LETTER_COUNT], 25u);
    EXPECT_EQ(seen[VAR_LETTER_PERCENT], 2500 / SCRIPT.size());
    EXPECT_GT(seen[VAR_WORD_OCCURRENCES], seen[VAR_DISTINCT_WORDS]);
}

TEST_F(ScanDriver, JoinsTheScriptsOfAPageAsTheParserLeftThem) {
    // 37 bytes: the onload handler's code comes first, with the script's directly behind it. The
    // parser has taken out the comment but left the blank on either side, hence two in a row. The
    // analysis then saves 2 more on `%41`.
    const size_t joined = std::strlen("go()var total = 1;  var name = '%41';");
    auto seen = variables(PAGE, {});
    EXPECT_EQ(seen[VAR_TEXT_LENGTH], PAGE.size());
    EXPECT_EQ(seen[VAR_SCAN_TEXT_LENGTH], joined);
    EXPECT_EQ(seen[VAR_ANALYSIS_LENGTH], joined - 2);
}

TEST_F(ScanDriver, RunsTheScriptRulesOnlyWhereTheyApply) {
    const struct {
        const char* what;
        std::string bytes;
        ScanOptions options;
        VariableId type;
        bool analysed;
    } CASES[] = {
        {"a script",
         SCRIPT,
         {.name = "a.js", .switched_off = {SWITCH_HTML_ANALYSIS}},
         VAR_TYPE_JAVASCRIPT,
         true},
        {"switched off",
         SCRIPT,
         {.name = "a.js", .switched_off = {SWITCH_SCRIPT_RULES}},
         VAR_TYPE_JAVASCRIPT,
         false},
        {"too little left",
         "/* nothing but a comment */ a = '%41';",
         {.name = "a.js"},
         VAR_TYPE_JAVASCRIPT,
         false},
        {"VBScript",
         "Dim total\nSet shell = CreateObject(name)\n",
         {.name = "a.vbs"},
         VAR_TYPE_VBSCRIPT,
         false},
        {"a page without scripts", "<html><body>Nothing to run</body></html>", {}, VAR_TYPE_HTML, false},
        {"a link", LINK, {.name = "pdf_uri_1", .containers = in_pdf(5000)}, VAR_TYPE_PDF_LINK, false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        const auto seen = variables(test.bytes, test.options);
        // The type shows that the rule program ran; the analysis length shows whether the text was
        // also prepared for the script rules.
        EXPECT_TRUE(seen.contains(test.type));
        EXPECT_EQ(seen.contains(VAR_ANALYSIS_LENGTH), test.analysed);
        EXPECT_EQ(seen.contains(VAR_URL_PART_COUNT), test.type == VAR_TYPE_PDF_LINK);
    }
    EXPECT_TRUE(variables(PAGE, {.switched_off = {SWITCH_HTML_ANALYSIS}}).empty());
}

TEST_F(ScanDriver, WritesAnInformationalDetectionOnlyWhenAllAreAskedFor) {
    for (const u32 mode : {REPORT_MODE_DEFAULT, REPORT_MODE_FINAL, REPORT_MODE_ALL}) {
        const Instance instance = open(SCRIPT, {.name = "a.js"});
        ASSERT_EQ(api_.module_set_instance_option(instance.get(), OPTION_REPORT_MODE, mode), RES_OK);
        // The detection is put into the instance's list by hand, and the scan that follows has to
        // hand it out. Kind 5 is not final, so the default and final modes give a plain RES_OK
        // with no name and severity 0.
        ASSERT_EQ(result_report(*instance->results, 20001, 5, host_.context()), RES_OK);

        ScanResult result{};
        const bool written = mode == REPORT_MODE_ALL;
        EXPECT_EQ(api_.module_scan(instance.get(), &result), written ? RES_DETECTED : RES_OK);
        EXPECT_EQ(result.severity, written ? SEVERITY_NOT_FINAL : 0);
        EXPECT_EQ(result.name, written ? word(w::name_suspicious_script) : "");
    }
}

TEST_F(ScanDriver, ASecondScanStartsAfresh) {
    for (const std::string& bytes : {SCRIPT, PAGE}) {
        const Instance instance = open(bytes, {.name = "a.js"});
        ScanResult result{};
        report_always();
        EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_DETECTED);
        // All three scans share one instance and one result. The failed one must leave neither the
        // earlier detection nor its own error behind, or the third could not end in RES_OK with
        // number 0.
        host_.heap.fail_request(1);
        EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OUT_OF_MEMORY);
        host_.rules = nullptr;
        EXPECT_EQ(api_.module_scan(instance.get(), &result), RES_OK);
        EXPECT_EQ(result.detection_number, 0u);
    }
}

TEST_F(ScanDriver, FailsWheneverMemoryRunsOut) {
    report_always();
    const std::pair<std::string, ScanOptions> CASES[] = {
        {SCRIPT, {.name = "a.js"}},
        {PAGE, {}},
        {LINK, {.name = "pdf_uri_1", .containers = in_pdf(5000)}},
    };
    for (const auto& test : CASES) {
        // A run in which an allocation failed must end in a failure without a detection number,
        // and a run without one must bring the report through. Swallowing the error would break
        // the first check.
        host_.fail_each_allocation([&] {
            const Outcome outcome = scan(test.first, test.second);
            EXPECT_EQ(failed(outcome.status), host_.heap.has_failed()) << test.first;
            EXPECT_EQ(outcome.number != 0, !host_.heap.has_failed()) << test.first;
        });
    }
}

template <u32 NUMBER, DetectionKind KIND>
Status report(ScanContext* context, ResultList* results) {
    return result_report(*results, NUMBER, KIND, *context->host);
}

TEST(Stages, RunUntilOneFailsOrADetectionIsFinal) {
    TestHost host("", {.switched_off = {SWITCH_WSH_RULES}});
    const StageSwitches switches(host.context());
    ScanContext context{};
    context.content_type = CT_HTML;
    context.host = &host.context();
    const RuleFunction fail = [](ScanContext*, ResultList*) { return RES_BAD_DATA; };
    ResultList* results = nullptr;
    ASSERT_EQ(result_create(&results, host.context()), RES_OK);

    EXPECT_EQ(scan_run_stages({{fail, only(CT_HTML)}, {report<10, 6>, only(CT_HTML)}}, context, *results),
              RES_BAD_DATA);
    // Traced for CT_HTML: the first stage is for other types, and the second hangs on a switch
    // that the host has off. 11 is reported, but kind 5 is not final, so the run goes on to 12.
    // Kind 6 is final, which is why the failing stage at the end is not reached and 12 is read
    // back.
    EXPECT_EQ(scan_run_stages({{fail, all_but(CT_HTML)},
                               {fail, only(CT_HTML), SWITCH_WSH_RULES},
                               {report<11, 5>, only(CT_HTML)},
                               {report<12, 6>, only(CT_VBSCRIPT, CT_HTML), SWITCH_JS_TREE},
                               {fail, only(CT_HTML)}},
                              context, *results, switches),
              RES_OK);
    EXPECT_EQ(result_get_number(*results), 12u);
    result_destroy(results, host.context());
}

}  // namespace
}  // namespace zq
