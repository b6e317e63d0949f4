/*
 * Runs the JavaScript lexer over short scripts and compares the tokens it cuts, written out as one
 * line of text, with the line expected. tokens_of drives the lexer by hand: one scan fills the
 * lookahead, then each read moves on by a token until the end token or a failed scan. The
 * conditional compilation cases go through it twice, once for each reading, while keywords are
 * checked on the classifier directly.
 */
#include "js/lexer.h"

#include <gtest/gtest.h>

#include <vector>

#include "js/reserved_words.h"
#include "support/text.h"

namespace zq {
namespace {

using namespace std::string_view_literals;

// The tokens' texts between blanks, with "NL" for a line break and "ERROR@index" where the scan failed.
std::string tokens_of(std::string_view script, JsReading reading = JS_READING_JSCRIPT) {
    // An exact copy with no terminator, so the lexer has only the length to stop at.
    const std::vector<u8> bytes(script.begin(), script.end());
    JsLexer lexer{};
    lexer.source = {bytes.data(), static_cast<i32>(bytes.size())};
    lexer.reading = reading;

    std::string line;
    for (bool scanned = js_scan_lookahead(lexer); scanned; scanned = js_read_token(lexer)) {
        // The end token returns before its line break is looked at, so a newline at the end of a
        // script leaves no "NL". The cut drops the blank behind the last token. On an empty line
        // size() - 1 wraps to the largest size_t, and substr returns the empty string.
        if (lexer.lookahead.type == JS_TOKEN_EOF) return line.substr(0, line.size() - 1);
        if (lexer.lookahead.follows_newline) line += "NL ";
        line += str(js_get_token_text(lexer, lexer.lookahead)) + ' ';
    }
    // The line is either empty or ends in a blank, so the mark stands as a word of its own: "a@"
    // gives "a ERROR@1" and "09" gives "ERROR@1".
    return line + "ERROR@" + std::to_string(lexer.index);
}

TEST(JsLexer, CutsTokens) {
    // The sv suffix keeps a NUL inside a script, where a view made from a plain literal would stop
    // short. Between tokens a NUL ends the script without an error, but inside a comment it is
    // passed over.
    const std::pair<std::string_view, std::string_view> CASES[] = {
        {"a\r\nb\xa0\v$_1", "a NL b $_1"},
        {"a\0b"sv, "a"},
        {"a/*\0*/b/*\n*/c//d\re//f"sv, "a b NL c NL e"},
        {"a/*/", "a ERROR@4"},
        {"a<!--b\nc-->d]]>e<![cdata[f<!g", "a NL c d e f g"},
        {"<![CDATA[a-- >b", "[ CDATA [ a -- > b"},
        {"a>>>=b>>>c>>=d<<=e<<<f>=g!==h====i", "a >>>= b >>> c >>= d <<= e << < f >= g !== h === = i"},
        {"a+++b&&=c|=d/=e", "a ++ + b && = c |= d /= e"},
        {"a@", "a ERROR@1"},
        {"a\xc3\xa9", "a ERROR@1"},
        {R"(\u0061b c\u00e9)", R"(\u0061b c\u00e9)"},
        {R"(a\u12g)", "ERROR@5"},
        {R"(a\)", "ERROR@2"},
        {"0 07 0x1F 1.5e-3 .5 5. 0e1 1..a", "0 07 0x1F 1.5e-3 .5 5. 0e1 1. . a"},
        {"09", "ERROR@1"},
        {"078", "ERROR@2"},
        {"0xg", "ERROR@2"},
        {"1e+", "ERROR@3"},
        {"3in", "ERROR@1"},
        {R"('a"\'' "\x4" "\\")", R"('a"\'' "\x4" "\\")"},
        {"'a\\\r\nb' c", "'a\\\r\nb' c"},
        {"'a\nb'", "ERROR@3"},
        {R"('a\)", "ERROR@3"},
        {R"(\"abc\" "d\"e")", R"("abc\" "d\"e")"},
        // A plain quote closes the first string, so an escaped one still closes the second.
        {R"(\"a" 'b\' c)", R"("a" 'b\' c)"},
    };
    for (const auto& [script, expected] : CASES) EXPECT_EQ(tokens_of(script), expected) << script;
}

// The tokens as JScript reads them once conditional compilation is on, and as every other engine does.
TEST(JsLexer, ReadsConditionalCompilationInTwoWays) {
    const struct {
        std::string script;
        std::string as_jscript;
        std::string plain;
    } CASES[] = {
        {"/*@cc_on a(@_jscript_version) @*/ b", "a ( @_jscript_version ) b", "b"},
        {"//@cc_on a\n//@b\n//@ c\n// d\ne", "a NL @b NL c NL e", "NL e"},
        {"@set @a = 1\n@a$1+@_win32", "NL @a$1 + @_win32", "ERROR@0"},
        {"@if (a) b @end", "b", "ERROR@0"},
        {"/*@if*/\na", "NL a", "NL a"},
        {"/*@cc_on */ a /*@ b @*/ c", "a c", "a c"},
        {"/*@cc_on @*/ /*@ a */ b /*@*/ c /*@@*/ d /*@ e", "b c d e", "b c d ERROR@46"},
        {"/*@cc_on @*/ a /*@\nb\n@*/ c", "a NL b NL c", "a NL c"},
        // Where a name ends is where a directive's word ends.
        {"/*@cc_on @*/ @ifa @set_ @cc_on1", "@ifa @set_ @cc_on1", "ERROR@13"},
        {"/*@cc_on @*/ @ a", "ERROR@13", "ERROR@13"},
        {"/*@cc_on @*/ @1", "ERROR@13", "ERROR@13"},
        {"a @b", "a ERROR@2", "a ERROR@2"},
    };
    for (const auto& [script, as_jscript, plain] : CASES) {
        EXPECT_EQ(tokens_of(script), as_jscript) << script;
        EXPECT_EQ(tokens_of(script, JS_READING_PLAIN), plain) << script;
    }
}

TEST(JsLexer, KnowsKeywordsOnlyAsTheyAreSpelled) {
    EXPECT_EQ(js_classify_name("instanceof"), JS_TOKEN_INSTANCEOF);
    EXPECT_EQ(js_classify_name("do"), JS_TOKEN_DO);
    // The last name spells "do" with an escape and still has to be an identifier, so the
    // classifier must compare the raw spelling.
    for (const char* name :
         {"instanceOf", "ainstanceof", "_do", "do0", "d", "static", "NULL", R"(\u0064o)"}) {
        EXPECT_EQ(js_classify_name(name), JS_TOKEN_IDENTIFIER) << name;
    }
}

}  // namespace
}  // namespace zq
