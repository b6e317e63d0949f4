// Rules about how a page is built: injected script tags, redirectors, exploit pages and forged sign-in forms.
#include "env/variables.h"
#include "rules/techniques.h"
#include "rules_page/element_rules.h"
#include "rules_page/script_shapes.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

TextSpan title_of(const DocumentView& v) {
    return v.page.first(TAG_TITLE).child_text();
}

bool is_video_sized(Node frame) {
    return frame.width() == 640 && frame.height() == 360;
}

bool is_embedded_video(const DocumentView& v, Node frame) {
    if (!is_video_sized(frame)) return false;
    const Url url = frame.url(ATTR_SRC);
    return url.value().len < 90 && v.holds(url.host(), w::youtube) && url.extension() == EXT_NONE &&
           is_web_address(url);
}

bool has_frame_after_five_videos(const DocumentView& v) {
    i32 videos = 0;
    for (const Node frame : v.page.all(TAG_IFRAME)) {
        if (frame.is_end()) continue;
        if (is_embedded_video(v, frame)) {
            ++videos;
            continue;
        }
        const Node closing = frame.next_same();
        const Url url = frame.url(ATTR_SRC);
        return videos == 5 && is_video_sized(frame) && closing && !closing.next_same() &&
               url.value().len < 90 && url.scheme() == SCHEME_HTTP && url.extension() == EXT_HTML &&
               url.file().len < 5;
    }
    return false;
}

bool is_style_of_displaced_frame(const DocumentView& v, Node style) {
    const Node box = style.next(2);
    if (!style.is_start() || !box.is(TAG_DIV) || !box.has(ATTR_CLASS) || !box.next().is(TAG_IFRAME))
        return false;
    const Url url = box.next().url(ATTR_SRC);
    return v.holds_all(style.child_text(), {w::position, w::absolute}) && url.value().len > 50 &&
           url.file() == "q" && url.extension() == EXT_PHP;
}

bool is_hidden_counter_page(const DocumentView& v) {
    const Node body = v.page.first(TAG_BODY);
    const Node frame = v.page.first(TAG_IFRAME);
    if (!body.next_same().prev().is(TAG_IFRAME) ||
        !v.holds_in_order(body.attr(ATTR_STYLE), {w::overflow, w::hidden}) || frame.width() != 1 ||
        frame.height() != 1 || !v.holds_in_order(frame.attr(ATTR_STYLE), {w::visibility, w::hidden}))
        return false;
    const Url url = frame.url(ATTR_SRC);
    return url.query().len > 3 && starts_with(url.query(), t::id_eq) &&
           contains_any(url.host(), {t::unset_57, t::unset_99}) && url.extension() == EXT_PHP &&
           contains(url.file(), t::count);
}

// The first tag of the first of these names that the page has.
Node first_landmark(const DocumentView& v) {
    for (const TagId tag : {TAG_HEAD, TAG_BODY, TAG_P, TAG_TABLE, TAG_DIV}) {
        if (const Node node = v.page.first(tag)) return node;
    }
    return {};
}

bool is_script_with_visitor_id(const DocumentView& v, Node script) {
    if (!script.is_start() || !script.next().is_end(TAG_SCRIPT) || !script.has(ATTR_TYPE) ||
        !has_none(script, {ATTR_CHARSET, ATTR_LANGUAGE}))
        return false;
    const Url url = script.url(ATTR_SRC);
    return script.offset() >= first_landmark(v).end() && !url.host().empty() && url.scheme() == SCHEME_HTTP &&
           url.file().len > 7 && url.tld() != TLD_CN && url.extension() == EXT_PHP && url.path().empty() &&
           between(url.query().len, 7, 12) && starts_with(url.query(), t::id_eq) &&
           !v.holds_any(url.file(), {w::dot_js, w::counter, w::banner}) &&
           (url.host().len <= 10 || !contains_any(url.host(), {t::statistics, t::statcounter}));
}

bool is_help_centre_exploit(const DocumentView& v, TextSpan link) {
    const TextSpan call =
        v.narrow(link, {w::search, w::sysinfo, w::dot_htm, w::script, w::cmd, w::string, w::fromcharcode});
    if (call.len > 100 && link.len - call.len > 1024) return true;
    const TextSpan codes =
        v.narrow(link, {w::search, w::sysinfo, w::dot_htm, w::script, w::run, w::string, w::fromcharcode});
    return between(codes.len, 1025, 2047) &&
           count_bytes(codes.first(codes.len - 100), "0123456789,") >= codes.len - 200;
}

