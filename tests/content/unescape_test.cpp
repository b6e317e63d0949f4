#include "content/unescape.h"

#include "content/text_fixtures.h"

namespace zq {
namespace {

struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(Unescape, DecodesUntilTheTextIsStable) {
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
        {"endless nesting", "%" + repeat("25", UNESCAPE_PASSES_MAX + 3), "%252525"},
    };
    for (const Case& c : cases) EXPECT_EQ(rewritten(c.text, text_unescape), c.expected) << c.name;
    EXPECT_EQ(rewritten("%2541", text_unescape_once), "%41");
}

TEST(Unescape, DecodesChrCalls) {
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
            EXPECT_EQ(text_strip_comments(text), c.text != c.expected) << c.name;
        };
        EXPECT_EQ(rewritten(c.text, strip), c.expected) << c.name;
    }
}

std::string strip_byte_by_byte(const std::string& text) {
    std::string kept;
    bool in_single = false;
    bool in_double = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char before = i > 0 ? text[i - 1] : ' ';
        in_single ^= text[i] == '\'' && before != '\\';
        in_double ^= text[i] == '"' && before != '\\';
        const bool is_guarded = (before == '/' || before == '\\') && kept.ends_with(before);
        if (in_single || in_double || is_guarded || text.size() - i < 4 || text.compare(i, 2, "/*") != 0)
            kept += text[i];
        else
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
    }
    return kept;
}

TEST(StripComments, AgreesWithAWalkByteByByte) {
    RandomTexts texts({"/*", "*/", "/*", "*/", "/", "*", "\\", "'", "\"", "a", "bcdefgh"});
    for (i32 round = 0; round < 10000; ++round) {
        const std::string text = texts.next(30);
        ASSERT_EQ(rewritten(text, text_strip_comments), strip_byte_by_byte(text)) << text;
    }
}

}  // namespace
}  // namespace zq
