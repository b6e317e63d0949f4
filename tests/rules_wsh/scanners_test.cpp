/*
 * The parsers beneath the command rules are called directly on short literals, with no host or
 * index. Tables pair each input with the exact text that the parser should take out of it,
 * including inputs that end too early or hold no match.
 */
#include "rules_wsh/scanners.h"

#include <gtest/gtest.h>

#include "rules_wsh/command_line.h"
#include "rules_wsh/rules.h"
#include "support/text.h"

namespace zq {
namespace {

TEST(WindowsScanners, CallArguments) {
    // Found arguments are written as one string, each closed by a bar and quoted ones set in angle
    // brackets, so one comparison covers count, order and type. In the fifth row the quote right
    // behind a is consumed as its separator, so b comes out as a name and not as a string.
    const struct {
        const char *why, *text, *arguments;
    } cases[] = {
        {"a name and a string", R"(split(data, "*") x)", "data|<*>|"},
        {"an escaped quote stays in the string", R"(f("a\"b"))", R"(<a\"b>|)"},
        {"only three are kept", "f(a,b,c,d)", "a|b|c|"},
        {"the end of the text ends a string", R"(f(a,"bc\)", R"(a|<bc\>|)"},
        {"the byte after an argument is a separator", R"(f(a"b"))", "a|b|"},
        {"the call ends at its bracket", "f() g(a)", ""},
        {"no call", "a, b", ""},
    };
    for (const auto& row : cases) {
        const CallArguments call = wshrules_parse_call_args(row.text);
        std::string found;
        for (i32 i = 0; i < call.count; ++i)
            found += call.arg_type[i] == CALL_ARG_STRING ? "<" + str(call.args[i]) + ">|"
                                                         : str(call.args[i]) + "|";
        EXPECT_EQ(found, row.arguments) << row.why;
    }
}

// A call name needs its bracket directly behind it: a blank in between, or no bracket, gives an
// empty result.
TEST(WindowsScanners, NamesAndNumbers) {
    EXPECT_EQ(str(wshrules_find_call_name(" &decode(x)")), "decode");
    EXPECT_EQ(str(wshrules_find_call_name("decode (x)")), "");
    EXPECT_EQ(str(wshrules_find_call_name("decode")), "");
    EXPECT_EQ(str(wshrules_find_number("  866x")), "866");
    // The two results are joined, so the comparison holds just when both are empty: two digits are
    // too few and six too many.
    EXPECT_EQ(str(wshrules_find_number(" 86 6")) + str(wshrules_find_number("123456")), "");
}

// Removing a comment line also takes the empty lines and the indentation of the line that follows.
// An apostrophe behind code, or behind a tab, does not make a comment line.
TEST(WindowsScanners, CommentLines) {
    const std::pair<std::string, std::string> cases[] = {
        {"  ' note\n  a = 1\n\n'last", "a = 1\n"},
        {"a = 1 ' kept\n\t' kept too", "a = 1 ' kept\n\t' kept too"},
        {"' nothing else", ""},
    };
    // The loop copies each text because the function edits the bytes in place.
    for (auto [text, expected] : cases) {
        TextBuffer buffer{reinterpret_cast<u8*>(text.data()), static_cast<i32>(text.size())};
        // This must be worked out before the call, which changes the text it compares.
        const bool shrinks = text != expected;
        EXPECT_EQ(wshrules_strip_comment_lines(buffer), shrinks);
        EXPECT_EQ(str(buffer), expected);
        // The string object keeps its old size, so this comparison holds just when a zero was
        // written at the new end.
        EXPECT_STREQ(text.c_str(), expected.c_str());
    }
}

// The four switches counted are the profile, window, policy and encoded ones, and the value stops
// at the blank before "rest".
TEST(WindowsScanners, CommandLine) {
    const std::string window = term(t::dash_w) + " " + term(t::hidden) + " ";
    const std::string encoded = term(t::dash_enc) + " abc";
    CommandLineSwitches switches;
    const std::string complete = "x " + term(t::dash_nop) + " " + window + term(t::dash_ep) + " " +
                                 term(t::unrestricted) + "  " + encoded + " rest";
    ASSERT_TRUE(wshrules_parse_command_line(complete.c_str(), switches));
    EXPECT_EQ(switches.switch_count, 4);
    EXPECT_TRUE(switches.switch4_seen);
    EXPECT_EQ(switches.switch1_state, ARGUMENT_HIDDEN);
    EXPECT_EQ(switches.switch3_variant, ARGUMENT_UNRESTRICTED);
    EXPECT_EQ(str(switches.value), "abc");

    // Each line lacks one requirement: the encoded command, a known switch, the hidden style or an
    // accepted policy. The structure still holds the results of the complete line, so a refusal
    // has to come from the new line.
    for (const std::string& line : {window, "-unknown " + encoded, term(t::dash_w) + " normal " + encoded,
                                    term(t::dash_ex) + " default " + encoded}) {
        EXPECT_FALSE(wshrules_parse_command_line(line.c_str(), switches)) << line;
    }
}

}  // namespace
}  // namespace zq
