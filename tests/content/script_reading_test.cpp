/*
 * Checks how comments are removed from script text without touching strings, templates, regular
 * expressions or the code that conditional compilation runs. Tables give the expected text for
 * chosen cases, and one test fails allocations. strip_by_walking then does the same job in a slow,
 * plain way, and random texts must come out of both alike. The walk itself relies on
 * text_cc_directive, text_cc_turns_on and text_script_slash, so agreement says nothing about
 * those; the last table checks text_script_slash directly.
 */
#include "content/script_reading.h"

#include <cstring>

#include "content/text_fixtures.h"

namespace zq {
namespace {

struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

std::string stripped(const std::string& text) {
    TestHost host;
    // The buffer is edited in place, and the host's context is there for the memory that deep
    // nesting needs.
    return rewritten(text, [&](TextBuffer& buffer) {
        EXPECT_EQ(text_strip_script_comments(buffer, host.context()), RES_OK) << text;
    });
}

// A "/*" that stands where the engine reads no comment opens none, and the script behind it stays.
TEST(StripScriptComments, OpensACommentOnlyWhereTheEngineReadsOne) {
    const Case cases[] = {
        {"plain comments", "a/*b*/c/**/d /*ef", "acd "},
        {"too short to be one", "a/*b", "a/*b"},
        {"in line comments", "// see /* below\nx();\n// */", "// see /* below\nx();\n// */"},
        {"a line comment ends at its line", "// a\n/*b*/c", "// a\nc"},
        {"in strings", "'/*' \"*/\" x /*y*/", "'/*' \"*/\" x "},
        {"a quote of the other kind", "\"it's\" /*a*/ '\"' /*b*/", "\"it's\"  '\"' "},
        {"escaped quotes and backslashes", R"('a\'/*' "\\" /*b*/)", R"('a\'/*' "\\" )"},
        {"a string ends at its line", "'it\n/*a*/", "'it\n"},
        {"but goes on through a line separator", "'it\r/*' /*a*/", "'it\r/*' "},
        {"which ends a line comment and a regular expression", "// a\r/*b*/x = /c\r/*d*/", "// a\rx = /c\r"},
        {"a string continues behind a backslash", "'a\\\n/*' /*b*/", "'a\\\n/*' "},
        {"in a template literal, over lines", "`a\n/*` /*b*/", "`a\n/*` "},
        {"in templates nested in substitutions", "x=`${`/*`}`;/*a*/y=`${`*/`}`;", "x=`${`/*`}`;y=`${`*/`}`;"},
        {"in a substitution's strings and braces", "`${'`'+{a:`}`}.a}/*` /*b*/", "`${'`'+{a:`}`}.a}/*` "},
        {"templates nested as deep as they are counted in place",
         repeat("`${", 64) + repeat("}`", 64) + "/*a*/", repeat("`${", 64) + repeat("}`", 64)},
        {"and deeper", repeat("`${", 65) + repeat("}`", 65) + "/*a*/", repeat("`${", 65) + repeat("}`", 65)},
        {"with braces open around them", repeat("`${{a:", 1000) + "`/*`" + repeat("}}`", 1000) + "/*a*/",
         repeat("`${{a:", 1000) + "`/*`" + repeat("}}`", 1000)},
        {"in regular expressions", "var zq=/a/*1;\nx();\nzq=1*/a/;", "var zq=/a/*1;\nx();\nzq=1*/a/;"},
        {"a class holds a slash", "r=[/[/*]/];x();r=/[*/]/;", "r=[/[/*]/];x();r=/[*/]/;"},
        {"after a word that begins an expression", "return /a/*1; /*c*/", "return /a/*1; "},
        {"division after an operand", "a = b / c; /*d*/ e / 2 /*f*/", "a = b / c;  e / 2 "},
        {"a keyword as a property divides", "a.return / 2 /*c*/ /x/", "a.return / 2  /x/"},
        {"no regular expression past its line", "x = /a\n/*c*/", "x = /a\n"},
        {"after a bracket, which cannot tell, the bytes stay", "if(a) x=/b/*1;\ny=2*/c/;",
         "if(a) x=/b/*1;\ny=2*/c/;"},
        {"a division after a bracket", "(a)/2 /*c*/\n/*d*/", "(a)/2 /*c*/\n"},
        {"after a removed comment", "x = /*a*/ /b/*1; /*c*/", "x =  /b/*1; "},
        {"markup opens a line comment", "<!-- /*\nx();\n--> */\n/*c*/", "<!-- /*\nx();\n--> */\n"},
        {"an arrow is no markup inside a line", "a-->b /*c*/", "a-->b "},
        {"but is behind comments alone on it", "/* a */ --> /*\nx();\n*/", " --> /*\nx();\n*/"},
        {"or behind one that holds a line break", "a /*\n*/--> /*\nx();", "a --> /*\nx();"},
        {"after a slash or backslash", R"(//*a*/ \/*b*/)", R"(//*a*/ \/*b*/)"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.text), c.expected) << c.name;
}

// Templates nested deeper than the levels counted in place take memory for the others.
TEST(StripScriptComments, EndsWithAStatusWithoutMemory) {
    // 200 levels go well past the 64 that are counted in place.
    const std::string code = repeat("`${", 200) + repeat("}`", 200) + "/*a*/x";
    TestHost host;
    host.fail_each_allocation([&] {
        // A fresh copy for each run, since stripping changes the bytes.
        std::string bytes = code;
        TextBuffer buffer{reinterpret_cast<u8*>(bytes.data()), static_cast<i32>(bytes.size())};
        const Status status = text_strip_script_comments(buffer, host.context());
        // The status must follow the heap: an allocation that failed may not be passed over, and
        // success may not be reported as a failure.
        EXPECT_EQ(status, host.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        if (!failed(status)) {
            EXPECT_EQ(str(buffer), code.substr(0, code.size() - 6) + "x");
        }
    });
}

// JScript runs a "/*@" comment once conditional compilation is on; every other engine reads a comment there,
// and a comment that ends in a plain "*/" is one to them all.
TEST(StripScriptComments, KeepsWhatConditionalCompilationRuns) {
    const std::string cc_on = word(w::at_cc_on);
    const std::string set = word(w::at_set);
    // This comment serves as a probe: it stays in the result where conditional compilation is on
    // by then, and is removed where it is not.
    const std::string code = "/*@ x(); @*/";
    const Case cases[] = {
        {"a directive comment, then code", "/*@license */" + code + "/*" + cc_on + " @*/" + code,
         "/*" + cc_on + " @*/" + code},
        {"a directive in quotes", "'" + cc_on + "' \"" + set + "\"" + code,
         "'" + cc_on + "' \"" + set + "\""},
        {"a directive in a removed comment", "/* " + cc_on + " */" + code, ""},
        {"a directive in a line comment", "//" + cc_on + "\n" + code, "//" + cc_on + "\n" + code},
        {"a plain line comment", "// " + cc_on + "\n" + code, "// " + cc_on + "\n"},
        {"apostrophes in line comments", "// don't\n/*" + cc_on + " @*/\n// it's\n" + code,
         "// don't\n/*" + cc_on + " @*/\n// it's\n" + code},
        {"a bare directive", "a@b '@'" + code + set + " @a=1;" + code, "a@b '@'" + set + " @a=1;" + code},
        {"a word that only begins like one", "/*" + set + "tings */" + code, ""},
        {"a directive that turns nothing on", "/*" + word(w::at_else) + " a; @*/ " + code,
         "/*" + word(w::at_else) + " a; @*/ "},
        {"closed by a plain end", "/*" + word(w::at_if) + "*/\nx();", "\nx();"},
        {"the comments inside code", "/*" + cc_on + " /*b*/ a; @*/ /*c*/", "/*" + cc_on + "  a; @*/ "},
        {"code that is never closed", "/*" + cc_on + " a(); /*bc", "/*" + cc_on + " a(); "},
        {"the end of code is no regular expression", "/*" + cc_on + " @*//*@ a(); @*/ /*b*/",
         "/*" + cc_on + " @*//*@ a(); @*/ "},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.text), c.expected) << c.name;
}

// The text in front of a slash, as far back as the token before it, which a removed comment ends.
TextSpan in_front(const std::string& kept, size_t kept_at_cut) {
    const std::string_view since = std::string_view(kept).substr(kept_at_cut);
    const bool blank = since.find_first_not_of(" \n") == std::string_view::npos;
    return blank ? std::string_view(kept).substr(0, kept_at_cut) : since;
}

// The reading walked a byte at a time, with the text written so far as the only memory of what went before.
std::string strip_by_walking(const std::string& text) {
    // Zero stands for the end of the text, so looking ahead needs no bounds check.
    const auto at = [&text](size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto directive = [&text](size_t i) {
        return text_cc_directive(TextSpan(text).from(static_cast<i32>(i)));
    };
    std::string kept;
    bool cc_on = false;
    // An offset into the input, while kept_at_cut is one into the output. Zero means that nothing
    // was removed yet.
    size_t cut_end = 0;
    size_t kept_at_cut = 0;  // a comment parts the tokens on either side of it
    bool cut_starts_line = false;
    for (size_t i = 0; i < text.size();) {
        const char byte = text[i];
        // Copies the input up to `end` and moves on to it. Removing a comment is the one step that
        // advances `i` without this.
        const auto keep_to = [&](size_t end) {
            kept += text.substr(i, end - i);
            i = end;
        };
        const auto line_end = [&](size_t from) {
            return std::min(text.find_first_of("\n\r", from), text.size());
        };
        if (byte == '/' && i >= cut_end + 2 && text.compare(i - 2, 2, "@*") == 0) {
            keep_to(i + 1);
        } else if (byte == '/' && at(i + 1) == '*' && text.size() - i >= 4) {
            const size_t close = text.find("*/", i + 3);
            const bool code = at(i + 2) == '@' && (cc_on || directive(i + 2) != NO_CC_DIRECTIVE) &&
                              (close == std::string::npos || (close > i + 3 && text[close - 1] == '@') ||
                               text.substr(i + 3, close - i - 3).find("/*") != std::string::npos);
            if (code) {
                cc_on |= text_cc_turns_on(directive(i + 2));
                keep_to(i + 2);
            } else {
                const size_t end = text.find("*/", i + 2);
                const size_t line = kept.find_last_of("\n\r");
                const bool behind_cut =
                    cut_end > 0 && kept.find_first_not_of(" \t", kept_at_cut) == std::string::npos;
                const bool gaps_before =
                    behind_cut ? cut_starts_line
                               : kept.find_first_not_of(" \t", line == std::string::npos ? 0 : line + 1) ==
                                     std::string::npos;
                const std::string comment =
                    text.substr(i, (end == std::string::npos ? text.size() : end + 2) - i);
                const bool starts_line = gaps_before || comment.find('\n') != std::string::npos;
                cut_starts_line = starts_line;
                // A comment that never closes takes the rest of the text with it.
                i = cut_end = end == std::string::npos ? text.size() : end + 2;
                kept_at_cut = kept.size();
                size_t after = i;
                while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
                if (starts_line && text.compare(after, 3, "-->") == 0) keep_to(line_end(after));
            }
        } else if (byte == '/' && at(i + 1) == '/') {
            // The directive must touch the slashes: a blank between them, and it turns nothing on.
            cc_on |= text_cc_turns_on(directive(i + 2));
            keep_to(line_end(i));
        } else if (byte == '/' && text_script_slash(in_front(kept, kept_at_cut)) != ScriptSlash::DIVISION) {
            // A slash that could be either is also tried as a regular expression, so in doubt the
            // bytes stay.
            size_t end = i + 1;
            for (bool in_class = false; end < text.size() && !std::strchr("\n\r", text[end]); ++end) {
                if (text[end] == '\\') {
                    // strchr also finds the zero that ends its string, so a backslash at the end
                    // of the text stops the search just as one before a line break does.
                    if (std::strchr("\n\r", at(++end))) break;
                } else if (in_class || text[end] == '[') {
                    in_class = text[end] != ']';
                } else if (text[end] == '/') {
                    break;
                }
            }
            // No closing slash on this line, so the slash is an ordinary byte and what follows is
            // read afresh.
            if (at(end) != '/') {
                keep_to(i + 1);
            } else {
                // isalnum is undefined for negative values, which a plain char may hold, hence the
                // cast.
                for (++end; std::isalnum(static_cast<u8>(at(end))) || at(end) == '_' || at(end) == '$';)
                    ++end;
                keep_to(end);
            }
        } else if (byte == '\'' || byte == '"' || byte == '`' ||
                   (byte == '\\' && (at(i + 1) == '\'' || at(i + 1) == '"'))) {
            // Outside a string, a backslash before a quote opens one that the same pair closes, as
            // in \'a\'.
            const bool escaped = byte == '\\';
            const char quote = escaped ? at(i + 1) : byte;
            size_t end = i + 1 + escaped;
            // A line end stops a quoted string but not a template, which is followed here to its
            // next backtick without reading substitutions.
            while (end < text.size() && text[end] != quote &&
                   (quote == '`' || !std::strchr("\n\r", text[end]))) {
                if (text[end] == '\\' && escaped && at(end + 1) == quote) break;
                end += text[end] == '\\' ? 2 : 1;
            }
            // Adds one byte for a closing quote, two for an escaped one and none at a line end. A
            // backslash as the last byte makes `end` overshoot, so it is capped.
            keep_to(std::min(end + (at(end) == quote) + (at(end) == '\\') * 2, text.size()));
        } else if (byte == '\\') {
            keep_to(std::min(i + (at(i + 1) == '\n' || at(i + 1) == '\r' ? 1 : 2), text.size()));
        } else if (text.compare(i, 4, "<!--") == 0 ||
                   ((i == 0 || at(i - 1) == '\n') && text.compare(i, 3, "-->") == 0)) {
            keep_to(line_end(i));
        } else {
            // Reached for bytes outside strings and line comments, so a directive in quotes turns
            // nothing on.
            if (byte == '@') cc_on |= text_cc_turns_on(directive(i));
            keep_to(i + 1);
        }
    }
    return kept;
}

TEST(StripScriptComments, AgreesWithAWalkByteByByte) {
    // The pieces are mostly delimiters, so that their short random sequences often open, close and
    // break off the same constructs. None of those spelled out here holds a "${", which the walk
    // would not follow.
    RandomTexts texts({"/*",
                       "*/",
                       "/*@",
                       "@*/",
                       "//",
                       "/",
                       "*",
                       "\\",
                       "'",
                       "\"",
                       "`",
                       "[",
                       "]",
                       "(",
                       ")",
                       "=",
                       "\n",
                       " ",
                       "a",
                       "return",
                       "<!--",
                       "-->",
                       word(w::at_cc_on),
                       word(w::at_if)});
    for (i32 round = 0; round < 400000; ++round) {
        const std::string text = texts.next(60);
        // Stops at the first difference and prints the text that caused it.
        ASSERT_EQ(stripped(text), strip_by_walking(text)) << text;
    }
}

TEST(ScriptSlash, TellsARegularExpressionFromADivision) {
    // EITHER is the answer where the text in front cannot settle it: a bracket may close a
    // condition or an operand, and "a++" may end a statement.
    const struct {
        const char* before;
        ScriptSlash slash;
    } cases[] = {
        {"", ScriptSlash::EXPRESSION},        {"x = ", ScriptSlash::EXPRESSION},
        {"f(a, ", ScriptSlash::EXPRESSION},   {"return\n", ScriptSlash::EXPRESSION},
        {"typeof ", ScriptSlash::EXPRESSION}, {"a ", ScriptSlash::DIVISION},
        {"returns ", ScriptSlash::DIVISION},  {"a.typeof ", ScriptSlash::DIVISION},
        {"2", ScriptSlash::DIVISION},         {"'s' ", ScriptSlash::DIVISION},
        {"a[1]", ScriptSlash::DIVISION},      {"/a/g ", ScriptSlash::DIVISION},
        {"(a) ", ScriptSlash::EITHER},        {"{} ", ScriptSlash::EITHER},
        {"a++ ", ScriptSlash::EITHER},        {"x = @*/ ", ScriptSlash::EXPRESSION},
    };
    for (const auto& c : cases) EXPECT_EQ(text_script_slash(c.before), c.slash) << c.before;
}

}  // namespace
}  // namespace zq
