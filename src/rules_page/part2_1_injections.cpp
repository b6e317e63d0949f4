// Scripts that were added to someone else's page, known by their words and by where they stand.
#include "rules_page/script_shapes.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

bool is_http_without_query(const Url& url) {
    return url.scheme() == SCHEME_HTTP && url.query().empty();
}

// A closed script element that comes right after the end tag of `tag` and loads a plain HTTP address.
bool is_remote_script_after(Node script, TagId tag) {
    return script.prev().is_end(tag) && script.next().is_end(TAG_SCRIPT) &&
           is_http_without_query(script.url(ATTR_SRC));
}

bool script_follows_page(const RuleView& v) {
    const Node end = second_of_tag(v, TAG_HTML);
    return end.is_end() && end.next().is(TAG_SCRIPT);
}

// An address that begins with "www." is only suspicious when nearly all of it is escaped.
bool is_appended_escaped_source(const RuleView& v, Node script) {
    if (!is_remote_script_after(script, TAG_HTML)) return false;
    const TextSpan address = script.url(ATTR_SRC).value();
    const i32 escapes = script.escapes(ATTR_SRC);
    const Node after = script.next(2);
    return script.next().offset() - script.offset() < 300 && between(address.len, 4, 59) && escapes > 0 &&
           (!v.holds(address, w::www_dot) || escapes > address.len - 10) && !v.holds(address, w::unset_84) &&
           (!after || after.is(TAG_SCRIPT));
}

// The last script stands after the page's end and writes an escaped string.
bool has_appended_unescape(const RuleView& v) {
    if (v.size >= 100000) return false;
    const Node script = v.page.last_script().element;
    const Pos length = script.next_same().offset() - script.end();
    if (!script.prev().is_end(TAG_HTML) || !(length < 14000)) return false;
    const i32 escapes = v.bytes('%');
    if (escapes <= 20 && !v.has(w::abcdefghijklmnopqrstuvwxyz012345) && v.count(w::mail) <= 10) return false;

    // The script's text is the tail of the scan text, less two bytes for each escape that was decoded.
    const Pos tail = (v.length - length).at_least(0);
    Pos start = tail;
    if (escapes > 20 && 2 * escapes < length && 2 * escapes < v.length) {
        start = v.length - length + 2 * escapes;
        if (start > 10) start = start - 10;
    }
    const Pos write = v.chain(50, {w::document_write, w::unescape}, start)
                          .or_else(v.seq(50, {w::document_write, w::unescape}, tail));
    return v.has_any({w::fromcharcode, w::iframe, w::applet}, write) || v.count(w::unescape, write) > 5 ||
           (v.length - write < 50 &&
            v.has_any({w::eval, w::charat, w::fromcharcode, w::tag_script, w::new_array}, tail));
}

// The page's last element is a script after its end that begins by writing, with no address in the clear.
bool is_followed_by_last_writer(const RuleView& v, Node html) {
    const Node script = html.next();
    return html.is_end() && script.is_start(TAG_SCRIPT) && script.next() && !script.next(2) &&
           v.find_word(script.child_text(), w::document_write) < 20 && !v.holds(script.child_text(), w::http);
}

// The body begins with the page's last script, and little else follows it.
bool body_opens_with_last_script(const RuleView& v) {
    const Node body = v.page.first(TAG_BODY);
    const Node script = body.next();
    const Node earlier = body.prev().prev();
    if (!script.is(TAG_SCRIPT) || !script.child() || !earlier || earlier.is(TAG_SCRIPT)) return false;
    const Node end = body.next_same();
    const Node script_end = script.next_same();
    if (!end.is_end() || !script_end || script_end.next_same()) return false;
    const Pos rest = end.end() - script_end.end();
    return (end.prev().is(TAG_SCRIPT) || rest < 100) && end.next().is(TAG_HTML) &&
           (v.page.element_count() <= 10 || rest > 5);
}