// 0 for a place where this injector never writes.
u32 number_for_place_after(Node before) {
    if (before.is_start(TAG_HEAD)) return 20101;
    if (before.is_end(TAG_DIV)) return 20097;
    if (before.is_end(TAG_TABLE)) return 20098;
    if (before.is_end(TAG_P)) return 20099;
    return before.is_end(TAG_B) ? 20100 : 0;
}

// The injector finds its work again by the same six hexadecimal digits before the script and, behind a '/',
// after it.
bool is_between_markers(const DocumentView& v, Node script) {
    constexpr i32 MARKER_LENGTH = 6;
    const Pos start = script.offset();
    const Pos end = script.next().offset();
    if (!(script.next().is_end() && start > 20 && end > start && script.next(2).offset() > end + 10))
        return false;
    const TextSpan marked = v.page.text(start - MARKER_LENGTH, end - start + 20);
    const TextSpan marker = marked.first(MARKER_LENGTH);
    const TextSpan tail = marked.last(20);
    return marked.len > 30 && tail.from(text_find_byte(tail, '/') + 1).starts_with(marker) &&
           count_class(marker, CC_HEXDIGIT) == MARKER_LENGTH;
}

Detection find_marked_script(const DocumentView& v) {
    for (const Node script : v.page.all(TAG_SCRIPT)) {
        const u32 number = script.is_start() ? number_for_place_after(script.prev()) : 0;
        if (number != 0 && v.holds(script.attr(ATTR_TYPE), w::text_javascript) &&
            between(v.narrow(script.attr(ATTR_SRC), {w::http_colon_slash, w::dot_php_id_eq}).len, 8, 19) &&
            is_between_markers(v, script))
            return {number, kind::exploit_heap_spray};
    }
    return {};
}

// The length of the text under an element with an id, when it begins like encoded data; else 0.
i32 stored_data_length(Node element) {
    const TextSpan data = element.child_text();
    const bool is_store = element.is_start() && !element.attr(ATTR_ID).empty();
    return is_store && count_class(data.first(100), CC_NAME) > 60 ? data.len : 0;
}

Node first_data_store(const DocumentView& v) {
    for (const TagId tag : {TAG_DIV, TAG_H3, TAG_LI}) {
        const Node store = v.page.all(tag, 5).find([](Node element) {
            return between(element.attr(ATTR_ID).len, 11, 39) && stored_data_length(element) > 10240;
        });
        if (store) return store;
    }
    return {};
}

bool is_mostly_stored_data(const DocumentView& v) {
    const Node first = first_data_store(v);
    const i32 id_length = first.attr(ATTR_ID).len;
    i32 total = stored_data_length(first);
    i32 longest = 0;
    for (const Node element : same_tag_from(first.next_same(), 10)) {
        const i32 length = stored_data_length(element);
        if (length <= 1024 || !between(element.attr(ATTR_ID).len, id_length / 2 + 1, id_length + 9)) continue;
        total += length;
        longest = std::max(longest, length);
    }
    return longest > 65536 && longest > v.content.len / 2 && total > v.content.len - v.content.len / 10;
}

bool is_mail_login_over_frame(const DocumentView& v) {
    const Node frame = v.page.first(TAG_IFRAME);
    const Node form = v.page.first(TAG_FORM);
    if (!(form.offset() > frame.offset()) ||
        !v.holds_in_order(frame.attr(ATTR_SRC), {w::gmail, w::checkconnection}) ||
        !v.holds_in_order(frame.attr(ATTR_STYLE), {w::hidden, w::absolute}) ||
        same_tag_from(frame.next_same()).any([](Node other) { return other.is_start(); }) ||
        !v.holds_in_order(form.attr(ATTR_ACTION), {w::http, w::login, w::dot_php}))
        return false;
    for (const Node input : elements_from(form.next(), 10)) {
        if (!input.is(TAG_INPUT)) break;
        if (v.holds(input.attr(ATTR_NAME), w::continue_) &&
            v.holds_in_order(input.attr(ATTR_VALUE), {w::google_com, w::mail}))
            return true;
    }
    return false;
}

