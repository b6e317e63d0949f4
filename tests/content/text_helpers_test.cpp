/*
 * Checks the small scanners, parsers and decoders that work on text spans. Inputs that go through
 * ExactText have no zero byte behind them, so a scan has to stop by the length alone. The last two
 * tests also need a keyword table or index, which KeywordFixture creates for each test.
 */
#include "content/text_helpers.h"

#include "content/text_fixtures.h"
#include "words/word_view.h"

namespace zq {
namespace {

TEST(TextHelpers, SkippingStopsAtTheTextsEnd) {
    EXPECT_EQ(text_find_byte(ExactText("abc"), 'x'), 3);
    EXPECT_EQ(text_find_byte({}, 'x'), 0);
    EXPECT_EQ(text_skip_blanks(ExactText("\1 \t\xE9")), 3);
    // Twelve characters, the line end of two bytes and the empty line behind it make 15, the index
    // of b.
    EXPECT_EQ(text_skip_line(ExactText("a first line\r\n\nb\n")), 15);
    EXPECT_EQ(text_skip_line(ExactText("ab")), 2);
    EXPECT_EQ(str(text_find_name_token(ExactText("  a.b-1"))), "a.b-1");
    EXPECT_EQ(str(text_find_identifier(ExactText("  a_1.b"))), "a_1");
    EXPECT_TRUE(text_find_identifier(ExactText("\ta")).empty());
}

TEST(TextHelpers, ReadsNumbers) {
    EXPECT_EQ(text_parse_number(ExactText("1aFg"), 16), 0x1AFu);
    // 4294967298 is 2^32 + 2, so the value wraps round to 2.
    EXPECT_EQ(text_parse_number(ExactText("4294967298a"), 10), 2u);
    EXPECT_EQ(text_parse_number(ExactText("17"), 8), 0u);
    EXPECT_EQ(text_count_numeric_operators(ExactText("x=12 * 3, (4/5)")), 2);
    EXPECT_EQ(text_count_numeric_operators(ExactText("(1+2 a1+2 1.5+2 3+x 4+")), 0);
}

TEST(TextHelpers, ComparesOnlyBytesThatBothTextsHave) {
    EXPECT_EQ(text_compare_spans("abc", "abd", 2), 0);
    // Bytes compare as unsigned: 0xE9 is 233 and above z, which is 122. As a signed char it would
    // be negative and come first.
    EXPECT_EQ(text_compare_spans("a\xE9", "az", 2), 1);
    EXPECT_EQ(text_compare_spans("a", "z", 1), -1);
    EXPECT_EQ(text_compare_spans("ab", "abc", 3), SPANS_NOT_COMPARABLE);
}

TEST(TextHelpers, FindsTheFirstQuotedString) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(x = 'it\'s' + 'b')", R"(it\'s)"},
        {R"("a'\\" b")", R"(a'\\)"},
        {"''", ""},
        {R"(' "a")", nullptr},
        {R"('a\')", nullptr},
        {"a", nullptr},
    };
    for (const auto& [source, expected] : cases) {
        const ExactText text(source);
        const TextSpan found = text_find_quoted_string(text);
        // An empty string and no string both have length 0; only the pointer tells them apart.
        EXPECT_EQ(found.ptr != nullptr, expected != nullptr) << source;
        EXPECT_EQ(str(found), expected ? expected : "") << source;
    }
}

TEST(TextHelpers, ReadsNamesWithQuotedValues) {
    const ExactText text(R"(_a.b = "c\"d" e)");
    const NameValue pair = text_parse_name_value(text);
    EXPECT_EQ(str(pair.name), "_a.b");
    EXPECT_EQ(str(pair.value), R"(c\"d)");
    // In the last source the quote behind two backslashes does not end the value, although
    // text_find_quoted_string lets such a quote close a string.
    for (const char* source : {" a='b'", "1a='b'", "a", "a=", "a=b", "a=''", "a='b", R"(a='b\\')"})
        EXPECT_FALSE(text_parse_name_value(ExactText(source))) << source;

    // The index is that of the byte behind the quote, here b at 4.
    EXPECT_TRUE(text_is_attribute_value_start(ExactText("a= 'b"), 4));
    EXPECT_FALSE(text_is_attribute_value_start(ExactText("= 'b"), 3));
    EXPECT_FALSE(text_is_attribute_value_start(ExactText("a=( b"), 3));
}

TEST(TextHelpers, AReversedCopyKeepsTheEndOfALongText) {
    u8 out[4];
    // Four bytes hold three characters and the closing zero, so the copy starts at e and never
    // gets to b and a.
    EXPECT_EQ(str(text_reverse_copy(ExactText("abcde"), out)), "edc");
    EXPECT_EQ(out[3], 0);
}

TEST(TextHelpers, DecodesTheShuffledBase64) {
    const std::pair<const char*, const char*> cases[] = {
        {"iylIBy1Z", "Hello!"}, {"iylIBy1IszDLCMFU", "Hello, "},
        {"iylIBy1=", "Hello"},  {"iylIBy1", "Hel"},
        {"gesahylM", "ab"},     {"gWVThylM", "a"},
    };
    for (const auto& [source, expected] : cases) {
        // Sixteen characters stand for 12 bytes, of which seven fit. A full buffer has no room for
        // a closing zero, so the returned count has to give the length.
        u8 out[7];
        EXPECT_EQ(str({out, text_decode_base64_variant(ExactText(source), out)}), expected) << source;
    }
}

using KeywordHelpers = KeywordFixture;

TEST_F(KeywordHelpers, RecognisesASwitchOverAConstant) {
    const std::pair<std::string, bool> cases[] = {
        {" ('x')", true},
        {"(12)", true},
        {'(' + word(w::true_) + ')', true},
        {'(' + word(w::false_) + ')', true},
        {"(abcd)", false},
        {"()", false},
        {"(1", false},
        {")(1)", false},
        {"", false},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(text_is_plain_call_argument(ExactText("switch" + argument), *table_), expected) << argument;
}

TEST_F(KeywordHelpers, CountsConditionsAndLoops) {
    // Two of the three conditions count, and two of the three loops: one if_paren has a q right
    // before it, and the last for_ has one right behind it.
    const std::string text = word(w::if_paren) + "q;" + word(w::if_blank) + 'q' + word(w::if_paren) +
                             word(w::for_) + ';' + word(w::while_) + ';' + word(w::for_) + 'q';
    ASSERT_EQ(build(text), RES_OK);
    const ExactText exact(text);
    const WordView words(*index_, KW_SLOT_ALL, exact);
    EXPECT_EQ(words.ifs(), 2);
    EXPECT_EQ(words.loops(), 2);
}

}  // namespace
}  // namespace zq
