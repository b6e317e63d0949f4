/*
 * Parses small pages into one document and checks what can be asked of it: look-ups of known
 * names, the chains of elements, sizes and styles, words in addresses, and the scripts. Each parse
 * replaces the page before it, so a test reads its answers before it parses again. The scripts are
 * walked with a cursor kept in the document, which makes the order of those calls matter.
 */
#include "html/page_fixture.h"
#include "html/script_words.h"

namespace zq {
namespace {

using Document = PageFixture;

TEST_F(Document, EveryKnownNameFindsItsRow) {
// Each row of the included table expands to one check, so a row added there is tested without a
// change here.
#define TAG(number, constant, name, flags) EXPECT_EQ(html_find_tag_row(*tables_, name).id, constant);
#include "html/tags.def"
#undef TAG
#define ATTRIBUTE(number, constant, name, role) \
    EXPECT_EQ(html_find_attribute_row(*tables_, name).id, constant);
#include "html/attributes.def"
#undef ATTRIBUTE
    // These miss a known name by case, by one letter too few, by one too many, or by being empty.
    // A look-up therefore expects names in lower case and matches them whole.
    for (const char* name : {"MARGINHEIGHT", "marginheigh", "marginheights", ""})
        EXPECT_EQ(html_find_attribute_row(*tables_, name).id, ATTR_UNKNOWN) << name;
}

TEST_F(Document, ChainsElementsInOrderAndByTag) {
    EXPECT_FALSE(html_has_tag(document_, TAG_P)) << "before any page";

    const HtmlNode* first = parse("<p>a<b>b</b></p>");
    const HtmlNode* last = html_get_last_element(document_);
    // End tags are elements of their own: p, b, the end of b and the end of p make 4, and b counts
    // twice. That is also why the first p is chained to its own end tag as the next of its kind.
    EXPECT_EQ(html_count_elements(document_), 4);
    EXPECT_EQ(html_count_by_tag(document_, TAG_B), 2);
    EXPECT_EQ(html_get_next_same_tag(first), last);
    EXPECT_EQ(html_get_prev_same_tag(last), first);
    EXPECT_EQ(html_get_prev_node(html_get_first_by_tag(document_, TAG_B)), first);
    EXPECT_EQ(str(html_get_tag_text(document_, TAG_B)), "b");
    EXPECT_TRUE(html_get_tag_text(document_, TAG_TITLE).empty());
    EXPECT_TRUE(html_get_text_span(document_, -1, 3).empty());
}

// What a browser leaves inert makes no element, and no script.
TEST_F(Document, CountsOnlyWhatABrowserReadsAsMarkup) {
    parse(
        "<!--<script>a</script><iframe>--><noscript><form></noscript><textarea><script>b</script></textarea>"
        "<title><iframe></title><style><form></style><script>c</script><xmp><a "
        "href=javascript:alert(1)></xmp>");
    EXPECT_EQ(html_count_by_tag(document_, TAG_IFRAME), 0);
    EXPECT_EQ(html_count_by_tag(document_, TAG_FORM), 0);
    EXPECT_EQ(html_count_by_tag(document_, TAG_SCRIPT), 2);
    EXPECT_FALSE(html_has_tag(document_, TAG_A));
    EXPECT_EQ(html_count_scripts(document_), 1);
    // Six elements survive with a start and an end tag each: noscript, textarea, title, style,
    // script and xmp. What stands inside them or in the comment adds nothing.
    EXPECT_EQ(html_count_elements(document_), 12);
    EXPECT_EQ(str(html_get_tag_text(document_, TAG_TITLE)), "<iframe>");
}

TEST_F(Document, SizesAreLeadingDigitsAndSaturate) {
    // A value without leading digits gives -1. 4294967297 is 2 to the power of 32 plus 1, which
    // would wrap to 1 if it did not saturate.
    const std::pair<std::string, i32> cases[] = {
        {"100px", 100},
        {"x1", -1},
        {"''", -1},
        {"1", 1},
        {"4294967297", INT32_MAX},
        {repeat("9", 30), INT32_MAX},
    };
    for (const auto& [value, size] : cases) {
        const HtmlNode* element = parse("<p height=7 width=" + value + ">5");
        EXPECT_EQ(html_get_width(document_, element), size) << value;
        EXPECT_EQ(html_get_height(document_, element), 7) << value;
    }
    EXPECT_EQ(html_get_width(document_, nullptr), -1);
}

TEST_F(Document, TheFirstHidingWordMustStartAProperty) {
    const std::string hides = word(w::display_none);
    // In the third case the first hiding word follows an x and so starts no property, and the
    // proper one behind it no longer counts. In the fourth, a later visible setting undoes the
    // hiding.
    const std::pair<std::string, bool> cases[] = {
        {hides, true},
        {"a:b;" + word(w::height_1px), true},
        {"x" + hides + ";" + word(w::visibility_hidden), false},
        {hides + ";" + word(w::visibility_visible), false},
        {"", false},
    };
    for (const auto& [style, expected] : cases)
        EXPECT_EQ(html_has_hiding_style(document_, parse("<p style='" + style + "'>"), *table_), expected)
            << style;
}

TEST_F(Document, OnlyUrlAttributesOfElementsAreSearchedForWords) {
    const std::string text = word(w::eval);
    parse("<a href=a><form action=" + text + "><zz src=" + text + ">");
    EXPECT_FALSE(html_has_url_word(document_, *table_, w::eval));
    // A repeated href is searched as well, not just the first.
    parse("<a href=a href=" + text + ">");
    EXPECT_TRUE(html_has_url_word(document_, *table_, w::eval));
}

TEST_F(Document, TheCursorWalksScriptsWithTheirLanguages) {
    parse(
        "<script language=javascript1.2>a</script><script language=vbscript.encode>b</script>"
        "<script language=vbs onload=c>d</script>");
    // Parsing does not place the cursor, so there is no next script until the first has been asked
    // for.
    EXPECT_EQ(html_get_next_script(document_), nullptr);
    std::vector<ScriptLanguage> languages;
    for (auto* item = html_get_first_script(document_); item; item = html_get_next_script(document_))
        languages.push_back(html_get_script_language(item));
    // Three elements give four items: the onload handler comes before the body of its own element
    // and has no language. A version or an .encode suffix does not hide the language in front of
    // it.
    EXPECT_EQ(languages,
              (std::vector{SCRIPT_LANG_JAVASCRIPT, SCRIPT_LANG_VBSCRIPT, SCRIPT_LANG_NONE, SCRIPT_LANG_VBS}));
    EXPECT_EQ(str(html_get_script_text(document_, html_get_last_script(document_))), "d");
    EXPECT_EQ(html_get_next_script(document_), nullptr);
}

TEST_F(Document, WordsMustStandInOneScriptOfTheRightSize) {
    constexpr WordId A = w::eval;
    constexpr WordId B = w::document_write;
    ScanContext context{};
    // The context keeps a pointer to the document, so it sees each page parsed below without being
    // set again.
    context.document = document_;
    context.keyword_index = index_;

    parse("<script>" + word(A) + "</script><script>" + word(B) + "</script>");
    EXPECT_FALSE(html_has_script_words(context, 0, 999, {A, B}));

    const std::string both = word(B) + word(A);
    const i32 length = span_of(both).len;
    parse("<script>a</script><script>" + both + "</script>");
    // Both bounds are inclusive: the exact length passes as minimum and maximum, and one off on
    // either side fails.
    EXPECT_TRUE(html_has_script_words(context, length, length, {A, B}));
    EXPECT_FALSE(html_has_script_words(context, length + 1, 999, {A}));
    EXPECT_FALSE(html_has_script_words(context, 0, length - 1, {A}));
    EXPECT_FALSE(html_has_script_words_ordered(context, 0, 999, {A, B}));
    // The text holds the second word only once, so a word listed twice in a row needs no second
    // occurrence.
    EXPECT_TRUE(html_has_script_words_ordered(context, 0, 999, {B, A, A}));
}

}  // namespace
}  // namespace zq
