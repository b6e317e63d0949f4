#include "env/variable_ids.h"
#include "module/instance_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

using host::RuleScan;
using host::RuleVerdict;

// Content alone types this as JavaScript: under the names A.VBS and a.hta, the cases below still
// expect CT_JAVASCRIPT as the first reading.
const std::string SCRIPT = "var total = 1; var name = 'ab'; total += 2; " + word(w::function) + " f() {}\n";
const std::string PAGE = "<html><body><p>News</p><script>" + SCRIPT + "</script></body></html>";
const std::string NO_NAME = "";

// A reading is the type that the rule program saw, last of the stages of each.
class NameReading : public InstanceFixture {
protected:
    struct Scan {
        std::vector<ContentType> readings;
        u32 content_type;
        u32 number;  // 0 without a detection
    };

    // The rule program detects only what it is shown as `detected`.
    Scan scan_with(const std::string& bytes, const ScanOptions& options, ContentType detected) {
        Scan seen{};
        // The callback holds references to locals of this call, so it serves only the scan below.
        // It is set before the instance is opened, and each call replaces the one before.
        host_.rules = [&](const RuleScan& rules) {
            for (const auto& [flag, type] : FLAGS) {
                // A variable that has no value counts as 0, the same as a flag that is not set.
                if (rules.scalar(flag).value_or(0) == 0) continue;
                seen.readings.push_back(type);
                if (type == detected) rules.report(60001, "Seen");
            }
            return RuleVerdict::KEEP;
        };
        const Instance instance = open(bytes, options);
        ScanResult result{};
        const Status status = api_.module_scan(instance.get(), &result);
        EXPECT_FALSE(failed(status));
        // The detected bit of the status and the detection number must agree: both are there or
        // neither is.
        EXPECT_EQ((status & RES_DETECTED) != 0, result.detection_number != 0);
        u32 type[5] = {};
        api_.module_get_instance_type(instance.get(), type);
        // What the host is told of the object is one and the same wherever it asks.
        EXPECT_EQ(type[0], result.content_type);
        seen.content_type = result.content_type;
        seen.number = result.detection_number;
        return seen;
    }

    // CT_NONE is not in this table, so passing it as `detected` makes the rules report nothing,
    // which is how the clean cases are made.
    static constexpr std::pair<u32, ContentType> FLAGS[] = {
        {VAR_TYPE_HTML, CT_HTML},
        {VAR_TYPE_JAVASCRIPT, CT_JAVASCRIPT},
        {VAR_TYPE_VBSCRIPT, CT_VBSCRIPT},
        {VAR_TYPE_PDF_SCRIPT, CT_PDF_SCRIPT},
    };
};

