// The loaders that exploit kits inject into pages: number lists behind a deliberately thrown exception.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// Three forms of one loader, by what lies between its exception and its eval.
Detection hex_list_loader(const RuleView& v) {
    if (v.count(w::unset_656) < 4) return {};
    const Pos probe = v.seq(100, {w::unset_656, w::catch_, w::unset_1089, w::unset_1314});
    const Pos run = v.seq(100, {w::unset_656, w::harcode, w::eval}, probe);
    if (!run)
        return v.has_seq(100, {w::for_, w::harcode, w::eval}, probe) ? Detection{30295, kind::script_injected}
                                                                     : Detection{};
    if (!(v.bytes("x0,\"") > (run - probe) / 2)) return {};
    if (v.length > 1000 && v.has(w::dot_split, probe, run)) return {30292, kind::script_injected};
    return run - probe > v.length / 2 ? Detection{30293, kind::script_injected} : Detection{};
}

// Data that repeats every 800 bytes, and there in pairs of 32-byte lines.
bool repeats_in_blocks(const RuleView& v, i32 at) {
    const i32 limit = v.length - 1000;
    while (at < limit && v.window(at, 32) != v.window(at + 800, 32)) at += 800;
    for (i32 pair = 0; pair < 5; ++pair, at += 64) {
        if (at >= limit || v.window(at, 32) != v.window(at + 32, 32)) return false;
    }
    return true;
}

// Separators make up more than 1/share of the list between two positions.
bool list_between(Pos from, Pos to, i32 separators, i32 share) {
    return to > from && separators > (to - from) / share;
}

bool applies_split_list(const RuleView& v, WordId marker) {
    if (v.length <= 4000 || !v.has(w::apply)) return false;
    const Pos start = v.first(marker);
    const Pos apply = v.seq(50, {w::document, w::eval, w::fromcharcode, w::apply}, start);
    return apply >= 301 && v.has_all({w::split, w::parseint}, apply - 300, apply) &&
           list_between(start, apply, v.bytes(','), 4);
}

// The page's last paragraph says in a few words why the visitor should wait or click.
Detection redirect_with_notice(const RuleView& v) {
    if (!between(v.length, 301, 699) || v.page.element_count() >= 20) return {};
    const Pos array = v.seq(50, {w::function, w::new_array});
    const Pos loop = v.seq(70, {w::for_, w::dot_length, w::charcodeat}, array);
    if (!(v.bytes("x\\") > (loop - array) / 4) || !v.has_seq(70, {w::string_fromcharcode, w::eval}, array))
        return {};
    for (const Node notice : v.page.all(TAG_P, 4)) {
        if (!notice.is_start() || !notice.prev_same() || !(notice.end() > v.content.len - 115)) continue;
        const Pos length = notice.next_same().offset() - notice.end();
        if (length == 40 && v.has(w::function, 0, 10) && v.holds(notice.child_text(), w::javascript))
            return {30344, kind::script_redirector};
        if (length == 17 && v.has(w::function, 0, 30) && v.page.has(TAG_A) &&
            v.holds(notice.child_text(), w::click) &&
            !v.has_seq(15, {w::unset_614, w::unset_1326}, v.length - 30)) {
            return {30345, kind::script_redirector};
        }
    }
    return {};
}

// Where the loader that starts at `probe` ends; absent when its loop or its list is not the kit's.
Pos octal_loader_end(const RuleView& v, Pos probe) {
    const Pos loop = v.seq(100, {w::window_document, w::for_}, probe);
    if (!loop) return v.length;
    if (!(loop + 50 < v.length) || !v.find_bytes(loop, 30, "-145+")) return {};
    const Pos end = v.seq(100, {w::string, w::bracket_f_unbracket_paren}, loop);
    if (!end) return v.length;
    return v.bytes(',') + v.digits > (end - probe) / 2 ? end : Pos();
}