bool posts_to_own_script(const DocumentView& v, TextSpan action) {
    if (v.holds(action, w::google_com)) return false;
    if (action.len > 8 && between(v.narrow(action, {w::http_colon_slash_slash, w::dot_php}).len, 1, 4))
        return true;
    return action.len < 20 && stats_count_non_alnum(action) < 3 &&
           between(v.narrow(action, {w::dot_php}).len, 1, 4);
}

// Two of the form's first ten named fields still name the service that it was copied from.
bool has_copied_login_fields(const DocumentView& v, Node form) {
    i32 named = 0;
    i32 copied = 0;
    for (const Node input : elements_from(form.next())) {
        if (input.is(TAG_FORM)) break;
        const TextSpan name = input.attr(ATTR_NAME);
        if (!input.is(TAG_INPUT) || name.empty()) continue;
        const TextSpan value = input.attr(ATTR_VALUE);
        if (v.holds(name, w::continue_) && value.len < 40 && v.holds(value, w::google_com)) ++copied;
        if (v.holds(name, w::service) && value.len < 5 && v.holds(value, w::mail)) ++copied;
        if (++named == 10) return copied == 2;
    }
    return false;
}

// Whether one of the first twenty script start tags passes the test.
template <typename Test>
bool any_early_script(const DocumentView& v, Test test) {
    i32 examined = 0;
    for (const Node script : v.page.all(TAG_SCRIPT)) {
        if (!script.is_start()) continue;
        if (test(script)) return true;
        if (++examined == 20) break;
    }
    return false;
}

// The offset of the end tag that more than 64 KiB without any element follow.
Pos start_of_long_gap(const DocumentView& v) {
    constexpr i32 GAP = 65536;
    const Node last = v.page.last_element();
    if (!is_end_of_any(last, {TAG_SCRIPT, TAG_STYLE})) return {};
    if (last.is(TAG_SCRIPT) && last.prev().is_end(TAG_HTML))
        return last.offset() - last.prev().offset() > GAP ? last.prev().offset() : Pos();
    if (last.is(TAG_STYLE) && v.content.len - last.offset() > GAP) return last.offset();
    if (v.page.count(TAG_STYLE) > 6) return {};
    Node style = v.page.first(TAG_STYLE);
    for (i32 step = 0; step < 3; ++step, style = style.next_same()) {
        if (!style.is_start()) continue;
        style = style.next_same();
        if (style.is_end() && style.next().offset() - style.offset() > GAP) return style.offset();
    }
    return {};
}

bool has_dominant_form(const DocumentView& v) {
    const Pos start = v.page.first(TAG_FORM).offset();
    if (v.page.count(TAG_FORM) == 1) return start > v.content.len / 4;
    const Pos end = second_of_tag(v, TAG_FORM).offset();
    return end - start > 1024 && end > v.content.len / 2;
}

i32 count_form_divs(Node form) {
    i32 divs = 0;
    for (const Node element : elements_from(form.next(), 30)) {
        if (is_end_of_any(element, {TAG_FORM, TAG_BODY})) break;
        if (element.is_start(TAG_DIV)) ++divs;
    }
    return divs;
}

bool is_login_over_spreadsheet_picture(const DocumentView& v) {
    if (v.page.element_count() >= 100 ||
        !v.page.counts(
            {{TAG_FORM, 1, 2}, {TAG_INPUT, 2, 4}, {TAG_BUTTON, 2, 2}, {TAG_DIV, 6, 40}, {TAG_LINK, 1, 3}}))
        return false;
    const TextSpan style = v.page.first(TAG_BODY).attr(ATTR_STYLE);
    const Node form = v.page.first(TAG_FORM);
    const TextSpan action = form.attr(ATTR_ACTION);
    return starts_with(title_of(v), t::excel_online) && (between(style.len, 51, 99) || style.len > 32768) &&
           contains(style.first(50), t::background_image) && contains(style.first(50), t::url) &&
           contains(style.last(30), t::background_repeat) && contains(style.last(30), t::no_repeat) &&
           between(action.len, 5, 31) && ends_with(action, t::dot_php) && has_dominant_form(v) &&
           between(count_form_divs(form), 2, 4);
}

