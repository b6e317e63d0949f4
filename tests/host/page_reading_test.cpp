// Markup around a page's script that a browser reads so that it runs the script as before hides none of it
// from the module: comments, tags and elements of raw text end where a browser ends them.
#include "support/module_fixture.h"

namespace zq {
namespace {

class PageReading : public ModuleFixture {};

TEST_F(PageReading, FindsTheScriptWhereABrowserFindsIt) {
    const std::string script = sample_file("hidden_address.js");
    const auto page = [&script](const std::string& head, const std::string& before, const std::string& start,
                                const std::string& first_line, const std::string& after) {
        return "<html><head>" + head + "</head><body>" + before + start + ">" + first_line + script +
               "</script>" + after + "</body></html>";
    };
    const u32 detected = scan(page("", "", "<script", "", "")).number;
    ASSERT_NE(detected, 0u);
    const struct {
        const char* what;
        std::string head, before, start, first_line, after;
    } CASES[] = {
        {"an escaped end tag in a regular expression", "", "", "<script", "var zq=[/<\\/script>/];\n", ""},
        {"an end tag in a comment of a script before", "", "<script>/*</script>", "<script", "", "<!--*/-->"},
        {"a '<' in a start tag", "", "", "<script <x", "", ""},
        {"an empty comment", "", "<!-->", "<script", "", "<!-- -->"},
        {"an open comment in a noscript element", "", "<noscript><p><!--</noscript>", "<script", "",
         "<!-- -->"},
        {"an end tag in the escapes of ISO-2022-JP", "<meta charset=iso-2022-jp>", "", "<script",
         "/*\x1b$B</script>\x1b(B*/", ""},
    };
    for (const auto& [what, head, before, start, first_line, after] : CASES)
        EXPECT_EQ(scan(page(head, before, start, first_line, after)).number, detected) << what;
}

}  // namespace
}  // namespace zq
