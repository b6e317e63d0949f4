// The HTML parser alone, and everything that can be asked of its document.
#include "fuzz/harness.h"
#include "html/document.h"
#include "html/url.h"

namespace zq::fuzz {
namespace {

// Enough to make every buffer grow.
constexpr size_t GROWTH_MAX = 0x4000;

// The yes-or-no answers are dropped: those calls are made for the reads they do inside the module,
// while touch reads each returned text to its end.
void read_url(HtmlDocument* document, const UrlRecord* url) {
    for (const auto part : {url_get_value, url_get_host, url_get_path, url_get_file, url_get_query})
        touch(part(url));
    url_has_ip_host(url);
    url_has_escaped_host(url);
    url_has_foreign_host(document, url);
}

void read_element(HtmlDocument* document, const HtmlNode* element, const KeywordTable& keywords) {
    touch(html_get_node_text(document, element));
    for (auto* child = html_get_first_child(element); child; child = html_get_next_node(child))
        touch(html_get_node_text(document, child));
    for (const AttrId id : {ATTR_UNKNOWN, ATTR_SRC, ATTR_HREF, ATTR_STYLE}) {
        // The lookup's result goes on unchecked, so the value and URL accessors are also exercised
        // for attributes that the element lacks.
        const HtmlAttribute* attribute = html_find_attribute(element, id);
        touch(html_get_attribute_value(document, attribute));
        read_url(document, html_get_attribute_url(document, attribute));
    }
    html_get_width(document, element);
    html_get_height(document, element);
    html_has_hiding_style(document, element, keywords);
}

void read_document(HtmlDocument* document, const KeywordTable& keywords) {
    i32 count = 0;
    for (auto* element = html_get_first_element(document); element; element = html_get_next_node(element)) {
        read_element(document, element, keywords);
        ++count;
    }
    // The left side comes from following the links one by one, so a skipped or repeated element
    // shows up against the document's own count.
    require(count == html_count_elements(document), "the chain holds every element");

    for (const ScriptItem& item : html_get_scripts(document)) {
        const TextSpan script = html_get_script_text(document, &item);
        require(!script.empty() && script.len == item.length, "a script lies inside the document's text");
        touch(script);
    }
    html_has_url_word(document, keywords, w::eval);
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static Module module;
    const Trial trial(module, data, size, GROWTH_MAX);
    if (trial.text.empty()) return 0;

    HtmlDocument* document = nullptr;
    // A failed creation returns without a destroy call, so trial's destructor holds
    // html_create_document to giving back whatever it had taken.
    if (!trial.passed(html_create_document(&document, *module.tables().html_tables, module.context())))
        return 0;
    const auto length = static_cast<i32>(trial.text.size());
    // The page is gone before the document is read.
    const Status status = html_parse_document(*document, {trial.exact_text().data(), length});
    // A failed parse skips the reading, but not the status query and the destroy call below.
    if (trial.passed(status)) read_document(document, *module.tables().keywords);
    // Called for its check alone: a failure status aborts the run unless an allocation was
    // refused.
    trial.passed(html_get_status(document));
    // No destructor frees the document, and trial's own aborts if a block is still held.
    html_destroy_document(document, module.context());
    return 0;
}

}  // namespace
}  // namespace zq::fuzz