bool is_xml_with_embedded_program(const DocumentView& v) {
    constexpr i32 WINDOW = 4096;
    const i32 objects = v.page.count(TAG_OBJECT);
    if (!(has_element_count(v, 1, 9) && has_element_count(v, objects, 2 * objects) &&
          v.content.at(0) == '<' && starts_with(v.content.first(8), t::tag_query_xml) &&
          v.page.first_element().offset() >= 3))
        return false;
    const TextSpan hit =
        v.narrow(v.content.first(WINDOW), {w::adodb_stream, w::shell, w::application,
                                           w::scripting_filesystemobject, w::msxml2, w::bin_hex, w::n4d5a90});
    if (hit.empty()) return false;
    const TextSpan program = v.content.from(v.content.offset_of(hit.ptr));
    return program.len > WINDOW && !contains(program.first(WINDOW), " ");
}

bool has_file_host_title(const DocumentView& v) {
    return starts_with(title_of(v), t::google) || starts_with(title_of(v), t::dropbox);
}

// Two field-validation scripts of one library, one right after the other.
template <typename IsScriptFile>
bool loads_validation_pair(const DocumentView& v, IsScriptFile is_script_file) {
    i32 number = 0;
    Pos first;
    return any_early_script(v, [&](Node script) {
        ++number;
        if (!script.has(ATTR_TYPE)) return false;
        const Url url = script.url(ATTR_SRC);
        if (url.file().len >= 30 || !is_script_file(url) || !v.holds(url.file(), w::jquery)) return false;
        if (first) return number == first + 1 && v.holds_in_order(url.value(), {w::ddslick, w::dot_min});
        if (v.holds(url.value(), w::dot_min)) first = number;
        return false;
    });
}

bool has_sign_in_heading(const DocumentView& v) {
    constexpr i32 COMPARED = 39;
    const TermText invitation(t::sign_in_with_your_email_address_blank);
    return v.page.all(TAG_H2, 4).any([&](Node heading) {
        const TextSpan text = heading.child_text();
        return heading.is_start() && text.len > COMPARED && contains(text, invitation.span().first(COMPARED));
    });
}

Detection find_provider_choice_login(const DocumentView& v) {
    if (!between(v.content.len, 16385, 65535) || !has_element_count(v, 81, 799) ||
        !v.page.counts({{TAG_SCRIPT, 4, 13}, {TAG_FORM, 1, 4}, {TAG_SELECT, 1, 4}}))
        return {};
    const Node form = v.page.first(TAG_FORM);
    const TextSpan action = form.attr(ATTR_ACTION);
    if (!(action == "#" || (action.len > 4 && v.holds(action, w::dot_php))) || !form.next_same().is_end() ||
        !lists_mail_providers(v, form.offset(), form.next_same().offset(), 401, 1023) ||
        !loads_validation_pair(v, [](Url url) { return url.extension() == EXT_JS; }))
        return {};
    if (has_sign_in_heading(v) || (v.page.first(TAG_TITLE).is_start() && has_file_host_title(v)))
        return {20523, kind::html_malicious_page};
    return {20402, kind::suspicious_script};
}

bool has_form_for_each_provider(const DocumentView& v) {
    const i32 form_tags = v.page.count(TAG_FORM);
    if (!between(form_tags, 8, 15) ||
        !v.page.counts({{TAG_INPUT, form_tags + 1, 3 * form_tags - 1}, {TAG_SCRIPT, 4, 9}}) ||
        !has_file_host_title(v))
        return false;
    const i32 provider_forms = v.page.all(TAG_FORM).count([&](Node form) {
        const TextSpan action = form.attr(ATTR_ACTION);
        return form.is_start() && between(form.length(), 51, 199) && between(action.len, 6, 31) &&
               v.holds(action, w::dot_php) &&
               v.holds_any(action, {w::google, w::yahoo, w::hotmail, w::aol, w::other});
    });
    return provider_forms >= 3 && between(form_tags / 2 - provider_forms, 1, 2);
}

