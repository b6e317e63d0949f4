/*
 * Checks that nested escapes in a byte buffer are decoded until nothing changes, that chr calls
 * become characters and that script comments are stripped. Fixed tables pin down the edge cases,
 * while random and hostile texts are compared with slow models defined here: a loop of single
 * passes for escapes and a walk byte by byte for comments. The fixture's helper sends a text
 * through both decoding functions, so one comparison covers the pair.
 */
#include "content/unescape.h"

#include <cstdio>

#include "content/text_fixtures.h"

namespace zq {
namespace {

struct Case {
    const char* name;
    // Strings with a length, not C strings, because some rows hold a zero byte in the middle of
    // the text.
    std::string text;
    std::string expected;
};

// The plain reading of the rule, which the module's own way must always agree with.
void unescape_by_whole_passes(TextBuffer& text) {
    // No length equals -1, so at least one pass runs. A decoded escape shortens the text, hence an
    // unchanged length means that the pass found nothing: "%2541" goes from 5 bytes to 3, then to
    // 1, and a third pass ends the loop.
    for (i32 length = -1; text.len != length;) {
        length = text.len;
        text_unescape_once(text);
    }
}

// An escape of `byte` in one of its forms; the last spells the same digits with leading zeros.
std::string escape_of(u8 byte, i32 form) {
    constexpr const char* FORMS[] = {"%%%02x", "%%u00%02X", "\\x%02x", "\\u00%02x",
                                     "&#%d;",  "&#x%x;",    "&#000%d;"};
    // The longest form, "&#000255;", takes 9 characters and the terminator. The byte is unsigned,
    // so 0xe9 prints as e9 or 233 and not as a sign-extended value.
    char escape[16];
    std::snprintf(escape, sizeof escape, FORMS[form], byte);
    return escape;
}
// Must equal the number of entries in FORMS, which is indexed without a check.
constexpr i32 ESCAPE_FORMS = 7;

class Unescape : public testing::Test {
protected:
    // Both ways of the module, which must agree with each other and with whole passes.
    std::string unescaped(const std::string& text) {
        const auto all = [this](TextBuffer& buffer) {
            EXPECT_EQ(text_unescape(buffer, host_.context()), RES_OK);
        };
        const auto runs = [this](TextBuffer& buffer) {
            EXPECT_EQ(text_unescape_in_runs(buffer, host_.context()), RES_OK);
        };
        // Both calls start from the same constant text, so the second way does not get the output
        // of the first.
        const std::string result = rewritten(text, all);
        EXPECT_EQ(rewritten(text, runs), result) << text;
        return result;
    }

    // Escapes a random half of the bytes, each in a random form.
    std::string encoded(const std::string& text) {
        std::string result;
        for (const char byte : text) {
            // Of the 14 values, 0 to 6 pick an escape form and 7 to 13 leave the byte as it is.
            const i32 choice = static_cast<i32>(random_() % (2 * ESCAPE_FORMS));
            if (choice < ESCAPE_FORMS) {
                result += escape_of(static_cast<u8>(byte), choice);
            } else {
                result += byte;
            }
        }
        return result;
    }

