/*
 * Each test builds a page around one script and moves or resizes a single part, to show that place
 * and amount decide as much as the code in the script does.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

using PageScriptRules = ModuleFixture;

// The decoder with 900 bytes of data is reported behind the closing html tag, but not inside the
// body. With 700 bytes it is not reported even behind the page, so the size limit lies between the
// two.
TEST_F(PageScriptRules, AStringDecoderIsJudgedByItsPlace) {
    const auto decoder = [](size_t data) {
        return script_element("s = '" + std::string(data, '!') +
                              "'; t = s.charAt(0).replace('!', ''); u = unescape(t); document.write(u);");
    };
    EXPECT_EQ(scan(page_with("<p>Text</p>") + decoder(900)).number, 10026u);
    EXPECT_EQ(scan(page_with("<p>Text</p>") + decoder(700)).number, 0u);
    EXPECT_EQ(scan(page_with("<p>Text</p>" + decoder(900))).number, 0u);
}

// %3C is an escaped opening bracket, and the thirty %21 add 90 bytes to the literal. The same
// writer goes unreported inside the body.
TEST_F(PageScriptRules, AnEscapedFrameMustFollowThePagesEnd) {
    const std::string writer =
        script_element("document.write(unescape('%3Ciframe" + repeat("%21", 30) + "'));");
    EXPECT_EQ(scan(page_with("<p>Text</p>") + writer + "<p>").number, 30093u);
    EXPECT_EQ(scan(page_with(writer)).number, 0u);
}

// One div holds 310 digits: 101 of them make 31310 and 100 make 31000, and the smaller page is not
// reported. Five images in place of four also lose the report, while the script adds 660 bytes to
// each page.
TEST_F(PageScriptRules, DigitsAreSummedOverTheDivs) {
    const auto page = [](size_t divs, size_t other_elements) {
        return page_with(repeat("<div>" + std::string(310, '7') + "</div>", divs) +
                         repeat("<img>", other_elements) + script_element(repeat("total = 1; ", 60)));
    };
    EXPECT_EQ(scan(page(101, 4)).number, 10241u);
    EXPECT_EQ(scan(page(101, 5)).number, 0u);
    EXPECT_EQ(scan(page(100, 4)).number, 0u);
}

}  // namespace
}  // namespace zq