bool is_parcel_tracking_login(const DocumentView& v) {
    const TextSpan action = v.page.first(TAG_FORM).attr(ATTR_ACTION);
    if (v.page.count(TAG_FORM) != 2 || !v.page.counts({{TAG_INPUT, 2, 4}}) || !between(action.len, 4, 16) ||
        !ends_with(action, t::dot_php) || !contains(title_of(v), t::dhl) ||
        !contains(title_of(v), t::tracking))
        return false;
    const Node button = v.page.all(TAG_INPUT).find([](Node input) {
        return input.is_start() && starts_with(input.attr(ATTR_TYPE), t::submit) &&
               !input.attr(ATTR_VALUE).empty();
    });
    const TextSpan label = button.attr(ATTR_VALUE);
    if (label.len < 10) return starts_with(label, t::continue_);
    return label.len <= 20 && starts_with(label, t::log) && ends_with(label, t::view);
}

bool is_help_file_launcher(const DocumentView& v) {
    const Node object = v.page.first(TAG_OBJECT);
    if (v.page.count(TAG_OBJECT) != 2 || object.width() != object.height() || object.width() >= 5 ||
        !v.page.counts({{TAG_PARAM, 2, 6}}) || !v.flag(VAR_ORIGIN_CONTAINER_C))
        return false;
    const Node launcher = v.page.all(TAG_PARAM).find([&](Node param) {
        const TextSpan value = param.attr(ATTR_VALUE);
        return param.length() > 100 && value.len > 100 &&
               v.holds_in_order(value, {w::powershell, w::dot_exe, w::new_object});
    });
    const TextSpan command = launcher.attr(ATTR_VALUE);
    return (command.len > v.content.len / 4 && v.content.len <= 2048 &&
            v.holds_all(command, {w::cmd, w::dot_exe, w::dash_nop, w::windowstyle})) ||
           (between(command.len, 100, 400) &&
            v.holds_all(command, {w::new_object, w::webclient, w::downloadstring, w::http}));
}

