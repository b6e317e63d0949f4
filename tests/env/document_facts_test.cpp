/*
 * Parses small pages and checks the facts that are derived from them: element counts, words and
 * patterns of the title, and the form that asks for a password. Each publish call builds a new
 * variable store, parses the page into the fixture's one document and fills the store from it.
 * Tests then read the store directly, or go through call to reach the built-in functions, which
 * work on the page published last.
 */
#include "env/facts.h"
#include "env/functions.h"
#include "env/store_fixture.h"
#include "html/document.h"

namespace zq {
namespace {

class DocumentFacts : public testing::Test {
protected:
    // The document is built on the shared tables, so they are created first and destroyed last.
    void SetUp() override {
        ASSERT_EQ(html_create_shared_tables(&tables_, host_.context()), RES_OK);
        ASSERT_EQ(html_create_document(&context_.document, *tables_, host_.context()), RES_OK);
    }
    void TearDown() override {
        html_destroy_document(context_.document, host_.context());
        html_destroy_shared_tables(tables_, host_.context());
    }

    // The facts of one page, until the next call.
    const Store& publish(const std::string& page) {
        // Replacing the store destroys the previous one, which ends any reference that an earlier
        // call returned. The scan context must therefore be pointed at the new store each time.
        RuleVariableStore& store = store_.emplace(host_.context());
        context_.variables = &store;
        env_set_scan_context(store, context_);
        env_add_builtin_functions(store);
        EXPECT_EQ(html_parse_document(*context_.document, span_of(page)), RES_OK);
        EXPECT_EQ(fact_set_document(store, *context_.document, host_.context()), RES_OK);
        return *store_;
    }

    i32 call(VariableId id, const char* argument) {
        return env_call_function(*store_, id, argument, nullptr, host_.context());
    }

