/*
 * Pages assembled by the small HTML builders go through the fixture's scan, and each test compares
 * the number reported for a page that fits a rule with that of near variants which break one
 * condition at a time. A result of 0 means that nothing was reported. The variants share the same
 * frame, strip or parameter strings, so the difference between two expectations comes down to the
 * one thing changed.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

using DocumentRules = ModuleFixture;

std::string frame(const std::string& size, const std::string& address) {
    return "<iframe " + size + " src=\"" + address + "\"></iframe>";
}

std::string param(WordId name, const std::string& value) {
    return "<param name=\"" + word(name) + "\" value=\"" + value + "\">";
}

TEST_F(DocumentRules, ATrafficFrameMustBeHiddenForeignAndAtASeam) {
    const std::string address = "http://a.example.invalid/" + word(w::in_cgi_query) + "2";
    const std::string hidden = frame("width=1 height=5", address);
    EXPECT_EQ(scan(page_with("<p>Text</p>" + hidden)).number, 10009u);
    EXPECT_EQ(scan(page_with("<p>Text</p>" + frame("width=300 height=200", address))).number, 0u);
    EXPECT_EQ(scan(page_with("<p>Text</p>" + hidden + "<p>Text</p>")).number, 0u);
    EXPECT_EQ(scan(page_with("<a href=\"http://www.example.invalid/\">Home</a>" + hidden)).number, 0u);
}

// The address spells one letter of its host as %61, and the frame has no height. Five such strips
// are reported and four are not, so the count itself decides.
TEST_F(DocumentRules, EscapedStripsAreReportedFromFiveOn) {
    const std::string strip =
        frame("width=100 height=0", "http://ex%61mple.invalid/" + word(w::dot_ru_count));
    EXPECT_EQ(scan(page_with(repeat(strip, 5))).number, 30364u);
    EXPECT_EQ(scan(page_with(repeat(strip, 4))).number, 0u);
    // With the number switched off every frame is judged, which must not take a walk for each.
    EXPECT_EQ(scan(page_with(repeat(strip, 5000)), {.switched_off = {30364}}).status, RES_OK);
}

// Both parameters stay the same in the three pages. Swapping them, or putting a paragraph between
// the object tag and the first parameter, is enough to lose the report.
TEST_F(DocumentRules, TheRunActionMustFollowTheDownloadAddress) {
    const std::string object = "<object id=a classid=\"" + word(w::clsid_c1b7e532) + "\">";
    const std::string address = param(w::propdownloadurl, "http://example.invalid/");
    const std::string action = param(w::proppostdownloadaction, word(w::run));
    EXPECT_EQ(scan(page_with(object + address + action + "</object>")).number, 20058u);
    EXPECT_EQ(scan(page_with(object + action + address + "</object>")).number, 0u);
    EXPECT_EQ(scan(page_with(object + "<p>" + address + action + "</object>")).number, 0u);
}

// The second text puts the same element in front of the html tag, so it comes before the head and
// is not reported.
TEST_F(DocumentRules, AScriptWithAVisitorIdMustFollowTheHead) {
    const std::string script = "<script type=a src=\"http://example.invalid/qwzxkvbn" +
                               word(w::dot_php_id_eq) + "123456\"></script>";
    EXPECT_EQ(scan(page_with(script)).number, 60022u);
    EXPECT_EQ(scan(script + page_with("")).number, 0u);
}

// The name and the PDF container go with the script because the bytes alone do not say where it
// came from. Mode 2 is reported and mode 0 is not, with the rest of the call unchanged.
TEST_F(DocumentRules, APdfAttachmentMustBeLaunchedAtOnce) {
    const auto number_for = [this](const std::string& mode) {
        const std::string script = "var first = 1; this." + word(w::exportdataobject) + "({" +
                                   word(w::cname) + ": 'a" + word(w::dot_docm) + "', " + word(w::nlaunch) +
                                   ": " + mode + "});";
        return scan(script, {.name = "pdf_js_1", .containers = in_pdf(5000)}).number;
    };
    EXPECT_EQ(number_for("2"), 20438u);
    EXPECT_EQ(number_for("0"), 0u);
}

}  // namespace
}  // namespace zq
