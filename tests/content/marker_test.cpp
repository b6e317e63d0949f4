/*
 * Checks that a marker word decides the type of a text just where files of its kind carry it. Each
 * row puts a marker in some place in front of the same ordinary script and classifies the whole.
 * Where the marker counts, it overrides the script; where it does not, the answer is the script's
 * own CT_JAVASCRIPT. The keyword index and the host come from the fixture.
 */
#include "content/classifier.h"
#include "content/text_fixtures.h"

namespace zq {
namespace {

// Normalised, as the classifier reads it.
const std::string SCRIPT = word(w::var_blank) + "total = 1; x = string." + word(w::fromcharcode) + "(65);\n";

class Markers : public KeywordFixture {
protected:
    ContentType classify(const std::string& text) {
        // CT_NONE is also the expected answer for an executable, so the status is checked as well:
        // a call that failed and left the type alone would otherwise pass there.
        ContentType type = CT_NONE;
        EXPECT_EQ(ctype_classify_text(&type, *index_, span_of(text), host_.context()), RES_OK);
        return type;
    }
};

// A marker counts where the files that it marks have it, and not where a script holds the same word as a
// label, a name, a string or a comment.
TEST_F(Markers, CountOnlyWhereTheirFilesHaveThem) {
    // This header counts at the start of the text or behind the one blank that a byte-order mark
    // leaves, but not on the second line.
    const std::string filter = word(w::bracket_adblock) + " plus 2.0]\n";
    const std::string stub = word(w::this_program_cannot_be_run_in) + ".\n";
    // Unlike the filter header, a command also counts on a later line and behind an apostrophe.
    // What follows it matters too: arguments or a line end make it a command, while " = 0;" or ";"
    // makes it a name in a script.
    const std::string command = word(w::powershell);
    const std::string family = word(w::safa7_22);
    const struct {
        const char* what;
        std::string text;
        ContentType type;
    } CASES[] = {
        {"a filter list", filter + "||example.invalid^\n" + SCRIPT, CT_EXCLUDED},
        {"one behind a byte-order mark", " " + filter + "||example.invalid^\n" + SCRIPT, CT_EXCLUDED},
        {"its header in a comment", "//" + filter + SCRIPT, CT_JAVASCRIPT},
        {"its header on the second line", "! list\n" + filter + SCRIPT, CT_JAVASCRIPT},
        {"an executable", "mz\x90 " + stub + SCRIPT, CT_NONE},
        {"its message in a comment", "// " + stub + SCRIPT, CT_JAVASCRIPT},
        {"a command", command + " -nop -w hidden -c x\n" + SCRIPT, CT_VBSCRIPT},
        {"a command run by the shell", "cmd /c " + command + ".exe -c x\n" + SCRIPT, CT_VBSCRIPT},
        {"a command on the second line", "@rem\n" + command + "\n" + SCRIPT, CT_VBSCRIPT},
        {"a command in a comment", "'" + command + "\n" + SCRIPT, CT_VBSCRIPT},
        {"a command in a script's comment", "// " + command + " -c x\n" + SCRIPT, CT_JAVASCRIPT},
        {"a command in a script's block comment", "/*\n*/ /* " + command + " */\n" + SCRIPT, CT_JAVASCRIPT},
        {"a declared name", "var " + command + ";\n" + SCRIPT, CT_JAVASCRIPT},
        {"a declared and assigned name", "let " + command + " = 0;\n" + SCRIPT, CT_JAVASCRIPT},
        {"an assigned name", command + " = 0;\n" + SCRIPT, CT_JAVASCRIPT},
        {"a statement", command + ";\n" + SCRIPT, CT_JAVASCRIPT},
        {"a property", "x." + command + "(0);\n" + SCRIPT, CT_JAVASCRIPT},
        {"a longer name", "my" + command + "(0);\n" + SCRIPT, CT_JAVASCRIPT},
        {"a family's comment", "'" + family + " v2\n" + SCRIPT, CT_VBSCRIPT},
        {"its word on the second line", "'x\n" + family + " = 1;\n" + SCRIPT, CT_JAVASCRIPT},
    };
    // The text is the row's own string, already in normalised form, since classify does not
    // normalise it.
    for (const auto& [what, text, type] : CASES) EXPECT_EQ(classify(text), type) << what;
}

}  // namespace
}  // namespace zq
