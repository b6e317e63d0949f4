/*
 * Checks when the selection lists of a page are judged to offer mail providers. A helper builds a
 * list with an exact span, a form is put around it, the fixture parses the page into its document,
 * and the technique is asked about the part between the form's tags. One document and one set of
 * tables serve all the pages of a test, while the view is made anew for each.
 */
#include "rules/techniques.h"

#include <optional>

#include "env/variables.h"
#include "html/document.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

// A page parsed for the document view, as the document stage sees it.
class Techniques : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kw_create_table(&table_, host()), RES_OK);
        ASSERT_EQ(kw_create_index(&context_.keyword_index, *table_, host()), RES_OK);
        ASSERT_EQ(env_create(&context_.variables, host()), RES_OK);
        ASSERT_EQ(html_create_shared_tables(&tables_, host()), RES_OK);
        ASSERT_EQ(html_create_document(&context_.document, *tables_, host()), RES_OK);
        context_.keywords = table_;
        context_.host = &host();
    }

    void TearDown() override {
        html_destroy_document(context_.document, host());
        html_destroy_shared_tables(tables_, host());
        env_destroy(context_.variables, host());
        kw_destroy_index(context_.keyword_index, host());
        kw_destroy_table(table_, host());
    }

    const HostContext& host() const { return host_.context(); }

    const DocumentView& view_of(const std::string& page) {
        // The context points into these bytes, so the fixture keeps them. They must stay unchanged
        // while the view is in use, and the next call replaces both them and the view.
        page_ = page;
        context_.content =
            context_.text = {reinterpret_cast<u8*>(page_.data()), static_cast<i32>(page_.size())};
        EXPECT_EQ(html_parse_document(*context_.document, span_of(page_)), RES_OK);
        return view_.emplace(context_);
    }

    // As the rules ask it: between the form's start and end tags.
    bool lists_providers(const std::string& lists, i32 min_span, i32 max_span) {
        const DocumentView& v = view_of("<form>" + lists + "</form>");
        const Node form = v.page.first(TAG_FORM);
        return lists_mail_providers(v, form.offset(), form.next_same().offset(), min_span, max_span);
    }

    TestHost host_;
    KeywordTable* table_ = nullptr;
    HtmlSharedTables* tables_ = nullptr;
    ScanContext context_{};
    std::string page_;
    std::optional<DocumentView> view_;
};

// A list of the labels, padded with a last one so that it spans `span` bytes of the page's text, in which a
// tag is only its name.
std::string list(const std::vector<std::string>& labels, size_t span) {
    std::string tags = "<select>";
    size_t text = std::string("select").size();
    for (const std::string& label : labels) {
        tags += "<option>" + label + "</option>";
        text += 2 * std::string("option").size() + label.size();
    }
    // The list's start tag counts 6 and an option 12 plus its label; the list's end tag does not
    // count. For gmail, yahoo and aol with a span of 400, `text` is 6 + 36 + 13 = 55, and 400 - 55
    // - 12 leaves 333. `span` must be at least `text` + 12, or the unsigned subtraction wraps
    // around.
    const size_t filler = span - text - 2 * std::string("option").size();
    return tags + "<option>" + std::string(filler, 'x') + "</option></select>";
}

TEST_F(Techniques, TheFirstListThatNamesAMailProviderDecides) {
    const std::vector<std::string> three = {"gmail", "yahoo", "aol"};
    const struct {
        const char* why;
        std::string lists;
        i32 min_span, max_span;
        bool offers;
    } cases[] = {
        {"the least span is included", list(three, 400), 400, 1024, true},
        {"and the most", list(three, 1024), 400, 1024, true},
        {"a list shorter than the least", list(three, 400), 401, 1023, false},
        {"a list longer than the most", list(three, 1024), 401, 1023, false},
        {"two providers are too few", list({"gmail", "yahoo", "other"}, 500), 400, 1024, false},
        {"the first list with one decides", list({"gmail", "a", "b", "c"}, 500) + list(three, 500), 400, 1024,
         false},
        {"a list of none does not", list({"a", "b", "c", "d"}, 500) + list(three, 500), 400, 1024, true},
        {"only five labels are read", list({"a", "b", "c", "gmail", "d", "yahoo", "aol"}, 500), 400, 1024,
         false},
    };
    // In the last row the five labels read are a, b, c, gmail and d, which name one provider;
    // yahoo and aol come too late to make three.
    for (const auto& row : cases)
        EXPECT_EQ(lists_providers(row.lists, row.min_span, row.max_span), row.offers) << row.why;
}

}  // namespace
}  // namespace zq