// clang-format off
constexpr DocumentRule RULES[] = {
    // A script without a type, loaded from the throw-away domains of a mass injection.
    {30282, kind::script_redirector, [](const DocumentView& v) {
        if (v.size >= 150000) return false;
        return v.page.all(TAG_SCRIPT).any([&](Node script) {
            const TextSpan source = script.attr(ATTR_SRC);
            return !script.is_end() && script.attr(ATTR_TYPE).empty() &&
                   v.narrow(source, {w::dot_rr_nu}).len > 7 &&
                   v.holds_any(source, {w::slash_nl_php_p_d, w::slash_mm_php_d_eq, w::slash_pmg_php_d,
                                        w::slash_sl_php_v_eq, w::slash_n_php_h_1});
        });
    }},
    // A news lure: five embedded videos, and a sixth frame that loads something else.
    {30310, kind::script_redirector, [](const DocumentView& v) {
        if (v.content.len >= 1000) return false;
        return starts_with(title_of(v), t::hot_news) && has_frame_after_five_videos(v);
    }},
    // A style that moves the next box, and the kit's frame in it, off the screen.
    {30309, kind::script_redirector, [](const DocumentView& v) {
        if (!between(v.size, 20001, 69999)) return false;
        return v.page.all(TAG_STYLE, 4).any([&](Node style) {
            return is_style_of_displaced_frame(v, style);
        });
    }},
    // A script from one of the short addresses that mass SQL injections plant.
    {30358, kind::script_redirector, [](const DocumentView& v) {
        if (v.size >= 100000) return false;
        return v.page.all(TAG_SCRIPT).any([&](Node script) {
            if (!script.is_start() ||
                !v.holds_any(script.attr(ATTR_SRC), {w::slash_ur_php, w::slash_sl_php})) {
                return false;
            }
            const Url url = script.url(ATTR_SRC);
            return url.scheme() == SCHEME_HTTP && between(url.value().len, 31, 49) &&
                   between(url.path().len, 1, 6);
        });
    }},
    // A page that is only an invisible frame, dressed up as a visitor counter.
    {30354, kind::script_redirector, [](const DocumentView& v) {
        return v.size < 1000 && v.page.element_count() < 15 && is_hidden_counter_page(v);
    }},
    // A bodiless page that refreshes, after two seconds, to the address of its link.
    {60003, kind::html_redirector, [](const DocumentView& v) {
        if (v.size >= 300 || v.page.element_count() >= 15) return false;
        const Node meta = v.page.first(TAG_META);
        const TextSpan refresh = meta.attr(ATTR_CONTENT);
        const TextSpan link = v.page.first(TAG_A).attr(ATTR_HREF);
        return !v.page.has(TAG_BODY) && v.page.has(TAG_FONT) &&
               v.holds(meta.attr(ATTR_HTTP_EQUIV), w::refresh) && link.len >= 11 &&
               refresh.len - 6 == link.len && refresh.starts_with("2;") && contains(refresh, link);
    }},
    // An empty script tag that loads a randomly named PHP file with a short id.
    {60022, kind::html_dropper, [](const DocumentView& v) {
        if (v.size >= 10000) return false;
        return v.page.all(TAG_SCRIPT).any([&](Node script) { return is_script_with_visitor_id(v, script); });
    }},
    // A help-centre link that smuggles a script in its search term.
    {20083, kind::script_downloader, [](const DocumentView& v) {
        const Node link = v.page.first(TAG_A);
        if (v.size <= 4096 || !link.is_start()) return false;
        const Url url = link.url(ATTR_HREF);
        return url.scheme() == SCHEME_HCP && between(url.value().len, 1025, 4095) &&
               is_help_centre_exploit(v, url.value());
    }},
    // An injected script between two markers; the number tells where it was put: after the head's start
    // (20101), or after the end of a div (20097), a table (20098), a paragraph (20099) or a b element (20100).
    {find_marked_script},
    // A Java launch file that names programs where its resources should be.
    {20112, kind::script_downloader, [](const DocumentView& v) {
        if (!between(v.content.len, 401, 799) || v.page.element_count() >= 4) return false;
        const TextSpan end =
            v.narrow(v.content, {w::jnlp, w::version, w::unset_1001, w::dot_scr, w::unset_524, w::dot_scr,
                                 w::unset_524, w::unset_690, w::exe, w::unset_690});
        return v.holds(v.content.first(50), w::jnlp) && between(end.len, 1, 49);
    }},
    // Visitors without scripting are sent to a known address.
    {20145, kind::html_malicious_page, [](const DocumentView& v) {
        const Node meta = v.page.first(TAG_NOSCRIPT).next();
        return meta.is(TAG_META) && v.holds(meta.attr(ATTR_HTTP_EQUIV), w::refresh) &&
               v.holds_any(meta.text(), {w::unset_565, w::unset_1111});
    }},
    // A landing page that is nine tenths encoded data, kept in elements with long ids.
    {20149, kind::script_downloader, [](const DocumentView& v) {
        return between(v.content.len, 81921, 204799) && is_mostly_stored_data(v);
    }},
    // A forged mail login beside a hidden frame that loads the real service.
    {20229, kind::html_malicious_page, is_mail_login_over_frame},
    // A copy of a mail service's login form that posts to a script of its own.
    {20230, kind::html_malicious_page, [](const DocumentView& v) {
        const Node form = v.page.first(TAG_FORM);
        return v.holds(form.attr(ATTR_ID), w::gaia_loginform) &&
               posts_to_own_script(v, form.attr(ATTR_ACTION)) && has_copied_login_fields(v, form);
    }},
    // An ordinary page that loads a tersely named script from a known host.
    {20367, kind::html_malicious_page, [](const DocumentView& v) {
        const i32 scripts = v.page.script_count();
        if (scripts >= 100 || v.page.element_count() <= std::max(200, 10 * scripts)) return false;
        return any_early_script(v, [&](Node script) {
            if (!v.holds(script.attr(ATTR_SRC), w::unset_361)) return false;
            const Url url = script.url(ATTR_SRC);
            return url.scheme() == SCHEME_HTTP && between(url.value().len, 11, 39) && url.file().len < 3 &&
                   between(url.path().len, 1, 4) && v.holds_any(url.host(), {w::unset_1069, w::unset_100});
        });
    }},
    // A file infector's program, in hexadecimal, appended to the page.
    {20416, kind::html_malicious_page, [](const DocumentView& v) {
        if (!between(v.content.len, 102401, 524287)) return false;
        return v.holds_in_order(v.page.text(start_of_long_gap(v), 100), {w::dot_exe, w::n4d5a90});
    }},
    // A login form over the picture of an online spreadsheet.
    {20464, kind::html_malicious_page, is_login_over_spreadsheet_picture},
    // A login page posing as an online spreadsheet, known by the serial number in its title.
    {20466, kind::html_malicious_page, [](const DocumentView& v) {
        if (v.page.element_count() >= 100) return false;
        const TextSpan title = title_of(v);
        return between(title.len, 41, 49) && starts_with(title, t::excel_online) &&
               contains(title, t::n09ksjdjr4843984nf98738unfd843) && v.page.count(TAG_FORM) <= 2 &&
               v.page.count(TAG_INPUT) <= 4 && v.page.count(TAG_BUTTON) <= 2 && v.page.count(TAG_DIV) <= 40 &&
               v.page.count(TAG_LINK) <= 3;
    }},
    // One of a page's very few scripts comes from a known host.
    {20465, kind::html_malicious_page, [](const DocumentView& v) {
        if (v.page.element_count() <= 100 || v.page.count(TAG_SCRIPT) >= 5) return false;
        return v.page.all(TAG_SCRIPT).any([](Node script) {
            const Url url = script.url(ATTR_SRC);
            return script.is_start() && between(url.value().len, 26, 29) &&
                   starts_with(url.host(), t::unset_55) && starts_with(url.path(), t::unset_110);
        });
    }},
    // An XML file of a few objects that carries a program in hexadecimal.
    {20507, kind::script_downloader, [](const DocumentView& v) {
        return between(v.size, 400001, 599999) && v.content.len > 65536 && is_xml_with_embedded_program(v);
    }},
    // A login that lets the victim choose a mail provider (20402); final (20523) when it also has a sign-in
    // heading or poses as a file host.
    {find_provider_choice_login},
    // A forged file host with a login form for each mail provider.
    {20524, kind::html_malicious_page, [](const DocumentView& v) {
        return between(v.content.len, 40001, 79999) && v.length < 1024 && has_form_for_each_provider(v);
    }},
    // A forged parcel-tracking page that asks for a login.
    {20538, kind::html_malicious_page, [](const DocumentView& v) {
        if (!between(v.content.len, 2048, 8192)) return false;
        return v.page.element_count() < 200 && v.page.script_count() <= 3 && is_parcel_tracking_login(v);
    }},
    // A page of a help file whose invisible object starts PowerShell.
    {20541, kind::html_malicious_page, [](const DocumentView& v) {
        if (!between(v.content.len, 800, 8192)) return false;
        return v.page.element_count() < 300 && between(v.page.script_count(), 1, 3) &&
               is_help_file_launcher(v);
    }},
    // The forged file host with the two validation scripts, but without a list of providers.
    {20542, kind::html_malicious_page, [](const DocumentView& v) {
        if (!between(v.content.len, 16384, 32768)) return false;
        const TextSpan action = v.page.first(TAG_FORM).attr(ATTR_ACTION);
        return v.page.counts({{TAG_FORM, 2, 2}, {TAG_SCRIPT, 6, 12}, {TAG_INPUT, 3, 8}}) &&
               has_element_count(v, 81, 799) &&
               (action == "#" || (action.len >= 5 && ends_with(action, t::dot_php))) &&
               has_file_host_title(v) && loads_validation_pair(v, [&](Url url) {
                   return url.extension() == EXT_JS || v.holds(url.file(), w::dot_js);
               });
    }},
    // A small lure whose only link, mostly query, leads to a known host.
    {20572, kind::html_malicious_page, [](const DocumentView& v) {
        const i32 size = v.content.len;
        if (!between(size, 2000, 6000) || !has_element_count(v, 11, 49) ||
            !has_element_count(v, size / 200, size / 80) || v.page.count(TAG_A) != 2 ||
            !v.page.counts({{TAG_DIV, 2, 4}, {TAG_STYLE, 1, 2}}) || v.page.script_count() > 2)
            return false;
        const Url url = v.page.first(TAG_A).url(ATTR_HREF);
        return between(url.value().len, size / 40, size / 10) && between(url.host().len, 17, 30) &&
               url.query().len > url.value().len / 2 && contains(url.host(), t::unset_120);
    }},
};
// clang-format on

}  // namespace

constinit const DocumentRuleTable PAGE_STRUCTURE_RULES = RULES;

}  // namespace zq
