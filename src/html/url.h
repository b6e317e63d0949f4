// The parts of a URL attribute's value. Every function accepts null, and then answers null, 0, false or an
// empty span.
#pragma once

#include "html/document.h"

namespace zq {

struct UrlRecord;

enum UrlScheme : u8 {
    SCHEME_UNKNOWN = 0,
    SCHEME_NONE = 27,  // the value has no ':'
#define SCHEME(code, constant, name) constant = code,
#include "html/schemes.def"
#undef SCHEME
};

enum UrlTld : u8 { TLD_NONE, TLD_COM_CN, TLD_COM_AU, TLD_CN, TLD_PL, TLD_DE, TLD_HK, TLD_PH, TLD_INFO };

enum UrlExtension : u8 { EXT_NONE, EXT_HTM, EXT_HTML, EXT_PHP, EXT_JS, EXT_ASP };

// Parsed on the first request and kept by the document. Null for an attribute that is no URL attribute, and
// when memory runs out, which html_get_status then reports.
const UrlRecord* html_get_attribute_url(HtmlDocument* document, const HtmlAttribute* attribute);

TextSpan url_get_value(const UrlRecord* url);
UrlScheme url_get_scheme(const UrlRecord* url);
// Only a URL with a scheme has a host. It includes any user name and port.
TextSpan url_get_host(const UrlRecord* url);
UrlTld url_get_tld(const UrlRecord* url);
// Without its last '/'.
TextSpan url_get_path(const UrlRecord* url);
// Without its extension.
TextSpan url_get_file(const UrlRecord* url);
UrlExtension url_get_extension(const UrlRecord* url);
TextSpan url_get_query(const UrlRecord* url);

// The host starts like a dotted address.
bool url_has_ip_host(const UrlRecord* url);
// An entity or percent escape was decoded in the host, after its first byte.
bool url_has_escaped_host(const UrlRecord* url);
// The URL has a host, and no element but an iframe links to a longer host that holds its domain: the last two
// labels with their leading dot, or all of a shorter host or an address. False when memory runs out, which
// html_get_status then reports.
bool url_has_foreign_host(HtmlDocument* document, const UrlRecord* url);

}  // namespace zq
