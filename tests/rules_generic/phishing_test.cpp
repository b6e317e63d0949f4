/*
 * Builds pages that carry several forms and checks when a scan reports them. The page builder
 * surrounds the forms with a head, one script and about 2.9 KB of harmless lines. Both tests keep
 * the first forms fixed and vary the last one, so its fields or its target decide the result.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

using GenericPhishing = ModuleFixture;

std::string page(const std::string& head, const std::string& script, const std::string& forms) {
    return "<html><head>" + head + "<script>" + script + "</script></head><body>" + forms +
           repeat("<div>Choose your provider to go on.</div>\n", 70) + "</body></html>";
}

std::string form(const std::string& attributes, const std::string& fields) {
    return "<form " + attributes + ">" + fields + "</form>\n";
}

std::string inputs(size_t count) {
    return repeat("<input name=\"field\">", count);
}

TEST_F(GenericPhishing, EveryProviderFormMustLookLikeTheFirst) {
    const std::string icon = "<link href=\"data:image/png;base64," + std::string(1100, 'A') + "\">";
    const std::string check = " onsubmit=\"return check_fields(this)\"";
    const std::string posts = "action=\"next.php\"" + check;
    // The forms before the last have five fields. Seven in the last one still pass and eight do
    // not, while three are refused although they are as far from five as seven. Five paragraphs
    // next to five fields leave the number of fields at five.
    const struct {
        const char* why;
        std::string last_form;
        u32 number;
    } cases[] = {
        {"two more fields", form(posts, inputs(7)), 20467},
        {"three more", form(posts, inputs(8)), 0},
        {"paragraphs are no fields", form(posts, inputs(5) + repeat("<p>or</p>", 5)), 20467},
        {"too few fields", form(posts, inputs(3)), 0},
        {"another kind of page", form("action=\"next.asp\"" + check, inputs(5)), 0},
        {"no check", form("action=\"next.php\"", inputs(5)), 0},
        {"only three forms", "", 0},
    };
    for (const auto& row : cases) {
        // An empty last form leaves three good forms, one fewer than the detected pages have.
        const std::string forms = repeat(form(posts, inputs(5)), 3) + row.last_form;
        EXPECT_EQ(scan(page(icon, "var provider = 'none';", forms)).number, row.number) << row.why;
    }
}

TEST_F(GenericPhishing, EachFormOfAProviderChoiceMustPostToPhp) {
    const auto detection = [this](const std::string& last_action) {
        const std::string style = " style=\"" + repeat("margin:0;", 40) + "\"";
        const std::string script = "var providers = ['gmail', 'yahoo', 'aol', 'hotmail', 'other'];\n" +
                                   repeat("chosen = providers[0];\n", 3);
        // Two forms post to PHP in both runs, so one form with another target is enough to clear
        // the page.
        const std::string forms = repeat(form("action=\"next.php\"" + style, inputs(4)), 2) +
                                  form("action=\"" + last_action + "\"" + style, inputs(4));
        return scan(page("", script, forms)).number;
    };
    EXPECT_EQ(detection("last.php"), 20525u);
    EXPECT_EQ(detection("last.asp"), 0u);
}

}  // namespace
}  // namespace zq