    TestHost host_;
    // Default-constructed and therefore seeded alike in every run, which lets a failing random
    // text be reproduced.
    std::mt19937 random_;
};

// Decoded letters come out in lower case, while copied text keeps its case. Values that are not
// printable ASCII become a space, and so does &#321;, whose low byte alone would be 'A'. Numbers
// wrap at 32 bits: 4294967361 is 2^32 + 65 and gives "a".
TEST_F(Unescape, DecodesUntilTheTextIsStable) {
    // A byte that breaks an escape off is copied with it and cannot begin another in that pass. So
    // "%&#65;" stays, as '%' uses up the '&'. In "%25%&#6%35;" the first pass yields "%%&#65;";
    // now the second '%' is the breaking byte, '&' is free to begin a reference, and the result is
    // "%%a".
    const Case cases[] = {
        {"every form", R"(%41&#66;&#x43;\x44\u0045%u0046)", "abcdef"},
        {"text around escapes keeps its case", "One long run%20And another%21", "One long run And another!"},
        {"unprintable values", "%0a&#0;%7f%e9&#321;", "     "},
        {"a value that wraps", "&#4294967361;&#x100000042;", "ab"},
        {"a doubly encoded letter", "%2541", "a"},
        {"a wide character", "%u0141", "%u0141"},
        {"references without digits or end", "&#;&#x;&#X41;&#65 x", "&#;&#x;&#X41;&#65 x"},
        {"the breaking byte begins nothing", R"(%4%41 \\x41 &&#65;)", R"(%4%41 \\x41 &&#65;)"},
        {"an escape cut off by the end", "%41%4", "a%4"},
        {"a zero byte is data", std::string("%\0%41", 5), std::string("%\0a", 3)},
        {"nothing", "", ""},
        {"nested a thousand times", "%" + repeat("25", 999) + "41", "a"},
        {"nested in every form", "&" + repeat("#38;", 500) + "#x" + repeat("26;#x", 500) + "41;", "a"},
        {"a decoded byte that breaks the one before off", "%%%2541%25%", "%%a%%"},
        {"a decoded escape that joins a run", "%25" + repeat("%", 6) + "41", repeat("%", 6) + "a"},
        {"an escape that goes on over the decoded byte, and is copied", "%&#6%35;", "%&#65;"},
        {"and decoded once its run grows in front", "%25%&#6%35;", "%%a"},
    };
    for (const Case& c : cases) EXPECT_EQ(unescaped(c.text), c.expected) << c.name;
    // A single pass does not read its own output again: the '%' made from %25 joins the 41 behind
    // it in the next pass.
    EXPECT_EQ(rewritten("%2541", text_unescape_once), "%41");
}

TEST_F(Unescape, AgreesWithWholePassesOnRandomTexts) {
    // The pieces are fragments as well as whole escapes, so that neighbours such as "%", "25", "4"
    // and "1" join into nested ones.
    RandomTexts texts(
        {"%",   "&",   "\\",    "#",     "x",      "u",      "0",   "00",   "2",   "5",
         "25",  "4",   "1",     ";",     "a",      "3",      "6",   "c",    "%25", "&#",
         "&#x", "%5c", "&#37;", "\\x25", "%u0025", "&#x26;", "%26", "#38;", "%3b", std::string(1, '\0'),
         "\xe9"});
    for (i32 round = 0; round < 10000; ++round) {
        std::string text = texts.next(round % 2 ? 8 : 30);
        // The size is tested before a level is added. A text of 299 bytes may still be encoded
        // once more, at up to 9 characters a byte, and so stays below 2700.
        for (i32 levels = texts.below(6); levels > 0 && text.size() < 300; --levels) text = encoded(text);
        ASSERT_EQ(unescaped(text), rewritten(text, unescape_by_whole_passes)) << text;
    }
}

// A run of '%' of which every pass takes the other half, behind escapes that each put one more '%' in front
// of it a pass after the one behind them: each pass reads the whole run anew, and the text's end decides.
std::string staircase(i32 steps, const std::string& run_end) {
    std::string text;
    // Steps shrink towards the run: with three of them the text begins "%252525%2525%25". A pass
    // takes one "25" off each, so the nearest step is a bare '%' first and the others follow one
    // pass apart.
    for (i32 step = steps; step > 0; --step) text += "%" + repeat("25", step);
    return text + repeat("%", 3000) + run_end;
}

TEST_F(Unescape, AgreesWithWholePassesOnHostileTexts) {
    // The long references keep a number open over thousands of digits while an escape inside it is
    // still nested. With 300 times "25" the missing '3' appears in pass 301; in the text built by
    // the lambda, the digit of a step appears in pass step + 1.
    const std::string hostile[] = {
        staircase(40, "z"),
        staircase(40, "%" + repeat("25", 60) + "41"),
        "%&#" + repeat("1", 3000) + "%" + repeat("25", 300) + "33;",
        "%&#" + repeat("1", 2000) +
            [] {
                std::string steps;
                for (i32 step = 0; step < 40; ++step) steps += "%" + repeat("25", step) + "33";
                return steps + ";";
            }(),
        repeat("%2525%26%2523%2533%2537%253b", 100),
        repeat("\\" + repeat("x5c", 30), 30) + "x41",
    };
    for (const std::string& text : hostile) {
        EXPECT_EQ(unescaped(text), rewritten(text, unescape_by_whole_passes)) << text.substr(0, 80);
    }
}

TEST_F(Unescape, EndsWithAStatusWithoutMemory) {
    const std::string text = "%" + repeat("25", 40) + "41";
    host_.fail_each_allocation([&] {
        // Decoding overwrites the bytes, so each run needs a fresh copy of the text.
        std::string bytes = text;
        TextBuffer buffer{reinterpret_cast<u8*>(bytes.data()), static_cast<i32>(bytes.size())};
        const Status status = text_unescape(buffer, host_.context());
        EXPECT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        // After a failure the content of the buffer is left unchecked; just the status counts.
        if (!failed(status)) {
            EXPECT_EQ(str(buffer), "a");
        }
    });
}

TEST_F(Unescape, DecodesChrCalls) {
    // Numbers are decimal even with a leading zero: 066 is 66, 'B', and comes out as "b". Calls
    // that are malformed, in upper case or without a printable value add nothing, and output ends
    // once the four bytes are full.
    const Case cases[] = {
        {"calls", "chr(97)&chr(066)", "ab"},
        {"no printable number", "chr(1000)chr()chr(10)chr(127)CHR(97)chr(97 )chr(97", ""},
        {"a call that interrupts another", "chchr(9chr(98)", "b"},
        {"a full buffer", repeat("chr(33)", 9), "!!!!"},
    };
    u8 out[4];
    for (const Case& c : cases)
        EXPECT_EQ(str({out, text_decode_chr_calls(ExactText(c.text), out)}), c.expected) << c.name;

    const ExactText text("chr(97)chr(98)");
    // The end is the index of the last byte, so 6, the first ')', takes in one call. An end of 0
    // stands for the whole text, and 14, one past the last index, is refused like a negative
    // start.
    EXPECT_EQ(text_decode_chr_range(text, 0, 6, out), 1);
    EXPECT_EQ(text_decode_chr_range(text, 0, 0, out), 2);
    EXPECT_EQ(text_decode_chr_range(text, 0, 14, out), 0);
    EXPECT_EQ(text_decode_chr_range(text, -1, 6, out), 0);
}

TEST(StripComments, RemovesOnlyRealComments) {
    const std::string directive = "/*" + word(w::at_cc_on) + " a = 1; */";
    const Case cases[] = {
        {"two comments", "a/*b*//*'*/c/**/", "ac"},
        {"an open comment", "a/*/b", "a"},
        {"too short to be one", "a/*b", "a/*b"},
        {"inside quotes", R"('/*a*/'"\"/*b*/"/*c*/)", R"('/*a*/'"\"/*b*/")"},
        {"a lone quote inside the other kind", R"("'"/*a*/)", R"("'"/*a*/)"},
        {"after a slash or backslash", R"(//*a*/ \/*b*/)", R"(//*a*/ \/*b*/)"},
        {"conditional compilation", "/*@other thing*/ " + directive, " " + directive},
    };
    for (const Case& c : cases) {
        const auto strip = [&c](TextBuffer& text) {
            // The return value must tell whether the text was changed.
            EXPECT_EQ(text_strip_comments(text), c.text != c.expected) << c.name;
        };
        EXPECT_EQ(rewritten(c.text, strip), c.expected) << c.name;
    }
}

// Once a directive has turned conditional compilation on, JScript runs what a comment that opens with "/*@"
// holds: such a comment stays as the directive comments do. Before, JScript takes it for a comment.
TEST(StripComments, KeepsTheCommentsThatJScriptRunsOnceADirectiveStands) {
    const std::string cc_on = word(w::at_cc_on);
    const std::string set = word(w::at_set);
    const std::string code = "/*@ x(); @*/";
    const Case cases[] = {
        {"before and after a directive comment", "/*@license */" + code + "/*" + cc_on + " @*/" + code,
         "/*" + cc_on + " @*/" + code},
        {"a directive in quotes", "'" + cc_on + "' \"" + set + "\"" + code,
         "'" + cc_on + "' \"" + set + "\""},
        {"a directive in a removed comment", "/* " + cc_on + " */" + code, ""},
        {"a bare directive, behind other '@'", "a@b '@'" + code + set + " @a=1;" + code,
         "a@b '@'" + set + " @a=1;" + code},
        {"a directive that turns nothing on", "/*" + word(w::at_else) + " a; */ " + code,
         "/*" + word(w::at_else) + " a; */ "},
        {"a condition, which turns it on", "/*" + word(w::at_if) + " (a) b(); @*/" + code,
         "/*" + word(w::at_if) + " (a) b(); @*/" + code},
        {"the comments inside code", "/*" + cc_on + " a; /*b*/ @*/ /*c*/", "/*" + cc_on + " a;  @*/ "},
    };
    for (const Case& c : cases) {
        const auto strip = [&c](TextBuffer& text) {
            EXPECT_EQ(text_strip_comments(text), c.text != c.expected) << c.name;
        };
        EXPECT_EQ(rewritten(c.text, strip), c.expected) << c.name;
    }
}

// The slow model for comment stripping: it decides for one byte at a time whether to keep it or to
// jump over a comment that starts there.
std::string strip_byte_by_byte(const std::string& text) {
    const auto opens_with = [](std::string_view rest, std::initializer_list<WordId> words) {
        return std::ranges::any_of(words, [rest](WordId id) { return rest.starts_with(word(id)); });
    };
    std::string kept;
    bool in_single = false;
    bool in_double = false;
    bool runs_code = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char before = i > 0 ? text[i - 1] : ' ';
        // The two flags toggle independently, even inside the other kind of quote. After "'" in
        // double quotes in_single is still set, so a comment behind it is kept.
        in_single ^= text[i] == '\'' && before != '\\';
        in_double ^= text[i] == '"' && before != '\\';
        const std::string_view rest = std::string_view(text).substr(i);
        // Stays set for the rest of the text once a directive has been seen outside quotes.
        runs_code |= !in_single && !in_double && opens_with(rest, {w::at_cc_on, w::at_set, w::at_if});
        // The size is tested first because substr(2) throws on a rest shorter than two bytes.
        const bool is_directive =
            rest.size() > 10 &&
            opens_with(rest.substr(2), {w::at_cc_on, w::at_set, w::at_if, w::at_elif, w::at_else, w::at_end});
        const bool is_code = rest.starts_with("/*@") && (runs_code || is_directive);
        const bool is_guarded = (before == '/' || before == '\\') && kept.ends_with(before);
        if (in_single || in_double || is_guarded || is_code || text.size() - i < 4 ||
            text.compare(i, 2, "/*") != 0)
            kept += text[i];
        else
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
    }
    return kept;
}

TEST(StripComments, AgreesWithAWalkByteByByte) {
    RandomTexts texts({"/*", "*/", "/*", "*/", "/", "*", "\\", "'", "\"", "a", "bcdefgh", "@",
                       word(w::at_cc_on), word(w::at_else)});
    for (i32 round = 0; round < 10000; ++round) {
        const std::string text = texts.next(30);
        ASSERT_EQ(rewritten(text, text_strip_comments), strip_byte_by_byte(text)) << text;
    }
}

}  // namespace
}  // namespace zq
