// Rules about each iframe of a page: its size, its neighbours and where it leads.
#include "env/variables.h"
#include "rules_page/element_rules.h"
#include "rules_page/rules.h"

namespace zq {
namespace {

struct Iframe {
    struct Facts {
        PageFact<bool> is_known_movie;
        PageFact<Pos> fourth_last_strip;
    };

    Node node;
    Facts& facts;
    Node before = node.prev();
    Node closing = node.next();  // in a well-formed page
    Node after = node.next(2);
    i32 width = node.width();
    i32 height = node.height();
    Url url = node.url(ATTR_SRC);
    TextSpan address = url.value();

    bool is_square(i32 side) const { return width == side && height == side; }
    bool is_http() const { return url.scheme() == SCHEME_HTTP; }
    bool has_http_host() const { return is_http() && !url.host().empty(); }
    bool ends_body() const { return closing.is(TAG_IFRAME) && after.is(TAG_BODY); }
};

// A plain web address that holds the mark of a campaign, and not the word that clears it.
bool leads_to(const DocumentView& v, const Iframe& frame, WordId mark) {
    return frame.is_http() && frame.address.len >= 10 && v.holds(frame.address, mark) &&
           !v.holds(frame.address, w::www_dot);
}

bool is_invisible(const DocumentView& v, const Iframe& frame) {
    const bool is_line =
        between(std::min(frame.width, frame.height), 0, 1) && std::max(frame.width, frame.height) >= 1;
    return is_line || v.page.hides(frame.node);
}

// None of the attributes that an author or an editor would have given it.
bool is_bare(Node frame) {
    return has_none(frame,
                    {ATTR_TITLE, ATTR_MARGINHEIGHT, ATTR_MARGINWIDTH, ATTR_NAME, ATTR_ID, ATTR_FRAMEBORDER});
}

bool has_numbered_query(Url url) {
    const TextSpan query = url.query();
    if (url.extension() == EXT_HTML)
        return between(query.len, 7, 9) && starts_with(query, t::i_eq) && text_is_all_digits(query.from(2));
    return url.extension() == EXT_PHP && between(query.len, 9, 11) && starts_with(query, t::sid_eq) &&
           text_is_all_digits(query.from(4));
}

bool is_hidden_opening_frame(const DocumentView& v, const Iframe& frame) {
    const bool is_first = !frame.before || (frame.before.is_start(TAG_HTML) && !frame.before.prev());
    return is_first && frame.closing.is_end(TAG_IFRAME) && (!frame.after || frame.closing.next_same()) &&
           !frame.node.has(ATTR_NAME) && frame.has_http_host() && is_invisible(v, frame) &&
           (!frame.node.has(ATTR_BORDER) || frame.node.attr(ATTR_BORDER) == "0") &&
           (frame.url.has_ip_host() ||
            v.holds_any(frame.address, {w::dot_cgi_query, w::in_cgi, w::slash_index_php_tp_eq})) &&
           std::ranges::none_of(std::array{w::googletagmanager_com, w::doubleclick_net,
                                           w::googlesyndication_com, w::slash_slash_127_0_0_1},
                                [&](WordId word) { return v.page.has_url_word(word); });
}

bool is_flat_local_frame(Node frame) {
    const Url url = frame.url(ATTR_SRC);
    return std::min(frame.width(), frame.height()) == 0 && std::max(frame.width(), frame.height()) > 1 &&
           !frame.has(ATTR_ID) && url.scheme() == SCHEME_NONE && !url.value().empty() &&
           frame.next().is_end(TAG_IFRAME);
}

// Where an injector writes: at either end of the page or of its body, or after a table.
bool is_at_seam(const Iframe& frame) {
    return !frame.before || !frame.after || frame.before.is_start(TAG_BODY) ||
           is_end_of_any(frame.before, {TAG_TABLE, TAG_TR, TAG_HTML});
}

// Counters, advertisements and sign-in services hide their frames too.
bool is_known_service(const DocumentView& v, const Iframe& frame) {
    const TextSpan name = frame.node.attr(ATTR_NAME);
    return frame.address.len > 200 ||
           v.holds_any(frame.address, {w::facebook_com_slash,
                                       w::accounts_google_com_slash,
                                       w::google_analytics_com_slash,
                                       w::googleadservices_com_slash,
                                       w::doubleclick_net,
                                       w::platform_twitter_com_slash,
                                       w::login_live_com_slash,
                                       w::login_microsoftonline_com_slash,
                                       w::paypal_com_slash,
                                       w::addthis_com_slash,
                                       w::sharethis_com_slash,
                                       w::scorecardresearch_com_slash,
                                       w::adnxs_com_slash,
                                       w::atdmt_com_slash,
                                       w::yandex_ru_slash,
                                       w::criteo_com_slash,
                                       w::unset_779,
                                       w::unset_300,
                                       w::unset_1203,
                                       w::unset_1135,
                                       w::googlesyndication_com,
                                       w::unset_228,
                                       w::unset_960,
                                       w::unset_368,
                                       w::unset_623,
                                       w::unset_785,
                                       w::unset_453,
                                       w::unset_671}) ||
           v.holds_all(frame.address, {w::unset_386, w::unset_230}) ||
           (name.len == 10 && v.holds(name, w::unset_666)) ||
           (frame.url.extension() == EXT_ASP && contains(frame.url.query(), frame.url.host()));
}

bool is_hidden_traffic_frame(const DocumentView& v, const Iframe& frame) {
    const Node closing = frame.node.next_same();
    return v.page.element_count() >= 3 && closing &&
           (is_at_seam(frame) || closing.next().is_end(TAG_BODY) || frame.before.is_end(TAG_SCRIPT)) &&
           frame.has_http_host() && is_invisible(v, frame) &&
           v.holds_any(frame.address, {w::in_cgi_query, w::slash_tds_slash, w::slash_out_php_s_id_eq,
                                       w::slash_showthread_php_t_eq, w::go_php_sid_eq,
                                       w::slash_main_php_page_eq, w::slash_tds_php_query, w::colon_8080_slash,
                                       w::slash_forum_php_tp_eq, w::dot_cgi_default}) &&
           !is_known_service(v, frame) && frame.url.is_foreign();
}

bool is_hidden_frame_in_movie(const DocumentView& v, const Iframe& frame) {
    if ((v.magic != MAGIC_SWF_COMPRESSED && v.magic != MAGIC_SWF) || frame.node.has(ATTR_CLASS)) return false;
    const bool is_tiny = (frame.width > 0 && frame.height < 1) || (frame.width == 0 && frame.height > 0) ||
                         (frame.width == frame.height && between(frame.width, 0, 10));
    const i64 length = *frame.node.length();
    return (is_tiny || v.page.hides(frame.node)) && frame.address.len > 5 &&
           (frame.is_http() || frame.url.scheme() == SCHEME_NONE) &&
           *frame.node.offset() > length - 100 - v.page.element_count() / 2 * (30 + length) &&
           !frame.facts.is_known_movie.get([&] { return v.holds(v.content, w::unset_567); });
}

// A frame without height whose host name is written in escapes.
bool is_escaped_strip(const DocumentView& v, Node frame) {
    if (frame.height() != 0 || frame.width() != 100) return false;
    const Url url = frame.url(ATTR_SRC);
    return v.holds(url.value(), w::dot_ru_count) && url.has_escaped_host();
}

Pos find_fourth_last_strip(const DocumentView& v) {
    i32 strips = 0;
    for (Node node = v.page.last_element(); node; node = node.prev()) {
        if (node.is_start(TAG_IFRAME) && is_escaped_strip(v, node) && ++strips == 4) return node.offset();
    }
    return {};
}

Detection find_help_centre_exploit(const DocumentView& v, const Iframe& frame) {
    if (!between(frame.node.length(), 301, 2047) || !(frame.url.scheme() == SCHEME_HCP) ||
        !between(frame.address.len, 301, 2047))
        return {};
    const TextSpan service = v.narrow(frame.address, {w::service});
    const TextSpan search = v.narrow(service, {v.holds(service, w::search) ? w::search : w::query});
    const TextSpan script = v.narrow(search, {w::sysinfo, w::dot_htm, w::script});
    const TextSpan call = v.narrow(script, {w::eval});
    const TextSpan decoder = v.narrow(call, {w::string});
    if (v.holds(decoder, w::fromcharcode) || v.holds(decoder.empty() ? call : decoder, w::unescape))
        return {20074, kind::script_downloader};
    return v.holds_in_order(script, {w::run, w::cmd, w::dot_vbs}) ? Detection{20085, kind::script_downloader}
                                                                  : Detection{};
}

Detection find_frame_after_image(const DocumentView& v, const Iframe& frame) {
    const i32 elements = v.page.element_count();
    if (v.content.len >= 2048 || elements >= 100 || !v.flag(VAR_ORIGIN_APPENDED)) return {};
    if (elements / 2 < v.page.count(TAG_SCRIPT) + v.page.count(TAG_IFRAME))
        return {20473, kind::html_malicious_page};
    if (!is_web_address(frame.url) || frame.url.host().empty() || frame.url.host()[0] == '.') return {};
    return elements >= 30 || v.content.len >= 200 ? Detection{20517, kind::suspicious_script}
                                                  : Detection{20473, kind::html_malicious_page};
}

// clang-format off
constexpr DocumentRuleOf<Iframe> RULES[] = {
    // One known page, by its checksum.
    {30208, kind::suspicious_script, [](const DocumentView& v, const Iframe&) {
        return v.content.len == 51 && v.checksum(v.content) == 0xbb7d98a9;
    }},
    // A flat frame in a file that begins like a GIF image.
    // The word that it rules out has no text yet, so that check is empty today.
    {30081, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return v.magic == MAGIC_GIF && between(frame.height, 0, 2) && frame.has_http_host() &&
               v.content.len > 20 && v.page.element_count() < 50 && !v.holds(v.content, w::unset_905);
    }},
    // A thin foreign frame put in front of the page.
    {30086, kind::html_injected_iframe, [](const DocumentView&, const Iframe& frame) {
        return between(std::min(frame.width, frame.height), 0, 4) && frame.closing.is_end(TAG_IFRAME) &&
               frame.after.is_start(TAG_HTML) && frame.after.offset() - frame.closing.end() < 200 &&
               frame.has_http_host() && frame.url.query().empty() && frame.url.extension() == EXT_HTM &&
               frame.url.is_foreign();
    }},
    // A tiny frame to a traffic distributor at a bare address.
    {30105, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return between(frame.width, 0, 4) && between(frame.height, 0, 4) && frame.after && frame.before &&
               !frame.url.query().empty() && frame.url.has_ip_host() &&
               leads_to(v, frame, w::go_php_sid_eq) && frame.url.is_foreign();
    }},
    // A one-pixel click frame next to the head.
    {30140, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(1) && frame.before.is(TAG_HEAD) && !frame.url.query().empty() &&
               leads_to(v, frame, w::query_click_eq) && frame.url.is_foreign();
    }},
    // A frame to a foreign click-counting address between two scripts.
    {30141, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.before.is(TAG_SCRIPT) && frame.after.is(TAG_SCRIPT) && frame.address.len <= 100 &&
               leads_to(v, frame, w::query_click_eq) && frame.url.is_foreign();
    }},
    // A frame of no size, in the middle of the page, to the entry script of a traffic director.
    {30142, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(0) && frame.before && frame.after.next() &&
               leads_to(v, frame, w::slash_index_php_go_1) && frame.url.is_foreign();
    }},
    // A hidden frame between two boxes, to a server on a high port.
    {30143, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.before.is(TAG_DIV) && frame.after.is(TAG_DIV) &&
               leads_to(v, frame, w::colon_8080_slash) && v.page.hides(frame.node) && frame.url.is_foreign();
    }},
    // A frame of no size that opens the page and leads to a numbered scheme of a traffic director.
    {30151, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(0) && !frame.before && leads_to(v, frame, w::slash_query_go_2);
    }},
    // A one-pixel frame to a server on a high port.
    {30260, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(1) && leads_to(v, frame, w::colon_8080_slash);
    }},
    // A narrow frame to a traffic director, between the last link and the end of the body.
    {30158, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return between(frame.width, 0, 4) && frame.before.is(TAG_A) && frame.after.is_end(TAG_BODY) &&
               leads_to(v, frame, w::slash_stds_slash);
    }},
    // A named two-pixel frame whose query is the number of the infected site.
    {30286, kind::html_injected_iframe, [](const DocumentView&, const Iframe& frame) {
        return frame.is_square(2) && frame.node.next_same() && frame.closing.is_end() &&
               has_all(frame.node, {ATTR_NAME, ATTR_SCROLLING}) && frame.is_http() &&
               !frame.url.file().empty() && has_numbered_query(frame.url);
    }},
    // A hidden "counter" appended to the page.
    // The words that it rules out have no text yet, so that check is empty today.
    {30289, kind::html_injected_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(10) && frame.before.is_end(TAG_HTML) && frame.is_http() &&
               frame.address.len >= 10 && frame.url.extension() == EXT_PHP &&
               v.holds(frame.url.file(), w::counter) && v.page.hides(frame.node) &&
               !v.holds_any(frame.address, {w::unset_715, w::unset_644});
    }},
    // A styled one-pixel frame to a bare address.
    {324, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(1) && (frame.before || frame.closing) && frame.node.has(ATTR_STYLE) &&
               is_bare(frame.node) && frame.has_http_host() && frame.url.has_ip_host() &&
               !v.holds_any(frame.address,
                            {w::slash_slash_192_168_dot, w::slash_slash_10_dot, w::slash_slash_172_16_dot,
                             w::unset_1252, w::unset_124, w::unset_1688, w::unset_1374, w::unset_1443,
                             w::slash_slash_127_0_0_1, w::unset_491});
    }},
    // A plain one-pixel foreign frame, first in the body or with a telltale text.
    {326, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        if (!frame.is_square(1) || frame.node.has(ATTR_STYLE) || !is_bare(frame.node)) return false;
        const TextSpan text = frame.node.child_text();
        return frame.has_http_host() && frame.address.len < 200 &&
               (frame.before.is(TAG_BODY) || frame.before.is(TAG_HEAD) ||
                (text.len == 4 && starts_with(text, t::unset_4))) &&
               !v.holds_any(frame.address, {w::dot_doubleclick_dot, w::affiliate, w::conversion, w::tracking,
                                            w::pixel, w::adserver, w::unset_257, w::unset_493, w::unset_486,
                                            w::unset_1745, w::unset_144, w::click, w::unset_629}) &&
               frame.url.is_foreign();
    }},
    // A styled one-pixel frame at the end of the body, to a false counter.
    {340, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.is_square(1) && frame.ends_body() && frame.node.has(ATTR_STYLE) &&
               !frame.node.has(ATTR_NAME) && frame.is_http() &&
               v.holds(frame.address, w::slash_count_php_o_eq);
    }},
    // A frame at the end of the body, hidden by its style alone, to a traffic script.
    {15, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.ends_body() && has_none(frame.node, {ATTR_NAME, ATTR_WIDTH, ATTR_HEIGHT}) &&
               frame.is_http() && v.holds(frame.address, w::slash_traff_php) && v.page.hides(frame.node);
    }},
    // A tiny frame at the end of the body whose host name is written in escapes.
    // The words that it rules out have no text yet, so that check is empty today.
    {137, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.width < 3 && frame.height < 3 && frame.ends_body() &&
               has_all(frame.node, {ATTR_WIDTH, ATTR_HEIGHT, ATTR_FRAMEBORDER}) &&
               has_none(frame.node, {ATTR_STYLE, ATTR_NAME}) && frame.is_http() &&
               frame.url.has_escaped_host() && !v.holds_any(frame.address, {w::unset_138, w::unset_1210});
    }},
    // A tiny frame appended to the page, to one of two much-abused top-level domains.
    // The words that it rules out have no text yet, so that check is empty today.
    {138, kind::html_hidden_iframe, [](const DocumentView& v, const Iframe& frame) {
        return frame.before.is_end(TAG_HTML) && has_all(frame.node, {ATTR_WIDTH, ATTR_HEIGHT}) &&
               frame.width < 5 && frame.height < 5 && !frame.node.has(ATTR_NAME) &&
               (!frame.node.has(ATTR_STYLE) || v.page.hides(frame.node)) && frame.is_http() &&
               (frame.url.tld() == TLD_CN || frame.url.tld() == TLD_PL) &&
               !v.holds_any(frame.url.host(), {w::unset_417, w::unset_1655, w::unset_1602});
    }},
    // A file infector's frame at the end of the body, with an entity in its address.
    {152, kind::html_hidden_iframe, [](const DocumentView&, const Iframe& frame) {
        return (frame.width < 5 || frame.height < 5) && frame.ends_body() && frame.after.is_end() &&
               has_all(frame.node, {ATTR_STYLE, ATTR_FRAMEBORDER}) && !frame.node.has(ATTR_NAME) &&
               frame.node.escapes(ATTR_SRC) > 0 && frame.is_http() && frame.url.tld() == TLD_PL &&
               frame.url.is_foreign();
    }},
    // A flat frame wrapped in a page of its own, inside another page.
    {10002, kind::suspicious_script, [](const DocumentView&, const Iframe& frame) {
        return between(frame.height, 0, 1) && frame.before.is_start(TAG_HTML) && frame.before.prev() &&
               frame.after.is_end(TAG_HTML) && frame.after.next() &&
               has_none(frame.node, {ATTR_NAME, ATTR_ID}) && frame.is_http();
    }},
    // A hidden frame that opens the page, to a bare address or a known path.
    {10005, kind::suspicious_script, is_hidden_opening_frame},
    // Three flat frames in a row that load files beside the page: one for each exploit.
    {10006, kind::html_malicious_page, [](const DocumentView& v, const Iframe& frame) {
        if (v.size >= 10000 || v.page.has(TAG_TABLE) || !v.page.has(TAG_SCRIPT)) return false;
        const Node third = frame.after.next(2);
        return frame.after.is_start(TAG_IFRAME) && third.is_start(TAG_IFRAME) &&
               is_flat_local_frame(frame.node) && is_flat_local_frame(frame.after) &&
               is_flat_local_frame(third);
    }},
    // A hidden foreign frame at a seam of the page, to a traffic distributor.
    {10009, kind::html_malicious_page, is_hidden_traffic_frame},
    // A frame that loads a web archive, which escapes the page's security zone.
    // The word that it rules out has no text yet, so that check is empty today.
    {10213, kind::html_malicious_page, [](const DocumentView& v, const Iframe& frame) {
        return frame.url.scheme() == SCHEME_MHTML && !v.holds(frame.address, w::unset_733);
    }},
    // A frame that gives itself its address and size once it has loaded.
    {10111, kind::html_malicious_page, [](const DocumentView& v, const Iframe& frame) {
        return frame.closing && has_none(frame.node, {ATTR_SRC, ATTR_HEIGHT, ATTR_WIDTH}) &&
               (is_at_seam(frame) || frame.after.is_end(TAG_BODY)) &&
               v.holds_in_order(frame.node.attr(ATTR_ONLOAD),
                                {w::bang_this_src, w::this_height, w::this_width});
    }},
    // A hidden frame that an infector has appended to a Flash movie.
    {10270, kind::html_malicious_page, is_hidden_frame_in_movie},
    // A flat frame with an escaped host: alone after the page, or followed by four more.
    {30364, kind::script_redirector, [](const DocumentView& v, const Iframe& frame) {
        if (!is_escaped_strip(v, frame.node) || !has_none(frame.node, {ATTR_CLASS, ATTR_ID}) ||
            !frame.url.is_foreign())
            return false;
        if (frame.before.is_end(TAG_HTML) && !frame.after) return true;
        return frame.node.offset() <
               frame.facts.fourth_last_strip.get([&] { return find_fourth_last_strip(v); });
    }},
    // A one-pixel frame to a frame script at a bare address.
    {30284, kind::script_redirector, [](const DocumentView& v, const Iframe& frame) {
        return frame.node.is_start() && frame.is_square(1) && frame.has_http_host() &&
               frame.url.has_ip_host() && v.holds_all(frame.address, {w::iframe, w::slash_iframe_php});
    }},
    // A help-centre address that smuggles a script, which decodes its payload (20074) or writes a file (20085).
    {find_help_centre_exploit},
    // A one-pixel frame that passes an address to a three-letter script; final when it opens the page.
    {[](const DocumentView& v, const Iframe& frame) -> Detection {
        const TextSpan query = frame.url.query();
        const bool found = between(frame.node.length(), 71, 149) && frame.is_square(1) &&
                           frame.url.path().empty() && frame.url.extension() == EXT_PHP &&
                           frame.url.file().len == 3 && v.holds(frame.address, w::tds_php_query) &&
                           query.len >= 11 && query[1] == '=' && v.holds(query, w::http);
        if (!found) return {};
        return {20276, frame.node.offset() < 10 ? kind::html_malicious_page : kind::suspicious_script};
    }},
    // A frame of no size to the test page of a known host.
    {20365, kind::html_malicious_page, [](const DocumentView& v, const Iframe& frame) {
        return between(frame.node.length(), 51, 99) && frame.is_square(0) &&
               frame.url.extension() == EXT_HTM && v.holds(frame.url.host(), w::unset_552) &&
               v.holds(frame.url.file(), w::test);
    }},
    // A frame appended to an image (20473); informational (20517) when a whole page came with it.
    {find_frame_after_image},
    // A one-pixel frame whose path ends like the name of a program.
    {20514, kind::html_malicious_page, [](const DocumentView&, const Iframe& frame) {
        const TextSpan path = frame.url.path();
        return between(frame.node.length(), 41, 59) && frame.is_square(1) &&
               frame.url.extension() == EXT_NONE && between(path.len, 5, 11) &&
               (ends_with(path, t::dot_scr) || ends_with(path, t::dot_exe));
    }},
    // A tiny page that frames a known host.
    {20518, kind::html_malicious_page, [](const DocumentView& v, const Iframe& frame) {
        return v.content.len < 500 && frame.node.length() < 100 && frame.width < 0 &&
               frame.url.extension() == EXT_NONE && starts_with(frame.url.host(), t::unset_126);
    }},
};
// clang-format on

}  // namespace

Status pagerules_run_iframes(ScanContext* context, ResultList* results) {
    return rules_run_elements<Iframe>(context, results, TAG_IFRAME, RULES);
}

}  // namespace zq
