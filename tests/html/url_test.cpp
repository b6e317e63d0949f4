#include "html/page_fixture.h"

namespace zq {
namespace {

class Urls : public PageFixture {
protected:
    const UrlRecord* parse_url(const std::string& value) {
        return url_of(parse("<img src='" + value + "'>"));
    }

    // Closed, since what an iframe holds up to its end tag is text.
    static std::string iframe(const std::string& host) {
        return "<iframe src=http://" + host + "/></iframe>";
    }
    static std::string link(const std::string& host) { return "<a href=http://" + host + "/>"; }
};

TEST_F(Urls, SplitIntoTheirParts) {
    const struct {
        std::string value;
        UrlScheme scheme;
        std::string host, path, file;
        UrlExtension extension;
        std::string query;
    } cases[] = {
        {"https://a.invalid/b/c.d.php?e/f.g", SCHEME_HTTPS, "a.invalid", "/b", "c.d", EXT_PHP, "e/f.g"},
        {"HTTP:\\\\a.invalid:80/b.HTML", SCHEME_HTTP, "a.invalid:80", "", "b", EXT_HTML, ""},
        {"ftp://a.invalid?b", SCHEME_FTP, "a.invalid", "", "", EXT_NONE, "b"},
        {"http://", SCHEME_HTTP, "", "", "", EXT_NONE, ""},
        {"a.js", SCHEME_NONE, "", "a.js", "", EXT_NONE, ""},
        {"a.js?b", SCHEME_NONE, "", "", "a", EXT_JS, "b"},
        {"a/b", SCHEME_NONE, "", "a", "b", EXT_NONE, ""},
        {"a/b?c", SCHEME_NONE, "", "a", "", EXT_NONE, "c"},
        {"a/.js", SCHEME_NONE, "", "a", "", EXT_NONE, ""},
        {"hcp://a/b.htm", SCHEME_HCP, "", "", "", EXT_NONE, ""},
        {":a/b", SCHEME_UNKNOWN, "", "", "", EXT_NONE, ""},
        {"", SCHEME_UNKNOWN, "", "", "", EXT_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const UrlRecord* url = parse_url(c.value);
        ASSERT_NE(url, nullptr);
        EXPECT_EQ(url_get_scheme(url), c.scheme);
        EXPECT_EQ(str(url_get_host(url)), c.host);
        EXPECT_EQ(str(url_get_path(url)), c.path);
        EXPECT_EQ(str(url_get_file(url)), c.file);
        EXPECT_EQ(url_get_extension(url), c.extension);
        EXPECT_EQ(str(url_get_query(url)), c.query);
    }
    EXPECT_EQ(url_of(parse("<form action=a>"), ATTR_ACTION), nullptr);
}

TEST_F(Urls, DescribeTheirHost) {
    const struct {
        std::string host;
        UrlTld tld;
        bool is_address, is_escaped;
    } cases[] = {
        {"example.com.cn", TLD_COM_CN, false, false}, {".cn", TLD_NONE, false, false},
        {"192.0.2.1:80", TLD_NONE, true, false},      {"192.0..2.1", TLD_NONE, false, false},
        {"192.0.2.", TLD_NONE, false, false},         {"ex%61mple.INFO", TLD_INFO, false, true},
        {"%61.invalid/%61", TLD_NONE, false, false},
    };
    for (const auto& c : cases) {
        const UrlRecord* url = parse_url("http://" + c.host);
        EXPECT_EQ(url_get_tld(url), c.tld) << c.host;
        EXPECT_EQ(url_has_ip_host(url), c.is_address) << c.host;
        EXPECT_EQ(url_has_escaped_host(url), c.is_escaped) << c.host;
    }
}

TEST_F(Urls, AHostIsForeignUnlessALongerOneHoldsItsDomain) {
    const std::pair<std::string, bool> cases[] = {
        {iframe("a.example.invalid"), true},
        {iframe("a.example.invalid") + link("b.example.invalid"), false},
        {iframe("a.example.invalid") + link("example.invalid"), true},
        {iframe("a.example.invalid") + iframe("b.example.invalid"), true},
        {iframe("192.0.2.1") + link("198.0.2.1"), true},
        {iframe("192.0.2.1") + link("192.0.2.10"), false},
        {"<iframe src=a.html>", false},
    };
    for (const auto& [page, is_foreign] : cases)
        EXPECT_EQ(url_has_foreign_host(document_, url_of(parse(page))), is_foreign) << page;
}

TEST_F(Urls, TheForeignTestAgreesWithAPlainSearch) {
    RandomTexts names({"a", "b", "ab"});
    for (int round = 0; round < 500; ++round) {
        const std::string links[] = {names.next(8), names.next(8), names.next(3)};
        std::string page = link(links[0]) + link(links[1]) + link(links[2]);
        for (int i = 0; i < 12; ++i) page += iframe(names.next(5));
        for (const HtmlNode* node = parse(page); node; node = html_get_next_node(node)) {
            const UrlRecord* url = url_of(node, html_get_tag_id(node) == TAG_A ? ATTR_HREF : ATTR_SRC);
            const std::string host = str(url_get_host(url));
            const bool is_linked = std::ranges::any_of(links, [&](const std::string& other) {
                return other != host && other.find(host) != std::string::npos;
            });
            ASSERT_EQ(url_has_foreign_host(document_, url), !is_linked) << host << " in " << page;
        }
    }
}

TEST_F(Urls, ThousandsOfIframesAndLinksAreComparedInTime) {
    host_.pool_mode = host::PoolMode::PACKED;
    constexpr int COUNT = 40'000;
    std::string page;
    for (int i = 0; i < COUNT; ++i)
        page +=
            iframe("a." + std::to_string(i) + ".invalid") + link("b." + std::to_string(2 * i) + ".invalid");
    int foreign = 0;
    for (const HtmlNode* node = parse(page); node; node = html_get_next_same_tag(node))
        foreign += url_has_foreign_host(document_, url_of(node));
    EXPECT_EQ(foreign, COUNT / 2);
}

TEST_F(Urls, AnAnswerLostForWantOfMemoryMarksTheDocument) {
    for (u64 n = 1; n == 1 || host_.heap.has_failed(); ++n) {
        host_.heap.fail_request(0);
        const HtmlNode* element = parse(iframe("a.invalid") + link("b.invalid"));
        host_.heap.fail_request(n);
        const bool is_foreign = url_has_foreign_host(document_, url_of(element));
        EXPECT_EQ(is_foreign, !host_.heap.has_failed());
        EXPECT_NE(url_of(element), nullptr) << "a second request tries again";
        EXPECT_EQ(html_get_status(document_), is_foreign ? RES_OK : RES_OUT_OF_MEMORY);
    }
    host_.heap.fail_request(0);
}

}  // namespace
}  // namespace zq
