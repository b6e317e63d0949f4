// A document to parse pages into, and ways to read it as text.
#pragma once

#include "content/text_fixtures.h"
#include "html/url.h"

namespace zq {

class PageFixture : public KeywordFixture {
protected:
    void SetUp() override {
        KeywordFixture::SetUp();
        // The document is made from the shared tables, so they are created before it and destroyed
        // after it. Both use the host's context, so the base fixture is set up first and torn down
        // last.
        ASSERT_EQ(html_create_shared_tables(&tables_, host_.context()), RES_OK);
        ASSERT_EQ(html_create_document(&document_, *tables_, host_.context()), RES_OK);
    }

    void TearDown() override {
        html_destroy_document(document_, host_.context());
        html_destroy_shared_tables(tables_, host_.context());
        KeywordFixture::TearDown();
    }

    // Answers the first element.
    const HtmlNode* parse(std::string_view page) {
        // The same document is parsed into again on each call. The check is an EXPECT because an
        // ASSERT returns without a value, which this function cannot do.
        EXPECT_EQ(html_parse_document(*document_, ExactText(page)), RES_OK);
        return html_get_first_element(document_);
    }

    // The length goes far beyond any page here and stands for everything up to the end of the
    // text.
    std::string whole_text() const { return str(html_get_text_span(document_, 0, INT32_MAX)); }

    // The elements as <text>, </text> or <text/>, each followed by its children in braces.
    std::string outline() const {
        std::string result;
        for (auto* node = html_get_first_element(document_); node; node = html_get_next_node(node)) {
            const HtmlNodeKind kind = html_get_node_kind(node);
            result += kind == HTML_NODE_END_TAG ? "</" : "<";
            result += str(html_get_node_text(document_, node));
            result += kind == HTML_NODE_EMPTY_TAG ? "/>" : ">";
            // Children are chained like the elements, so the same call steps through both. Only
            // one level is printed.
            for (auto* child = html_get_first_child(node); child; child = html_get_next_node(child))
                result += '{' + str(html_get_node_text(document_, child)) + '}';
        }
        return result;
    }

    // The script items, each in braces.
    std::string scripts() const {
        std::string result;
        // Walking the list leaves the document's script cursor out of it.
        for (const ScriptItem& item : html_get_scripts(document_))
            result += '{' + str(html_get_script_text(document_, &item)) + '}';
        return result;
    }

    // Looks for the src attribute unless another one is named.
    const UrlRecord* url_of(const HtmlNode* element, AttrId id = ATTR_SRC) {
        return html_get_attribute_url(document_, html_find_attribute(element, id));
    }

    // Null until SetUp has created them. GoogleTest runs TearDown even after a fatal failure in
    // SetUp, so they may still be null there.
    HtmlSharedTables* tables_ = nullptr;
    HtmlDocument* document_ = nullptr;
};

}  // namespace zq
