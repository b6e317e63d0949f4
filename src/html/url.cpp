/*
 * Splits the value of a URL attribute into spans of its own text and a few codes and flags. The
 * split is lazy: html_get_attribute_url parses on the first request and leaves the record on the
 * attribute, and the getters only read that record. Parsing runs from the scheme to the host, and
 * from there to the path, file and query. url_has_foreign_host instead needs the whole page, so
 * its first search marks the URL attributes together and later calls read the marks.
 */
#include "html/url.h"

#include "core/char_class.h"
#include "html/records.h"
#include "html/substring_search.h"

namespace zq {

// Its texts lie in the document's.
struct UrlRecord {
    // Leads back to the escape positions and to domain_is_linked, which are kept on the attribute
    // and not here.
    const HtmlAttribute* attribute;
    TextSpan value;
    TextSpan host;
    TextSpan path;
    TextSpan file;
    TextSpan query;
    UrlScheme scheme;
    UrlTld tld;
    UrlExtension extension;
    bool has_ip_host;
    bool has_escaped_host;
};
static_assert(sizeof(UrlRecord) <= HTML_POOL_BLOCK_SIZE);

namespace {

template <typename Code>
struct CodeRow {
    std::string_view name;
    Code code;
};

// The rows come from the same list as the enum in url.h, so a scheme added there gets its constant
// and its name together.
constexpr CodeRow<UrlScheme> URL_SCHEME_TABLE[] = {
#define SCHEME(code, constant, name) {name, constant},
#include "html/schemes.def"
#undef SCHEME
};

// The first row that fits holds.
constexpr CodeRow<UrlTld> URL_TLD_TABLE[] = {
    {".com.cn", TLD_COM_CN}, {".com.au", TLD_COM_AU}, {".info", TLD_INFO}, {".de", TLD_DE},
    {".pl", TLD_PL},         {".cn", TLD_CN},         {".hk", TLD_HK},     {".ph", TLD_PH},
};

constexpr CodeRow<UrlExtension> URL_EXTENSION_TABLE[] = {
    {"htm", EXT_HTM}, {"html", EXT_HTML}, {"php", EXT_PHP}, {"js", EXT_JS}, {"asp", EXT_ASP},
};

// For a named scheme that is not listed here, parsing stops after the value and the scheme: host,
// path, file and query stay unset.
constexpr UrlScheme SCHEMES_WITH_HOST[] = {SCHEME_HTTP,  SCHEME_HTTPS, SCHEME_FTP,    SCHEME_MAILTO,
                                           SCHEME_MHTML, SCHEME_FILE,  SCHEME_TELNET, SCHEME_RLOGIN,
                                           SCHEME_SSH,   SCHEME_NNTP};

constexpr i32 ADDRESS_DOTS = 3;

// The length of the text when it does not hold the byte.
i32 find_first(TextSpan text, u8 byte) {
    return text.offset_of(std::find(text.begin(), text.end(), byte));
}

i32 find_last(TextSpan text, u8 byte) {
    i32 offset = text.len - 1;
    while (offset >= 0 && text[offset] != byte) --offset;
    return offset >= 0 ? offset : NOT_FOUND;
}

// Only the first text is lower-cased, so the second, a table name, must be in lower case already.
bool equals_ignoring_case(TextSpan text, TextSpan lower_case) {
    return std::ranges::equal(text, lower_case, {}, to_lower);
}

// Code 0 when no row has the name.
template <typename Code, size_t COUNT>
Code find_code(const CodeRow<Code> (&rows)[COUNT], TextSpan name) {
    for (const CodeRow<Code>& row : rows) {
        if (equals_ignoring_case(name, row.name)) return row.code;
    }
    return Code{};
}

UrlTld find_tld(TextSpan host) {
    for (const CodeRow<UrlTld>& row : URL_TLD_TABLE) {
        const TextSpan suffix = row.name;
        if (suffix.len < host.len && equals_ignoring_case(host.last(suffix.len), suffix)) return row.code;
    }
    return TLD_NONE;
}

// What follows the first digit of the fourth number does not matter: it may be a port.
bool is_dotted_address(TextSpan host) {
    i32 dots = 0;
    for (i32 i = 0; i < host.len; ++i) {
        if (is_digit(host[i])) {
            if (dots == ADDRESS_DOTS) return true;
        } else if (host[i] == '.' && is_digit(host.at(i - 1))) {
            ++dots;
        } else {
            return false;
        }
    }
    return false;
}

UrlScheme url_parse_scheme(TextSpan value) {
    // No colon gives SCHEME_NONE, while an unlisted name before a colon gives code 0,
    // SCHEME_UNKNOWN. Any colon counts: "a?b=c:d" has an unknown scheme, not none.
    const i32 colon = find_first(value, ':');
    return colon == value.len ? SCHEME_NONE : find_code(URL_SCHEME_TABLE, value.first(colon));
}

// Empty for a scheme that has none.
TextSpan url_parse_host(TextSpan value, UrlScheme scheme) {
    if (std::ranges::count(SCHEMES_WITH_HOST, scheme) == 0) return {};
    i32 start = find_first(value, ':');
    while (value.at(start) == ':' || value.at(start) == '/' || value.at(start) == '\\') ++start;
    i32 end = start;
    while (end < value.len && value[end] != '/' && value[end] != '?') ++end;
    return value.sub(start, end - start);
}

// Splits what follows the host.
void url_parse_components(UrlRecord& url, TextSpan rest) {
    // "/a/b.php?x=1" is cut at offset 8 into "/a/b.php" and the query "x=1". The last slash, at 2,
    // gives the path "/a", and the dot in "b.php" gives the file "b" and EXT_PHP.
    const i32 question_mark = find_first(rest, '?');
    const bool has_query = question_mark < rest.len;
    const TextSpan location = rest.first(question_mark);
    url.query = rest.from(question_mark + 1);

    const i32 slash = find_last(location, '/');
    // A lone name such as "index.html" is all path, with no file or extension.
    if (slash == NOT_FOUND && !has_query) {
        url.path = location;
        return;
    }
    url.path = location.first(slash);

    // Before a query, only a name with an extension is a file.
    const TextSpan name = location.from(slash + 1);
    const i32 dot = find_last(name, '.');
    url.file = dot == NOT_FOUND && !has_query ? name : name.first(dot);
    // A dot at offset 0 starts no extension: ".js" leaves the file empty and the extension unset.
    if (dot > 0) url.extension = find_code(URL_EXTENSION_TABLE, name.from(dot + 1));
}

bool has_escape_in_host(const HtmlDocument& document, const UrlRecord& url) {
    const i32 start = url.value.offset_of(url.host.begin());
    for (i32 i = 0; i < url.attribute->escape_count; ++i) {
        const i32 position = document.escape_positions.items[url.attribute->first_escape + i];
        // The first position past the host's start decides, which needs the positions of an
        // attribute in ascending order. For a host of 3 bytes at offset 7, positions 8 and 9
        // count, but 7 and 10 do not.
        if (position > start) return position < start + url.host.len;
    }
    return false;
}

void url_parse_attribute(const HtmlDocument& document, const HtmlAttribute& attribute, UrlRecord& url) {
    url.attribute = &attribute;
    url.value = html_get_token_span(document, attribute.value);
    if (url.value.empty()) return;
    url.scheme = url_parse_scheme(url.value);
    url.host = url_parse_host(url.value, url.scheme);
    if (url.scheme == SCHEME_NONE) url_parse_components(url, url.value);
    // Tests the pointer, not the length: the empty host in "http:?a=1" still has a query behind
    // it.
    if (!url.host.ptr) return;

    url.tld = find_tld(url.host);
    url.has_ip_host = is_dotted_address(url.host);
    url.has_escaped_host = has_escape_in_host(document, url);
    url_parse_components(url, url.value.from(url.value.offset_of(url.host.end())));
}

TextSpan domain_of(TextSpan host) {
    const i32 second_last_dot = find_last(host.first(find_last(host, '.')), '.');
    return second_last_dot == NOT_FOUND || is_dotted_address(host) ? host : host.from(second_last_dot);
}

// Tells each URL attribute whether an element other than an iframe links to a longer host that holds its
// domain. That is done for all at once, since a page may have thousands of iframes and thousands of links.
Status url_mark_linked_domains(HtmlDocument& document) {
    const HostContext& host = *document.host;
    const HostArray<SubstringQuery> domains(document.url_attribute_count, host);
    const HostArray<TextSpan> hosts(document.url_attribute_count, host);
    if (!domains || !hosts) return RES_OUT_OF_MEMORY;

    size_t domain_count = 0;
    size_t host_count = 0;
    for (const HtmlAttribute* link = document.url_attributes; link; link = link->next_url) {
        const TextSpan value = html_get_token_span(document, link->value);
        const TextSpan name = url_parse_host(value, url_parse_scheme(value));
        // The search needs non-empty needles, and it cuts a byte off either end of each host.
        if (name.empty()) continue;
        domains.data()[domain_count++] = {domain_of(name), &link->domain_is_linked};
        if (link->element_tag != TAG_IFRAME) hosts.data()[host_count++] = name;
    }
    return find_proper_substrings({domains.data(), domain_count}, {hosts.data(), host_count}, host);
}

}  // namespace

const UrlRecord* html_get_attribute_url(HtmlDocument* document, const HtmlAttribute* attribute) {
    if (!attribute) return nullptr;
    // Returns the record of an earlier call, or null if there is none and none can be made.
    if (attribute->url || !attribute->is_url || !document) return attribute->url;

    auto* url = pool_new<UrlRecord>(document->pool, *document->host);
    if (!url) {
        // The attribute keeps its null record, so a later call tries again.
        document->status = RES_OUT_OF_MEMORY;
        return nullptr;
    }
    url_parse_attribute(*document, *attribute, *url);
    attribute->url = url;
    return url;
}

TextSpan url_get_value(const UrlRecord* url) {
    return url ? url->value : TextSpan{};
}

// Null answers the same code as a scheme that is not in the table.
UrlScheme url_get_scheme(const UrlRecord* url) {
    return url ? url->scheme : SCHEME_UNKNOWN;
}

TextSpan url_get_host(const UrlRecord* url) {
    return url ? url->host : TextSpan{};
}

UrlTld url_get_tld(const UrlRecord* url) {
    return url ? url->tld : TLD_NONE;
}

TextSpan url_get_path(const UrlRecord* url) {
    return url ? url->path : TextSpan{};
}

TextSpan url_get_file(const UrlRecord* url) {
    return url ? url->file : TextSpan{};
}

UrlExtension url_get_extension(const UrlRecord* url) {
    return url ? url->extension : EXT_NONE;
}

TextSpan url_get_query(const UrlRecord* url) {
    return url ? url->query : TextSpan{};
}

bool url_has_ip_host(const UrlRecord* url) {
    return url && url->has_ip_host;
}

bool url_has_escaped_host(const UrlRecord* url) {
    return url && url->has_escaped_host;
}

bool url_has_foreign_host(HtmlDocument* document, const UrlRecord* url) {
    if (!document || !url || url->host.empty()) return false;
    if (document->url_attribute_count < 2) return true;
    // The flag is set before the search runs, so it runs at most once for a document, even if it
    // fails. An earlier failure skips it and keeps its status.
    if (!failed(document->status) && !std::exchange(document->domains_marked, true))
        document->status = url_mark_linked_domains(*document);
    return !failed(document->status) && !url->attribute->domain_is_linked;
}

}  // namespace zq
