#include "support/module_fixture.h"

namespace zq {
namespace {

using GenericLandingPages = ModuleFixture;

// Small functions that each declare a local and end by calling the next one, as a landing page's padding
// does.
std::string call_chain(size_t functions, const std::string& between, size_t filler) {
    std::string code;
    for (size_t i = 0; i < functions; ++i) {
        const std::string n = std::to_string(i);
        code += "function step" + n + "(){ \t\tvar local" + n + " = '" + std::string(filler, 'x') + "';step" +
                std::to_string(i + 1) + "(); }" + between;
    }
    return code + "function step" + std::to_string(functions) + "(){ var done = 1; }";
}

std::string script(const std::string& code) {
    return "<script>" + code + "</script>";
}

TEST_F(GenericLandingPages, SmallFunctionsMustCallTheNextBackToBack) {
    const struct {
        const char* why;
        std::string object;
        u32 number;
    } cases[] = {
        {"a page of twelve", page_with(script(call_chain(12, "", 10))), 50074},
        {"the bare script", call_chain(12, "", 10), 50074},
        {"five are enough", call_chain(5, "", 10), 50074},
        {"four are too few", call_chain(4, "", 10), 0},
        {"a line between the functions", call_chain(12, "\n", 10), 0},
        {"five spread over more than 550 bytes", call_chain(5, "", 90), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(scan(row.object).number, row.number) << row.why;
}

}  // namespace
}  // namespace zq