// clang-format off
constexpr Rule RULES[] = {
    // A body that ends with an applet, and data in which 'k' is the separator.
    {30239, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 55000 && v.bytes('k') >= 10801 &&
               second_of_tag(v, TAG_BODY).prev().is_end(TAG_APPLET) &&
               v.has_seq(400, {w::try_, w::dot_replace, w::dot_replace, w::dot_replace, w::dot_replace,
                               w::dot_split});
    }},
    // Two exception probes, then a short decoder.
    {30013, kind::script_encrypted, [](const RuleView& v) {
        if (v.size >= 100000 || !between(v.length, 401, 599)) return false;
        const Pos probe = v.seq(30, {w::try_, w::catch_, w::document});
        const Pos second = v.seq(30, {w::try_, w::catch_, w::function}, probe + 1);
        return v.has_seq(100, {w::replace, w::for_, w::dot_length, w::dot_substr}, second + 1);
    }},
    // A function of replacements restores escapes that are then run.
    {30053, kind::script_injected, [](const RuleView& v) {
        return v.size < 60000 && between(v.length, 4001, 59999) &&
               v.has_seq(200, {w::unescape, w::string, w::dot_fromcharcode, w::eval_paren, w::unescape},
                         v.seq(100, {w::function, w::return_, w::dot_replace, w::dot_replace}) + 1);
    }},
    // A character helper, then a script tag written in pieces.
    {30056, kind::script_injected, [](const RuleView& v) {
        if (v.size >= 10000 || !between(v.length, 1001, 9999)) return false;
        const Pos helper = v.seq(100, {w::function, w::return_, w::string, w::dot_fromcharcode});
        return v.has_seq(
            150, {w::document, w::dot_write, w::script, w::dot_write, w::document, w::dot_write, w::script},
            helper + 1);
    }},
    // A function of replacements, then two layers of escapes in a try block.
    {30057, kind::script_injected, [](const RuleView& v) {
        return v.size < 60000 && between(v.length, 4001, 59999) &&
               v.has_seq(300, {w::try_, w::unescape, w::unescape, w::function, w::return_},
                         v.seq(100, {w::function, w::return_, w::dot_replace, w::dot_replace}) + 1);
    }},
    // A remote PHP script between the head and the body.
    {30059, kind::script_injected, [](const RuleView& v) {
        if (v.size >= 100000 || !between(v.length, 901, 99999)) return false;
        return v.page.all(TAG_SCRIPT).any([&v](Node script) {
            if (!is_remote_script_after(script, TAG_HEAD) || !script.next(2).is_start(TAG_BODY)) return false;
            const TextSpan address = script.url(ATTR_SRC).value();
            return !v.holds(address, w::www_dot) && v.holds(address, w::dot_php) &&
                   !v.holds(script.text(), w::javascript);
        });
    }},
    // Silences errors, then writes a Flash file and an iframe.
    {30068, kind::script_injected, [](const RuleView& v) {
        if (v.size >= 10000 || !between(v.length, 1001, 1999)) return false;
        const Pos silence = v.seq(60, {w::window, w::onerror, w::function, w::return_});
        const Pos movie = v.seq(
            150, {w::window, w::document, w::http_colon_slash_slash, w::dot_swf, w::height_0}, silence + 1);
        return v.has_seq(100, {w::tag_iframe, w::src_eq, w::width_100}, movie + 1);
    }},
    // A remote script with a known address after the page's end.
    {30077, kind::script_injected, [](const RuleView& v) {
        return v.size < 100000 && v.page.all(TAG_SCRIPT).any([&v](Node script) {
            if (!is_remote_script_after(script, TAG_HTML)) return false;
            const TextSpan address = script.url(ATTR_SRC).value();
            return v.holds_all(address, {w::unset_1498, w::unset_1083}) &&
                   !v.holds_any(address, {w::www_dot, w::unset_1752});
        });
    }},
    // A remote script with an escaped address after the page's end.
    {30078, kind::script_injected, [](const RuleView& v) {
        return v.size < 100000 && v.page.all(TAG_SCRIPT).any([&v](Node script) {
            return is_appended_escaped_source(v, script);
        });
    }},
    // A remote PHP script before the page begins.
    // The file name and the words that it rules out have no text yet, so those checks are empty today.
    {30079, kind::script_injected, [](const RuleView& v) {
        if (v.size >= 100000 || !between(v.length, 201, 99999)) return false;
        const Node script = v.page.first(TAG_SCRIPT);
        if (!script.next().is_end(TAG_SCRIPT) || !script.next(2).is_start(TAG_HTML)) return false;
        const Url source = script.url(ATTR_SRC);
        return !script.has(ATTR_LANGUAGE) && is_http_without_query(source) &&
               v.holds(source.value(), w::dot_php) && !v.holds(source.file(), w::unset_628) &&
               !v.holds_any(source.value(), {w::unset_1303, w::unset_50});
    }},
    // A heap spray beside a hidden button.
    {30088, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 201, 99999) || !v.page.has(TAG_BUTTON)) return false;
        const Pos shellcode = v.seq(50, {w::function, w::unescape});
        return shellcode &&
               (v.has_seq(350, {w::array, w::dot_length, w::unescape, w::substr}, shellcode + 1) ||
                v.has_seq(390, {w::array, w::dot_length, w::unescape, w::dot_substring})) &&
               v.page.hides(v.page.first(TAG_BUTTON));
    }},
    // An escaped string written after the page's end.
    {30093, kind::script_injected, has_appended_unescape},
    // Splits and joins a string, shifts its characters and runs it.
    {30094, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 201, 99999) &&
               v.has_seq(1000, {w::function, w::dot_split, w::dot_join, w::function, w::for_,
                                w::dot_charcodeat, w::string_fromcharcode, w::eval});
    }},
    // The page ends with a script that writes an escaped iframe too small to see.
    {30095, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 101, 1999) || !v.page.last_element().is(TAG_SCRIPT)) return false;
        const Pos iframe = v.seq(40, {w::document_write, w::unescape, w::tag_iframe});
        return iframe && (v.has_seq(7, {w::width, w::eq_quote_0_quote}, iframe + 1) ||
                          v.has_seq(7, {w::width, w::eq_quote_1_quote}) || v.has(w::width_0));
    }},
    // An escaped script whose function decodes and writes the rest.
    {30098, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 101, 24999)) return false;
        const Pos script = v.seq(80, {w::document_write, w::unescape, w::script, w::function, w::try_});
        return v.has_seq(300, {w::dot_split, w::for_, w::substr, w::fromcharcode, w::document_write},
                         script + 1);
    }},
    // Starts a command line through the shell object.
    {30099, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 1999) &&
               v.has_seq(700, {w::activexobject, w::wscript_shell, w::unset_1227, w::substring, w::try_,
                               w::unset_249, w::unset_1227, w::cmd});
    }},
    // A written object with a made-up class id whose code base is a remote executable.
    {30101, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 5999) &&
               v.has_seq(300, {w::tag_object, w::clsid_11111111, w::codebase_eq, w::http_colon_slash_slash,
                               w::dot_exe, w::tag_slash_object});
    }},
    // A table decoder before the page begins.
    {30102, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 97999) && v.page.first(TAG_HTML).prev().is(TAG_SCRIPT) &&
               v.has_seq(500, {w::function, w::dot_length, w::array, w::dot_charcodeat,
                               w::string_fromcharcode, w::document_write});
    }},
    // Writes an escaped applet that names an executable, then an object.
    {30110, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 2999) &&
               v.has_seq(400, {w::document_write, w::unescape, w::tag_applet, w::dot_exe, w::script, w::try_,
                               w::document_write, w::unescape, w::tag_object, w::data});
    }},
    // A base64 decoder, and character codes that are run at the very end.
    {30111, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 49999) &&
               v.has_seq(550, {w::function, w::dot_replace, w::dot_indexof, w::dot_charat, w::dot_indexof,
                               w::dot_charat, w::string_fromcharcode, w::string_fromcharcode}) &&
               v.has_seq(80, {w::eval_paren, w::string_fromcharcode}, v.length - 80);
    }},
    // One function restores escapes and another writes them.
    {30112, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 22999) &&
               v.has_seq(1000, {w::dot_charat, w::function, w::dot_replace, w::unescape, w::function,
                                w::dot_write, w::dot_replace, w::return_});
    }},
    // An iframe of no width or height, written after the page's end.
    {30113, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 101, 1999) || v.size >= 100000) return false;
        const Pos mark = v.seq_of(200, {{w::document_write, w::tag_iframe, w::width_0},
                                        {w::document_write, w::tag_iframe, w::height_0}});
        return mark && v.at(mark - 1) < 'a' &&
               v.page.all(TAG_HTML).any([&v](Node html) { return is_followed_by_last_writer(v, html); });
    }},
    // Appends an undisplayed element with a remote source.
    {30117, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 101, 42999) &&
               v.has_seq(400, {w::document_createelement, w::unset_192, w::dot_setattribute, w::width,
                               w::display_none, w::http_colon_slash_slash, w::dot_appendchild});
    }},
    // An escaped script, and a decoder that writes at the very end.
    {30119, kind::script_injected, [](const RuleView& v) {
        return v.content.len > 300 && between(v.length, 301, 4999) &&
               v.has_seq(50, {w::document_write, w::unescape, w::script, w::try_}) &&
               v.has_seq(
                   200,
                   {w::dot_split, w::dot_length, w::dot_substr, w::string_fromcharcode, w::document_write},
                   v.length - 220);
    }},
    // A download control that is told to run what it fetched.
    {30120, kind::script_injected, [](const RuleView& v) {
        return v.content.len > 300 && between(v.length, 301, 9999) &&
               v.has_seq(650, {w::tag_object, w::clsid_c1b7e532, w::http_colon_slash_slash,
                               w::proppostdownloadaction, w::value_run_quote});
    }},
    // Character codes that are split and run after the page's end.
    {30157, kind::script_injected, [](const RuleView& v) {
        return between(v.content.len, 301, 74999) && between(v.length, 301, 49999) &&
               script_follows_page(v) && v.has_seq(300, {w::try_, w::string, w::eval}) &&
               v.has_seq(300, {w::split, w::dot_length, w::fromcharcode, w::eval}, v.length - 300);
    }},
    // Character codes that are shifted and written after the page's end.
    {30160, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 7001, 16599) && script_follows_page(v) &&
               v.has_seq(200,
                         {w::for_, w::dot_length, w::string_fromcharcode, w::charcodeat, w::document_write},
                         v.length - 200);
    }},
    // An escaped substitution cipher that writes the page.
    {30161, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 10001, 99999) &&
               v.has_seq(300,
                         {w::unescape, w::eval, w::charat, w::dot_indexof, w::charat, w::document_write});
    }},
    // A write, two small functions, and a large escaped string that is run.
    {30163, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 50001, 99999) &&
               v.has_seq(200, {w::unescape, w::eval_paren},
                         v.seq(100, {w::dot_write, w::function, w::return_, w::function, w::return_}) + 1);
    }},
    // A huge script right after the title, run through two small functions.
    {30164, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 10001, 99999) || !v.page.first(TAG_SCRIPT).prev().is(TAG_TITLE)) return false;
        const TextSpan script = v.page.first_script().text;
        return between(script.len, 50001, 89999) &&
               v.has_seq(100, {w::position_absolute_left_0px, w::eval_paren},
                         v.seq_repeated(2, 50, {w::function, w::return_}, 0, 1) + 1) &&
               v.holds_in_order(script, {w::position_absolute_left_0px, w::eval_paren});
    }},
    // The body is one script with an escaped substitution cipher.
    {30165, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 10001, 99999) && v.page.element_count() <= 10 &&
               v.page.first(TAG_SCRIPT).prev().is(TAG_BODY) &&
               second_of_tag(v, TAG_SCRIPT).next().is(TAG_BODY) &&
               v.has_seq(300, {w::eval, w::unescape, w::function, w::dot_length, w::charat, w::dot_indexof,
                               w::dot_charat, w::document_write});
    }},
    // The body is one script that restores escapes and runs them.
    {30167, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 1001, 4999) || !script_fills_body(v)) return false;
        const Node script = v.page.first(TAG_SCRIPT);
        return v.has_seq(120, {w::replace, w::eval, w::unescape}) &&
               percent_of_length(v, *(script.next().offset() - script.offset())) > 90;
    }},
    // The body is one script that runs an escaped writer.
    {30169, kind::script_injected, [](const RuleView& v) {
        return between(v.content.len, 1001, 4999) && between(v.length, 1001, 4999) && script_fills_body(v) &&
               v.has_seq(300, {w::eval, w::unescape, w::function, w::document_write});
    }},
    // A body that begins and ends with scripts which run an escaped string.
    {30170, kind::script_injected, [](const RuleView& v) {
        if (!between(v.content.len, 1001, 4999) || !between(v.length, 1001, 4999)) return false;
        const Pos decoder =
            v.first(w::replace).or_else(v.seq(100, {w::charat, w::dot_indexof, w::document_write}));
        return decoder &&
               (v.has_seq(80, {w::eval_paren, w::unescape}, decoder + 1) ||
                v.has_seq(20, {w::unescape, w::eval_paren})) &&
               !v.page.has(TAG_META) && v.page.first(TAG_BODY).next().is(TAG_SCRIPT) && script_ends_body(v);
    }},
    // A small page whose body is little more than a substitution cipher.
    {30175, kind::script_injected, [](const RuleView& v) {
        return between(v.content.len, 3001, 4999) && between(v.length, 2001, 4999) &&
               v.page.element_count() < 30 &&
               v.has_all(
                   {w::charat, w::dot_indexof, w::document_write, w::dot_length, w::unescape, w::eval}) &&
               body_opens_with_last_script(v);
    }},
    // A page of 5 to 85 KB whose body is little more than a substitution cipher and some text after it.
    {30176, kind::script_injected, [](const RuleView& v) {
        if (!between(v.content.len, 5001, 84999) || !between(v.length, 5001, 84999)) return false;
        if (v.page.element_count() >= 26 ||
            !v.has_all({w::charat, w::function, w::document_write, w::unescape, w::eval})) {
            return false;
        }
        const Node script = v.page.first(TAG_SCRIPT);
        const Node body_end = script.prev().next_same();
        return !script.has(ATTR_LANGUAGE) && script.prev().is(TAG_BODY) && script.next_same().is_end() &&
               between(body_end.end() - script.next_same().end(), 11, 2099) && body_end.next().is(TAG_HTML) &&
               body_end.next().end() - body_end.end() < 100 && v.count(w::function) < 10;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PAGE_INJECTION_RULES = RULES;

}  // namespace zq