// clang-format off
constexpr Rule RULES[] = {
    // A list of hexadecimal codes between a caught exception and eval: split (30292), more than half the script
    // (30293), or run by a loop (30295).
    {hex_list_loader},
    // A loader that throws on document.body, then tests for a real document.
    {30296, kind::script_injected, [](const RuleView& v) {
        return v.length > 500 && v.has_all({w::fromcharcode, w::gdsg}) && v.count(w::unset_539) >= 3 &&
               v.has_seq(60, {w::window_document, w::unset_1689},
                         v.seq(100, {w::document_body, w::unset_258, w::unset_204, w::catch_, w::gdsg}));
    }},
    // A loader that throws on document.body, then builds an array and decodes it in a loop.
    {30298, kind::script_injected, [](const RuleView& v) {
        if (!v.has_all({w::xz_e, w::fromcharcode})) return false;
        const Pos probe = v.seq(60, {w::document_body, w::catch_, w::gdsg});
        return v.has(w::new_array, probe) && v.has_seq(70, {w::brace_j_i_semi, w::s_s_plus}, probe);
    }},
    // A loader that checks the text of built-in functions to tell a browser from an emulator.
    {30299, kind::script_injected, [](const RuleView& v) {
        const Pos probe = v.seq(100, {w::try_, w::catch_, w::unset_1205});
        return v.has(w::math, probe) && v.has_seq(50, {w::alert, w::indexof, w::eval}, probe) &&
               v.has_seq(100, {w::window_document, w::string, w::fromcharcode}, probe) &&
               v.has_seq(50, {w::try_, w::unset_1496, w::catch_}, probe);
    }},
    // A loader that throws on document.body before a comma list that it splits.
    {30300, kind::script_injected, [](const RuleView& v) {
        if (v.length <= 500 || v.length == 1000) return false;
        const Pos probe = v.seq(60, {w::document_body, w::catch_, w::gdsgd});
        const Pos run = v.first(w::xz_e, probe);
        return v.has(w::split, probe, run) &&
               v.has_seq(100, {w::brace_j_i_semi, w::w_j_unbracket, w::window_document}, probe) &&
               v.bytes(',') > (v.length < 1000 ? 100 : (run - probe) / 4);
    }},
    // A loader that throws on document.body, with a catch variable of its own, before a long comma list.
    {30301, kind::script_injected, [](const RuleView& v) {
        return v.length >= 1501 && v.bytes(',') >= 401 && v.has_all({w::xz_e, w::fromcharcode}) &&
               v.has_seq(100, {w::brace_j_i_semi, w::w_j_unbracket, w::window_document},
                         v.seq(60, {w::document_body, w::catch_, w::dsgdsg}));
    }},
    // A list separated by exclamation marks and run through an alias of eval.
    {30304, kind::script_injected, [](const RuleView& v) {
        if (v.length < 1001 || v.bytes('!') < 401) return false;
        const Pos run = v.first(w::z_s_close);
        const Pos probe = v.seq(100, {w::eval, w::catch_, w::document_body, w::unset_1448});
        return probe < run && v.has_all({w::dot_length, w::string_fromcharcode, w::dot_split}, probe, run);
    }},
    // A short form of the body-probe loader.
    {30305, kind::script_injected, [](const RuleView& v) {
        if (v.length <= 300) return false;
        const Pos probe = v.seq(60, {w::document_body, w::catch_, w::gdsg});
        const Pos run = v.first(w::xz_e, probe);
        return run - probe < 2000 && v.has(w::fromcharcode, 0, run) &&
               v.has_seq(70, {w::brace_j_i_semi, w::s_s_plus}, probe);
    }},
    // A function that creates a one-pixel iframe and attaches it to an element.
    {30306, kind::script_injected, [](const RuleView& v) {
        const Pos source = v.seq(
            1000, {w::function, w::document_createelement, w::iframe, w::dot_src, w::http_colon_slash_slash});
        const Pos attach = v.seq(100, {w::document_getelementbyid, w::appendchild}, source);
        return v.count(w::n1px, source, attach) >= 2 &&
               v.has_seq(1000, {w::position, w::absolute, w::n1px}, source);
    }},
    // Base64 handed to eval, injected many times over into the same file.
    {30307, kind::script_injected, [](const RuleView& v) {
        if (v.length < 7001 || !v.has(w::unset_807)) return false;
        const Pos decode = v.seq(50, {w::eval_paren, w::base64, w::decode});
        return decode < v.length - 1000 && repeats_in_blocks(v, *decode);
    }},
    // A placeholder that is written and then filled with an absolutely placed iframe.
    {30308, kind::script_injected, [](const RuleView& v) {
        if (v.length >= 1000 || v.count(w::unset_52) < 2 || v.count(w::unset_610) < 3) return false;
        const Pos write = v.seq(50, {w::unset_610, w::document_write});
        return v.has(w::tag_iframe, write, v.seq(50, {w::dot_value, w::unset_52, w::innerhtml})) &&
               v.has_seq(50, {w::style, w::position, w::absolute}, write);
    }},
    // A written style that hides the iframe written with it, early in the file.
    {30309, kind::script_injected, [](const RuleView& v) {
        const Pos style = v.seq(50, {w::document_write, w::style});
        const Pos end = v.seq(50, {w::unset_1589, w::iframe}, style);
        return end - style < 500 && end < v.size / 4 &&
               v.has_all({w::tag_iframe, w::http_colon_slash_slash}, style, end);
    }},
    // A use-after-free through contentEditable, with an animation element as the spray.
    {30311, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 1501, 39999) || !v.has(w::collectgarbage)) return false;
        const Pos spray = v.seq(100, {w::unescape, w::for_, w::animvalues, w::unescape});
        const Pos free =
            v.seq(100, {w::appendchild, w::dot_createelement, w::innerhtml, w::collectgarbage}, spray);
        return v.count(w::unescape, spray, free) >= 4 && v.count(w::dot_createelement, spray, free) >= 6 &&
               v.count(w::appendchild, spray, free) >= 6 &&
               v.has_seq(100, {w::offsetparent, w::null, w::innerhtml},
                         v.seq(100, {w::document_body, w::contenteditable, w::true_}, spray)) &&
               v.has_seq(100, {w::collectgarbage, w::dot_value, w::myanim, w::value}, free);
    }},
    // The trigger of that exploit alone.
    {30312, kind::script_injected, [](const RuleView& v) {
        if (v.length >= 1000 || !v.has(w::collectgarbage)) return false;
        const Pos free = v.seq(100, {w::appendchild, w::dot_createelement, w::innerhtml, w::collectgarbage});
        return v.count(w::dot_createelement, 0, free) >= 3 && v.count(w::appendchild, 0, free) >= 3 &&
               v.has_seq(100, {w::offsetparent, w::null, w::innerhtml},
                         v.seq(100, {w::document_body, w::contenteditable, w::true_}));
    }},
    // A cookie-gated iframe placed off the screen, at the top of a file.
    {30315, kind::script_injected, [](const RuleView& v) {
        if (v.size <= 1500) return false;
        const Pos open = v.seq(100, {w::cookie, w::undefined, w::document_write, w::tag_iframe});
        const Pos close = v.seq(50, {w::gt_tag_slash_iframe, w::tag_slash_iframe}, open);
        if (!(close < 1500 && close > open) || v.count(w::colon_dash_1, open, close) != 2) return false;
        const i32 length = *(close - open);
        const Pos left = v.seq(length, {w::left, w::colon_dash_1}, open);
        return left && v.has_seq(length, {w::tag_iframe, w::position, w::absolute}, open) &&
               v.has_seq(*(close - left),
                         {w::src_eq, w::http_colon_slash_slash, w::dot_php_query, w::gt_tag_slash_iframe},
                         left);
    }},
    // A probe of createElement before a list of quoted numbers.
    {30318, kind::script_injected, [](const RuleView& v) {
        if (v.length < 501 || !v.has(w::gdsg)) return false;
        const Pos probe = v.seq(100, {w::document, w::createelement, w::gdsg});
        const Pos decode = v.seq(80, {w::fromcharcode, w::parseint, w::unset_1314}, probe);
        const i32 separators = v.bytes(",\"");
        return separators >= 401 && v.has_all({w::unset_1089, w::unset_1314}, probe, decode) &&
               list_between(probe, decode, separators, 3);
    }},
    // A loader that throws on document.body, then a comma list, then a test for a real document.
    {30319, kind::script_injected, [](const RuleView& v) {
        if (v.length < 501 || !v.has_all({w::gdsg, w::fromcharcode})) return false;
        const Pos probe = v.seq(100, {w::document_body, w::catch_, w::gdsg, w::unset_204});
        const Pos test = v.seq(60, {w::window_document, w::unset_910}, probe);
        return v.count(w::unset_204, 0, test) >= 2 && v.bytes(',') > 100 &&
               list_between(probe, test, v.bytes(','), 6);
    }},
    // A list separated by exclamation marks, with the probe after it.
    {30320, kind::script_injected, [](const RuleView& v) {
        if (v.length < 501 || !v.has(w::gdsg)) return false;
        const Pos start = v.seq(100, {w::fromcharcode, w::unset_910});
        const Pos probe = v.seq(100, {w::replace, w::gdsg, w::catch_, w::unset_539}, start);
        return v.bytes('!') >= 301 && list_between(start, probe, v.bytes('!'), 4);
    }},
    // Two forms of a comma list between a document probe and the decoding loop.
    {30321, kind::script_injected, [](const RuleView& v) {
        if (v.length <= 500 || !v.has(w::d21vd12v)) return false;
        const Pos probe = v.seq(150, {w::eq_window, w::dot_fromcharcode, w::document, w::d21vd12v});
        return list_between(probe, v.seq(100, {w::brace_j_i_semi, w::w_j_unbracket}, probe), v.bytes(','), 4);
    }},
    {30322, kind::script_injected, [](const RuleView& v) {
        if (v.length <= 500 || !v.has(w::d21vd12v)) return false;
        const Pos probe = v.seq(150, {w::split, w::dot_fromcharcode, w::document, w::d21vd12v});
        return list_between(probe, v.seq(100, {w::s_eq_bracket_unbracket_semi, w::w_j_unbracket}, probe),
                            v.bytes(','), 4);
    }},
    // A list separated by underscores or exclamation marks and run through an alias of eval.
    {30323, kind::script_injected, [](const RuleView& v) {
        if (v.length <= 1500 || !v.has(w::z_s_close)) return false;
        const Pos probe = v.seq(100, {w::eval, w::document, w::asfas});
        return list_between(probe, v.seq(150, {w::split, w::fromcharcode, w::z_s_close}, probe),
                            v.bytes("_!"), 4);
    }},
    // A comma list after a catch block that takes hold of eval.
    {30324, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 1501, 3999) || !v.has(w::unset_442)) return false;
        const Pos probe = v.seq(50, {w::catch_, w::unset_442, w::eval});
        return list_between(
            probe, v.seq(150, {w::string, w::dot_fromcharcode, w::w_j_unbracket, w::unset_1071}, probe),
            v.bytes(','), 4);
    }},
    // Two forms of a split list that is decoded in one fromCharCode.apply.
    {30327, kind::script_injected, [](const RuleView& v) { return applies_split_list(v, w::unset_397); }},
    {30329, kind::script_injected, [](const RuleView& v) { return applies_split_list(v, w::unset_969); }},
    // A landing page's long list of zero-padded numbers, with or without its concatenating decoder.
    {[](const RuleView& v) -> Detection {
        if (v.length <= 10000 || !(v.first(w::unset_580) > v.seq(60, {w::document_body, w::unset_777,
                                                                      w::catch_, w::eval, w::new_array}))) {
            return {};
        }
        if (v.bytes(',') <= v.length / 6 || v.bytes("0,") <= v.length / 3) return {};
        const bool decodes = v.has_seq(100, {w::function, w::concat, w::fromcharcode, w::length});
        return {decodes ? 30335u : 30336u, kind::script_redirector};
    }},
    // VBScript that writes an executable and a script from a long run of digits, and opens the script.
    {30340, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 20000 || v.digits < 20001) return false;
        const Pos start = v.first(w::on_error_resume_next);
        const Pos shell = v.first(w::wshshell, start);
        const Pos folder = v.seq(50, {w::createobject, w::wscript_shell, w::getspecialfolder}, shell);
        const Pos program = v.seq(40, {w::createtextfile, w::unset_1003, w::dot_exe, w::dot_write}, folder);
        const Pos script = v.seq(40, {w::createtextfile, w::unset_1003, w::dot_vbs, w::dot_write}, program);
        return shell > start + 20000 && v.has_seq(30, {w::open, w::unset_1003, w::dot_vbs}, script);
    }},
    // A page of one fixed size that writes a link to a known PHP gate.
    {30342, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.size, 5001, 5999)) return false;
        const Pos marker = v.first_of({w::unset_923, w::unset_216});
        const Pos gate = v.seq(15, {w::unset_1715, w::dot_php, w::unset_1068}, marker);
        return gate < marker + 30 && v.count(w::unset_1388, marker) >= 4 &&
               v.has_seq(70, {w::document_write, w::unset_1388, w::href}, gate);
    }},
    // A spam page: a short notice, and an array of escaped strings that redirects. 30344 when the notice names
    // javascript, 30345 when it asks for a click.
    // The chain that the second notice rules out needs words without a text, so that check is empty today.
    {redirect_with_notice},
    // An iframe created and moved many ems off the screen, at once or on load.
    {[](const RuleView& v) -> Detection {
        if (v.count(w::ifrm) < 6 || !v.has(w::frmadd)) return {};
        const Pos create = v.seq(40, {w::ifrm, w::createelement, w::iframe});
        const Pos attach = v.seq(30, {w::body, w::appendchild, w::ifrm}, create);
        const Pos placed = v.seq(30, {w::ifrm, w::position, w::absolute}, create);
        const Pos left = v.first(w::left, placed);
        if (!(between(attach - create, 1, 999) && placed < attach && v.length > left + 14)) return {};
        if (!v.find_bytes(left + 4, 10, "'-") || !v.find_bytes(left + 4, 10, "em")) return {};
        const bool on_load = v.seq(30, {w::window, w::onload, w::frmadd}, left) < attach + 100;
        return {on_load ? 30346u : 30347u, kind::script_redirector};
    }},
    // An absolutely placed iframe that is attached only for one browser.
    {30349, kind::script_redirector, [](const RuleView& v) {
        if (!v.has_all({w::msie, w::unset_366})) return false;
        const Pos create = v.seq(40, {w::document_createelement, w::iframe});
        const Pos attach = v.seq(40, {w::dot_value, w::unset_366, w::appendchild}, create);
        const Pos browser = v.seq(35, {w::navigator, w::useragent, w::indexof, w::msie},
                                  v.seq(25, {w::style, w::position, w::absolute}, create));
        return attach > create + 300 && attach > browser;
    }},
    // A loader whose key is an octal fraction that only a real engine evaluates.
    {30350, kind::script_redirector, [](const RuleView& v) {
        if (!v.has_all({w::try_brace, w::catch_qw_close})) return false;
        const Pos probe = v.seq(100, {w::document_createelement, w::appendchild, w::try_brace});
        return probe >= 51 && v.find_bytes(probe - 15, 15, "-012/5") &&
               v.has_all({w::prototype, w::window, w::eval, w::fromcharcode}, probe,
                         octal_loader_end(v, probe));
    }},
    // A loader that throws from removeChild before its list of fractions.
    {30351, kind::script_redirector, is_remove_child_loader},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_KIT_LOADER_RULES = RULES;

}  // namespace zq