// The type told to the host follows the reading that detects; without a detection it stays that of
// the first. With the comment line in front and the name a.js, a JavaScript detection gives
// VBScript then JavaScript and ends as JavaScript, no detection gives the same two but ends as
// VBScript, and a VBScript detection ends the scan after one reading.
TEST_F(NameReading, JudgesAnObjectAlsoAsItsNameGivesIt) {
    // An apostrophe starts a comment in VBScript but a string in JavaScript, so the line is valid
    // in both languages.
    const std::string comment_line = "'" + word(w::safa7_22) + "';\n";
    // Behind this line the content gives no type: without a name nothing is read, and with a.js
    // the name's reading is the only one.
    const std::string filter_line = word(w::bracket_adblock) + " plus 2.0]\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string name;
        ContentType detected;  // by the rule program
        std::vector<ContentType> readings;
        u32 content_type;
        bool is_detected;
    } CASES[] = {
        {"a script", SCRIPT, "a.js", CT_JAVASCRIPT, {CT_JAVASCRIPT}, CT_JAVASCRIPT, true},
        {"a clean script, judged once", SCRIPT, "a.js", CT_NONE, {CT_JAVASCRIPT}, CT_JAVASCRIPT, false},
        {"a page, judged once", PAGE, "a.HTM", CT_NONE, {CT_HTML}, CT_HTML, false},
        {"a script behind a line that types it VBScript",
         comment_line + SCRIPT,
         "a.js",
         CT_JAVASCRIPT,
         {CT_VBSCRIPT, CT_JAVASCRIPT},
         CT_JAVASCRIPT,
         true},
        {"the same, clean",
         comment_line + SCRIPT,
         "a.js",
         CT_NONE,
         {CT_VBSCRIPT, CT_JAVASCRIPT},
         CT_VBSCRIPT,
         false},
        {"the same, detected as it was typed",
         comment_line + SCRIPT,
         "a.js",
         CT_VBSCRIPT,
         {CT_VBSCRIPT},
         CT_VBSCRIPT,
         true},
        {"the same without a name",
         comment_line + SCRIPT,
         NO_NAME,
         CT_JAVASCRIPT,
         {CT_VBSCRIPT},
         CT_VBSCRIPT,
         false},
        {"the same with a name that gives no type",
         comment_line + SCRIPT,
         "a.txt",
         CT_JAVASCRIPT,
         {CT_VBSCRIPT},
         CT_VBSCRIPT,
         false},
        {"a script behind a filter list's header",
         filter_line + SCRIPT,
         "a.js",
         CT_JAVASCRIPT,
         {CT_JAVASCRIPT},
         CT_JAVASCRIPT,
         true},
        {"the same without a name", filter_line + SCRIPT, NO_NAME, CT_JAVASCRIPT, {}, CT_NONE, false},
        {"a page named as a script",
         PAGE,
         "a.js",
         CT_JAVASCRIPT,
         {CT_HTML, CT_JAVASCRIPT},
         CT_JAVASCRIPT,
         true},
        {"a script named as a VBScript file",
         SCRIPT,
         "A.VBS",
         CT_VBSCRIPT,
         {CT_JAVASCRIPT, CT_VBSCRIPT},
         CT_VBSCRIPT,
         true},
        {"a script named as an HTML application",
         SCRIPT,
         "a.hta",
         CT_HTML,
         {CT_JAVASCRIPT, CT_HTML},
         CT_HTML,
         true},
        {"a document named as a script",
         "%PDF-1.7\n" + SCRIPT,
         "a.js",
         CT_JAVASCRIPT,
         {CT_JAVASCRIPT},
         CT_JAVASCRIPT,
         true},
    };
    // The bindings take the fields by position, so their order must match that of the struct.
    for (const auto& [what, bytes, name, detected, readings, content_type, is_detected] : CASES) {
        const Scan seen = scan_with(bytes, {.name = name}, detected);
        EXPECT_EQ(seen.readings, readings) << what;
        EXPECT_EQ(seen.content_type, content_type) << what;
        EXPECT_EQ(seen.number != 0, is_detected) << what;
    }
}

// Neither the .vbs name nor the JavaScript content counts inside a PDF. The one reading is
// CT_PDF_SCRIPT, so rules that report only on VBScript find nothing.
TEST_F(NameReading, LeavesAPdfObjectToItsPlace) {
    const Scan seen = scan_with(SCRIPT, {.name = "pdf_js_1.vbs", .containers = in_pdf(5000)}, CT_VBSCRIPT);
    EXPECT_EQ(seen.readings, std::vector{CT_PDF_SCRIPT});
    EXPECT_EQ(seen.content_type, CT_PDF_SCRIPT);
    EXPECT_EQ(seen.number, 0u);
}

// The host still decodes an encoded script, whichever reading detects.
TEST_F(NameReading, KeepsAnEncodedScriptOneToTheHost) {
    const std::string encoded = encode_script(SCRIPT);
    const Scan seen = scan_with(encoded, {.name = "a.vbs"}, CT_VBSCRIPT);
    // Only the last reading is pinned down, the one that detects; those before it are left open.
    EXPECT_EQ(seen.readings.back(), CT_VBSCRIPT);
    // Unlike the plain script named A.VBS, whose type becomes that of the detecting reading, this
    // one keeps its own.
    EXPECT_EQ(seen.content_type, CT_ENCODED_SCRIPT);
    EXPECT_NE(seen.number, 0u);
}

}  // namespace
}  // namespace zq