    TestHost host_;
    HtmlSharedTables* tables_ = nullptr;
    ScanContext context_{};
    // Declared after host_ and so destroyed before it, because a Store gives its memory back
    // through the host's context.
    std::optional<Store> store_;
};

TEST_F(DocumentFacts, CountEndTagsAsElements) {
    const Store& store = publish("<div onclick='a()'><img src=a><script>b()</script></div><button>" +
                                 term(t::verify) + "</button>");
    // Start and end tags count alike: div, img, script, /script, /div, button and /button make 7.
    // The img has no end tag and counts once, the div twice.
    EXPECT_EQ(env_get_number(store, VAR_ELEMENT_COUNT), 7u);
    EXPECT_EQ(env_get_number(store, VAR_DIV_COUNT), 2u);
    EXPECT_EQ(env_get_number(store, VAR_IMG_COUNT), 1u);
    EXPECT_EQ(env_get_number(store, VAR_SCRIPT_ITEM_COUNT), 2u);
    EXPECT_TRUE(env_get_flag(store, VAR_BUTTON_TEXT));
}

TEST_F(DocumentFacts, CutTheFirstAndLastWordFromTheTitle) {
    // Words of one or two letters, such as "a" and "me", are not taken. Long words are cut: of the
    // 20 letters in the last case the first word keeps the leading 16 and the last word the
    // trailing 15.
    const std::array<const char*, 3> CASES[] = {
        {"hello wide world", "hello", "world"},
        {"a page by me", "", ""},
        {"one word", "one", "one"},
        {"single", "", ""},
        {"abcdefghijklmnopqrst", "abcdefghijklmnop", "fghijklmnopqrst"},
    };
    for (const auto& [title, first, last] : CASES) {
        const Store& store = publish(std::string("<title>") + title + "</title>");
        EXPECT_EQ(store.string(VAR_TITLE), title);
        EXPECT_EQ(store.string(VAR_TITLE_FIRST_WORD), first) << title;
        EXPECT_EQ(store.string(VAR_TITLE_LAST_WORD), last) << title;
    }
}

TEST_F(DocumentFacts, RecogniseBorrowedTitles) {
    // The prefix depends on how the title begins, so a leading "- " is enough to clear it. The
    // pattern looks at more of the title: 64 marks added to a matching title clear it and leave
    // the prefix set.
    const std::tuple<std::string, bool, bool> CASES[] = {
        {term(t::dhl) + " - " + term(t::tracking), true, true},
        {term(t::dhl) + " - " + term(t::tracking) + repeat("!", 64), true, false},
        {term(t::download) + " " + term(t::sign_in), true, false},
        {term(t::download) + " " + term(t::sign_in) + " " + term(t::adobe), true, true},
        {term(t::adobe) + ": " + term(t::online) + " " + term(t::pdf), true, true},
        {"- " + term(t::google_drive), false, false},
    };
    for (const auto& [title, prefix, pattern] : CASES) {
        const Store& store = publish("<title>" + title + "</title>");
        EXPECT_EQ(env_get_flag(store, VAR_TITLE_PREFIX), prefix) << title;
        EXPECT_EQ(env_get_flag(store, VAR_TITLE_PATTERN), pattern) << title;
    }
}

TEST_F(DocumentFacts, FindTheFormThatAsksForAPassword) {
    const std::string secret = "<input type='" + term(t::password) + "'>";
    const std::string submit =
        "<input type='" + term(t::submit) + "' value='" + term(t::view_document) + "'>";
    const std::string other_form = "<form action=elsewhere></form>";
    // A form without an action is chosen when it is the only one, but not behind another form;
    // there an action with the script's extension or a lone "#" decides. Once a form is chosen,
    // only its own inputs count, so a button behind it sets no value flag. With none chosen,
    // inputs anywhere on the page count. The search is bounded: a form behind five others and an
    // input behind fifty are no longer found.
    const struct {
        const char* what;
        std::string page;
        bool form_chosen;
        bool typed_input;
        bool value_input;
    } CASES[] = {
        {"no form", "<p>text</p>", false, false, false},
        {"the only form", "<form><input name=a>" + secret + submit + "</form>", true, true, true},
        {"a button outside the form", "<form>" + secret + "</form>" + submit, true, true, false},
        {"chosen by a script", other_form + "<form action='a" + term(t::dot_php) + "'>" + secret + "</form>",
         true, true, false},
        {"chosen by a hash", other_form + "<form action='#'></form>", true, false, false},
        {"none chosen", other_form + "<form>" + secret + "</form>" + submit, false, true, true},
        {"too many forms before", repeat(other_form, 5) + "<form action='#'>", false, false, false},
        {"too many inputs before", repeat("<input>", 50) + secret, false, false, false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        const Store& store = publish(test.page);
        // Length and gap are both set exactly when a form was chosen, so zero in either means that
        // there is none.
        EXPECT_EQ(env_get_number(store, VAR_FORM_LENGTH) > 0, test.form_chosen);
        EXPECT_EQ(env_get_number(store, VAR_FORM_GAP) > 0, test.form_chosen);
        EXPECT_EQ(env_get_flag(store, VAR_FORM_TYPED_INPUT), test.typed_input);
        EXPECT_EQ(env_get_flag(store, VAR_FORM_VALUE_INPUT), test.value_input);
    }
}

TEST_F(DocumentFacts, FunctionsSearchAShortTitleAndSumTenImages) {
    publish("<title>hello wide world</title>" + repeat("<img src=abc>", 12));
    EXPECT_EQ(call(VAR_FN_TITLE_CONTAINS, "wide"), 1);
    EXPECT_EQ(call(VAR_FN_TITLE_CONTAINS, "narrow"), 0);
    EXPECT_EQ(call(VAR_FN_TITLE_CONTAINS, ""), 0);
    // All twelve images are written alike, so the length of the last element stands for each of
    // them, and ten times that length shows that the sum stops after ten.
    EXPECT_EQ(call(VAR_FN_IMG_LENGTH_SUM, "img"),
              10 * html_get_node_length(html_get_last_element(context_.document)));
    EXPECT_EQ(call(VAR_FN_IMG_LENGTH_SUM, "imgs"), 0);

    // Four letters 32 times make a title of 128 characters. It plainly contains the word, yet the
    // answer is 0, because a title of this length is no longer searched.
    publish("<title>" + repeat("wide", 32) + "</title>");
    EXPECT_EQ(call(VAR_FN_TITLE_CONTAINS, "wide"), 0);
}

}  // namespace
}  // namespace zq
