#include <span>

#include "env/variable_ids.h"
#include "support/module_fixture.h"

namespace zq {
namespace {

using host::RuleScan;
using host::RuleVerdict;

constexpr u32 SEEN[] = {VAR_TYPE_JAVASCRIPT, VAR_TYPE_HTML, VAR_ANALYSIS_LENGTH, VAR_DISTINCT_WORDS,
                        VAR_WORD_OCCURRENCES};

// A script's bytes that its engine reads as it reads others must leave the rules the same words.
class ScriptWords : public ModuleFixture {
protected:
    // The type, the length of the analysis text and the counts of its words, as the rule program saw them.
    std::vector<u32> seen(const std::string& bytes, std::span<const u32> ids = SEEN) {
        std::vector<u32> values;
        host_.rules = [&](const RuleScan& rules) {
            for (const u32 id : ids) values.push_back(rules.scalar(id).value_or(0));
            return RuleVerdict::KEEP;
        };
        EXPECT_EQ(scan(bytes).status, RES_OK);
        return values;
    }
};

// The word's text with `gap` in place of its first blank.
std::string with_gap(WordId entry, const std::string& gap) {
    std::string text = word(entry);
    return text.replace(text.find(' '), 1, gap);
}

std::string in_page(const std::string& script) {
    return word(w::tag_html) + ">" + word(w::tag_body) + ">" + word(w::tag_script) + ">" + script +
           word(w::tag_slash_script_gt) + "</body></html>";
}

TEST_F(ScriptWords, ALineBreakInPlaceOfTheBlankBehindAKeywordHidesNoWord) {
    const auto script = [](const std::string& gap) {
        return "x = 1;\n" + with_gap(w::var_blank, gap) + "a = " + with_gap(w::new_activexobject, gap) +
               "(b);\n" + with_gap(w::function_blank, gap) + "f(b) { a = b; }\n";
    };
    const std::vector<u32> as_written = seen(script(" "));
    const std::vector<u32> in_a_page = seen(in_page(script(" ")));
    for (const char* line_break : {"\n", "\r\n", "\r"}) {
        EXPECT_EQ(seen(script(line_break)), as_written) << testing::PrintToString(line_break);
        EXPECT_EQ(seen(in_page(script(line_break))), in_a_page) << testing::PrintToString(line_break);
    }
}

// VBScript ends a statement at a line break: a page that runs it keeps its words as written.
TEST_F(ScriptWords, ALineBreakInAPageThatRunsVBScriptIsNoBlank) {
    const auto page = [](const std::string& gap) {
        return word(w::tag_html) + ">" + word(w::tag_body) + ">" + word(w::tag_script) +
               " language=\"vbscript\">\nsub s\nx = 1\nend " + with_gap(w::function_blank, gap) + "x = 2\n" +
               word(w::tag_slash_script_gt) + "</body></html>";
    };
    EXPECT_NE(seen(page("\n")), seen(page(" ")));
}

TEST_F(ScriptWords, AStringJoinedOfTwoKindsOrContinuedOnTheNextLineReadsAsOne) {
    const std::string text = word(w::wscript_shell);
    const std::string first = text.substr(0, text.size() / 2), second = text.substr(text.size() / 2);
    const auto script = [](const std::string& string) {
        return "x = 1;\n" + word(w::var_blank) + "a = " + string + ";\n";
    };
    const std::vector<u32> as_written = seen(script("'" + text + "'"));
    const std::vector<u32> in_a_page = seen(in_page(script("'" + text + "'")));
    for (const std::string& string :
         {"'" + first + "' + \"" + second + '"', "'" + first + "\\\n" + second + "'"}) {
        EXPECT_EQ(seen(script(string)), as_written) << string;
        EXPECT_EQ(seen(in_page(script(string))), in_a_page) << string;
    }
}

// The rules that count a text's bytes count no backslash that only continues a string.
TEST_F(ScriptWords, AContinuedStringCountsAsTheStringThatItIs) {
    constexpr u32 COUNTS[] = {VAR_PUNCT_COUNT, VAR_LETTER_COUNT, VAR_ANALYSIS_LENGTH};
    const auto script = [](const std::string& gap) {
        return "x = 1;\n" + word(w::var_blank) + "a = 'abc" + gap + "def';\n";
    };
    for (const char* line_break : {"\\\n", "\\\r\n"}) {
        EXPECT_EQ(seen(script(line_break), COUNTS), seen(script(""), COUNTS)) << line_break;
        EXPECT_EQ(seen(in_page(script(line_break)), COUNTS), seen(in_page(script("")), COUNTS)) << line_break;
    }
}

}  // namespace
}  // namespace zq
