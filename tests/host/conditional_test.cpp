// A script behind JScript's conditional compilation is detected as a file and in a page, whichever engine
// runs it: JScript, which runs the code of its "/*@" comments once a directive has turned it on, or any
// other, which takes them for comments.
#include "support/module_fixture.h"

namespace zq {
namespace {

using ConditionalCompilation = ModuleFixture;

TEST_F(ConditionalCompilation, HidesNoScriptFromTheSyntaxTree) {
    const std::string script = sample_file("hidden_address.js");
    const std::string cc_on = word(w::at_cc_on);
    const struct {
        const char* what;
        std::string bytes;
    } CASES[] = {
        {"a comment that only JScript refuses", "/*" + word(w::at_if) + "*/\n" + script},
        {"a value of conditional compilation, in code that only JScript runs",
         "/*" + cc_on + " document.write(@_jscript_version); @*/\n" + script},
        {"code that only JScript runs, turned on behind //", "//" + cc_on + "\n/*@\n" + script + "\n@*/"},
        {"code that only JScript refuses", "/*" + cc_on + " @*/ /*@ @@ @*/\n" + script},
    };
    for (const auto& [what, bytes] : CASES) {
        SCOPED_TRACE(what);
        EXPECT_EQ(scan(bytes, {.name = "case.js"}).number, 20020u);
        EXPECT_EQ(scan(page_with(script_element(bytes)), {.name = "case.html"}).number, 20020u);
    }
}

}  // namespace
}  // namespace zq
