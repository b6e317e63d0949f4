// Lines that a script's engine reads as line comments, strings or regular expressions, around a script, hide
// none of it: a "/*" in them opens no comment, and a line comment ends where the engine ends a line.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/module_fixture.h"

namespace zq {
namespace {

// The redirector sample as one line of code, its comment line left out, so that nothing else ends a line in
// it.
std::string one_line_script() {
    std::ifstream file(std::filesystem::path(SAMPLES_FOLDER) / "hidden_address.js", std::ios::binary);
    std::string line;
    std::string script;
    std::getline(file, line);
    while (std::getline(file, line)) script += line + ' ';
    return script;
}

std::string in_page(const std::string& script) {
    return "<html><body><script>" + script + "</script></body></html>";
}

class ScriptComments : public ModuleFixture {};

TEST_F(ScriptComments, HideNothingOfTheScriptBetweenThem) {
    const std::string script = one_line_script();
    const u32 detected = scan(script).number;
    ASSERT_NE(detected, 0u);
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"line comments", "// see /* below\n", "\n// */"},
        {"regular expressions", "var zq=/a/*1;\n", "\nzq=1*/a/;"},
        {"a class of a regular expression", "var r=[/[/*]/];\n", "\nr=/[*/]/;"},
        {"strings", "var s='/*';\n", "\ns=\"*/\";"},
        {"markup", "<!-- /*\n", "\n--> */"},
        {"apostrophes in line comments around conditional compilation",
         "// don't edit\n/*@cc_on @*/\n// it's generated\n/*@\n", "\n@*/"},
        {"a line separator ends a line comment", "//x\xE2\x80\xA8", ""},
        {"a paragraph separator too", "//x\xE2\x80\xA9", ""},
    };
    for (const auto& c : cases) {
        const std::string wrapped = c.before + script + c.after;
        EXPECT_EQ(scan(wrapped).number, detected) << c.name;
        EXPECT_EQ(scan(in_page(wrapped)).number, scan(in_page(script)).number) << c.name << ", in a page";
    }
}

}  // namespace
}  // namespace zq
