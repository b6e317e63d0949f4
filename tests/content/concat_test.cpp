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
        {"'a'+\"b\"", "'ab\"", 1},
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

}  // namespace
}  // namespace zq
