#include "content/concat.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

// Names as they are and strings in angle brackets, each followed by a space.
std::string describe(std::span<const ConcatOperand> operands) {
    std::string text;
    for (const ConcatOperand& operand : operands)
        text += operand.is_string ? '<' + str(operand.text) + "> " : str(operand.text) + ' ';
    return text;
}

TEST(Concat, SplitsAtEachPlus) {
    const std::pair<const char*, const char*> cases[] = {
        {"'x' + y + \"z\";", "<x> y <z> "},
        {"x =a+b; c+d;", "a b c d "},
        {" f()+a+1+b;", "a "},
        {"x =a+(b)+c;", "a c "},
        {"a+b;", ""},
        {"x'+b;", ""},
        {"x =a+b", "a "},
        {"x =a+'b", "a "},
        {"x =a+''", "a <> "},
        {"x =a+b+c+d+e;", "a b c d "},
        {"+", ""},
    };
    for (const auto& [source, expected] : cases) {
        const ExactText text(source);
        ConcatOperand operands[4];
        EXPECT_EQ(describe(std::span(operands).first(text_split_concat_operands(text, operands))), expected)
            << source;
    }
}

TEST(Concat, ANameTakesTheStringAssignedAtItsFirstOccurrence) {
    const ExactText text("xa='no'; a.b='no'; a = (('one'; b(); b='no'; c=\"\"; e='d' ; d='no'; f='open");
    ConcatOperand operands[] = {{"a", false}, {"b", false}, {"a", true},  {"c", false},
                                {"a", false}, {"d", false}, {"f", false}, {"g", false}};
    text_resolve_concat_operands(text, operands);
    EXPECT_EQ(describe(operands), "<one> b <a> <> <one> d f g ");

    u8 joined[8];
    EXPECT_EQ(str({joined, text_join_concat_operands(operands, joined)}), "oneaone");
    EXPECT_EQ(text_join_concat_operands(operands, std::span(joined, 7)), 4);
}

TEST(Concat, ManyNamesInsideOneHugeNameAreResolvedInTime) {
    const std::string name(1000, 'a');
    const ExactText text(std::string(1 << 20, 'a') + ' ' + name + "='x';");
    std::vector<ConcatOperand> operands(300, {name.c_str(), false});
    text_resolve_concat_operands(text, operands);
    EXPECT_EQ(describe(operands), repeat("<x> ", 300));
}

TEST(Concat, JoinsNeighbouringLiterals) {
    const struct {
        const char *text, *expected;
        i32 joins;
    } cases[] = {
        {"x = 'ab' + 'cd'; y = \"e\"&\n\"f\"", "x = 'abcd'; y = \"ef\"", 2},
        {"'a' + '' + 'b'", "'ab'", 2},
        {"'a'+''", "'a'", 1},
        {"'a'+\"b\"", "'ab'", 1},
        {"'a'+'\"+'b'", "'a\"+'b'", 1},
        {"'a'+'", "'a", 1},
        {"'a' + b + 'c' && 'd'\t+'e' + ", "'a' + b + 'c' && 'd'\t+'e' + ", 0},
    };
    for (const auto& c : cases) {
        const auto join = [&c](TextBuffer& text) {
            EXPECT_EQ(text_join_string_literals(text), c.joins) << c.text;
        };
        EXPECT_EQ(rewritten(c.text, join), c.expected);
    }
}

// A literal joined to one of the other kind keeps the first one's quote, so that the two read as one string.
TEST(Concat, JoinsLiteralsOfTwoKindsIntoOneOfTheFirstKind) {
    const struct {
        const char *what, *text, *expected;
        i32 joins;
    } cases[] = {
        {"three in a row", "x = \"a\" + 'b' + \"c\";", "x = \"abc\";", 2},
        {"the second kind twice", "\"a\"+'b'+'c'", "\"abc\"", 2},
        {"an empty one between", "\"a\"+''+\"b\"", "\"ab\"", 2},
        {"an escaped quote of the first kind", "\"a\"+'\\\"b'", "\"a\\\"b\"", 1},
        {"the other quote in the first", "\"it's\" + 'x'", "\"it'sx\"", 1},
        {"across a line feed", "'a' +\n\"b\"", "'ab'", 1},
        // Left as they stand: either would end the joined string early.
        {"the first one's quote in the second", "'it' + \"'s\"", "'it' + \"'s\"", 0},
        {"a second that never closes", "\"a\" + 'b", "\"a\" + 'b", 0},
        {"a second that ends with its line", "\"a\" + 'b\nc'", "\"a\" + 'b\nc'", 0},
        // VBScript's '&' meets an apostrophe only where it opens a comment.
        {"a VBScript comment", "x = \"a\" & 'a comment'", "x = \"a\" & 'a comment'", 0},
        {"a VBScript comment behind a join", "\"a\" & \"b\" & 'c'", "\"ab\" & 'c'", 1},
    };
    for (const auto& c : cases) {
        const auto join = [&c](TextBuffer& text) {
            EXPECT_EQ(text_join_string_literals(text), c.joins) << c.what;
        };
        EXPECT_EQ(rewritten(c.text, join), c.expected) << c.what;
    }
}

// A backslash before a line break continues a string, as though neither stood there.
TEST(Concat, ReadsALineContinuationInAStringAsNothing) {
    const std::pair<const char*, const char*> joined[] = {
        {"x = \"ab\\\ncd\";", "x = \"abcd\";"},
        {"x = 'ab\\\rcd';", "x = 'abcd';"},  // the CR of a line separator
        {"'a\\\nb\\\nc'", "'abc'"},
        {"'ab\\\ncd' +\n'ef'", "'abcd' +\n'ef'"},
        {"f('x', \"a\\\nb\")", "f('x', \"ab\")"},
        {"'it\\'s\\\nhere'", "'it\\'shere'"},
        {"a = 'x';\nb = 'y\\\nz'; // c:\\\n'w'", "a = 'x';\nb = 'yz'; // c:\\\n'w'"},
        {"'a\\\nb' + 'c\\\nd'", "'ab' + 'cd'"},
    };
    // What is no continuation stays.
    const char* kept[] = {
        "'a\\\\\nb'",                             // an escaped backslash
        "x = 1 \\\ny = 'a'",                      // outside strings
        "x = 'a' \\\n+ 'b'",                      // behind a closed string
        "'ab\\\ncd\nef'",                         // in a string that does not close
        "x = 1; // it's in c:\\temp\\\ny = 'a'",  // in a line comment
        "\\\n'a'",                                // at the start
    };
    const auto shortens = [](TextBuffer& text) { EXPECT_TRUE(text_join_continued_strings(text)); };
    const auto keeps = [](TextBuffer& text) { EXPECT_FALSE(text_join_continued_strings(text)); };
    for (const auto& [text, expected] : joined) EXPECT_EQ(rewritten(text, shortens), expected) << text;
    for (const char* text : kept) EXPECT_EQ(rewritten(text, keeps), text);
}

}  // namespace
}  // namespace zq
