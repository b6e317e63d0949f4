// html5lib_tokens: parses pages from standard input and prints what each page's document records, as JSON
// lines, for tools/html5lib-tokenizer.
//
// It first prints ["Tags", [name...]] and ["Attributes", [name...]], the names that a document knows. Then
// each page comes as its length in bytes, in decimal, a line feed and the bytes. It is normalised as a scan
// normalises an object's content and then parsed. Its lines are ["Page", the normalised page], then for
// each element in document order ["StartTag", name, {known attribute: value}, tag text, closed with "/>"]
// or ["EndTag", name], each followed by a ["Character", text] for each text under it, and last an empty
// line. A parse that fails prints ["Failed", status] in place of the elements. Bytes above 127 stand for
// the characters U+0080 to U+00FF.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "content/normalise.h"
#include "host/host.h"
#include "html/document.h"

namespace zq {
namespace {

constexpr auto TAG_NAMES = [] {
    std::array<std::string_view, TAG_ID_COUNT> names{};
#define TAG(id, constant, name, flags) names[id] = name;
#include "html/tags.def"
#undef TAG
    return names;
}();

constexpr auto ATTRIBUTE_NAMES = [] {
    std::array<std::string_view, ATTR_ID_COUNT> names{};
#define ATTRIBUTE(id, constant, name, role) names[id] = name;
#include "html/attributes.def"
#undef ATTRIBUTE
    return names;
}();

void append_string(std::string& out, TextSpan text) {
    constexpr char DIGITS[] = "0123456789abcdef";
    out += '"';
    for (const u8 byte : text) {
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < ' ' || byte > '~') {
            out += "\\u00";
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
}

template <size_t count>
void append_names(std::string& out, std::string_view kind, const std::array<std::string_view, count>& names) {
    out += "[\"";
    out += kind;
    out += "\", [";
    const char* separator = "";
    // Id 0 is the unknown name.
    for (size_t id = 1; id < count; ++id) {
        if (names[id].empty()) continue;
        out += separator;
        append_string(out, names[id]);
        separator = ", ";
    }
    out += "]]\n";
}

void append_line(std::string& out, std::string_view kind, TextSpan text) {
    out += "[\"";
    out += kind;
    out += "\", ";
    append_string(out, text);
    out += "]\n";
}

// The attributes that the document keeps apart are the first of each known name.
void append_attributes(std::string& out, const HtmlDocument* document, const HtmlNode* element) {
    out += '{';
    const char* separator = "";
    for (i32 id = 1; id < ATTR_ID_COUNT; ++id) {
        const HtmlAttribute* attribute = html_find_attribute(element, static_cast<AttrId>(id));
        if (!attribute) continue;
        out += separator;
        append_string(out, ATTRIBUTE_NAMES[id]);
        out += ": ";
        append_string(out, html_get_attribute_value(document, attribute));
        separator = ", ";
    }
    out += '}';
}

void append_element(std::string& out, const HtmlDocument* document, const HtmlNode* element) {
    const HtmlNodeKind kind = html_get_node_kind(element);
    const std::string_view name = TAG_NAMES[html_get_tag_id(element)];
    if (kind == HTML_NODE_END_TAG) {
        append_line(out, "EndTag", name);
    } else {
        out += "[\"StartTag\", ";
        append_string(out, name);
        out += ", ";
        append_attributes(out, document, element);
        out += ", ";
        append_string(out, html_get_node_text(document, element));
        out += kind == HTML_NODE_EMPTY_TAG ? ", true]\n" : ", false]\n";
    }
    for (auto* child = html_get_first_child(element); child; child = html_get_next_node(child))
        append_line(out, "Character", html_get_node_text(document, child));
}

std::string describe_page(HtmlDocument& document, std::vector<u8>& page) {
    std::string out;
    page.push_back(0);
    const TextBuffer normalised =
        text_normalise({page.data(), static_cast<i32>(page.size() - 1)}, page.data());
    append_line(out, "Page", normalised);
    if (!normalised.span().empty()) {
        const Status status = html_parse_document(document, normalised);
        if (failed(status)) {
            out += "[\"Failed\", " + std::to_string(status) + "]\n";
        } else {
            for (auto* element = html_get_first_element(&document); element;
                 element = html_get_next_node(element))
                append_element(out, &document, element);
        }
    }
    return out + '\n';
}

int run() {
    host::Host host;
    const HostContext context{&host, nullptr, &host.services, &host.object_info, &host.scan_services};
    HtmlSharedTables* tables = nullptr;
    HtmlDocument* document = nullptr;
    if (failed(html_create_shared_tables(&tables, context)) ||
        failed(html_create_document(&document, *tables, context))) {
        std::fputs("html5lib_tokens: no memory for the document\n", stderr);
        return 1;
    }

    std::string names;
    append_names(names, "Tags", TAG_NAMES);
    append_names(names, "Attributes", ATTRIBUTE_NAMES);
    std::fwrite(names.data(), 1, names.size(), stdout);

    int status = 0;
    unsigned long length = 0;
    while (std::scanf("%lu", &length) == 1 && std::getchar() == '\n') {
        std::vector<u8> page(length);
        if (std::fread(page.data(), 1, length, stdin) != length) {
            std::fputs("html5lib_tokens: a page is cut off\n", stderr);
            status = 1;
            break;
        }
        const std::string out = describe_page(*document, page);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    html_destroy_document(document, context);
    html_destroy_shared_tables(tables, context);
    return status;
}

}  // namespace
}  // namespace zq

int main() {
    return zq::run();
}
