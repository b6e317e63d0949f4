// Exploits and landing pages under a layer of packing, and pages that hijack clicks.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// How often the eight bytes that name the function declared at `function` recur in the next `length` bytes.
i32 count_name_repeats(const RuleView& v, i32 function, i32 length) {
    const TextSpan name = v.window(function + 9, 8);
    i32 repeats = 0;
    for (i32 i = 0; i < length; ++i) {
        if (v.window(function + 17 + i, 8) != name) continue;
        ++repeats;
        i += 8;
    }
    return repeats;
}

bool hides_exploit_in_textarea(const RuleView& v) {
    const Node area = v.page.first(TAG_TEXTAREA);
    const Pos start = area.child().offset();
    if (area.next_same() || !(start > 0 && v.content.len - start > 4096)) return false;
    const TextSpan opening = v.page.text(start, 2048);
    const TextSpan shellcode = v.narrow(opening, {w::unset_681, w::unescape});
    const TextSpan spray = v.narrow(shellcode, {w::percent_u0c0c});
    const TextSpan document = v.narrow(spray, {w::document});
    const TextSpan end =
        v.narrow(document, {w::write, w::tag_table, w::position, w::absolute, w::clip_colon});
    return opening.len == 2048 && shellcode.len >= 1749 && spray.len > 1024 &&
           between(spray.len - document.len, 1001, 1799) && document.len < 500 && !end.empty() &&
           document.len - end.len < 100;
}

// A script of more than 100 bytes that begins with these words.
bool has_long_script(const RuleView& v, WordList opening, Pos from) {
    const Pos start = v.seq(40, opening, from);
    return v.first(w::tag_slash_script_gt, start) - start > 100;
}

// A list that fills half the text between two splits, then its decoder.
bool decodes_list_between_splits(const RuleView& v, Pos start) {
    const Pos end = v.first(w::split, start + 10);
    return end - start > v.length / 2 && v.has_all({w::string, w::eval, w::parseint}, end) &&
           v.digits > v.length / 2;
}

// Where the set-up of a loader that takes its key from the date ends.
Pos date_keyed_setup(const RuleView& v) {
    if (!between(v.length, 8193, 153599) || v.digits <= v.length / 4 || !(v.first(w::date) < 50)) return {};
    const Pos key = v.seq(40, {w::unset_1243, w::unset_1577, w::replace, w::unset_866},
                          v.seq(30, {w::unset_866, w::unset_1816}));
    const Pos end = v.seq(35, {w::split, w::unset_866, w::join}, v.first(w::content, key));
    return key < 200 && end < 400 ? end : Pos();
}

// The long text of one of the first divs, from the first hidden one on.
TextSpan hidden_div_data(const RuleView& v) {
    bool hidden = false;
    for (const Node div : v.page.all(TAG_DIV, 4)) {
        if (!div.is_start()) continue;
        hidden = hidden || v.holds_any(div.attr(ATTR_STYLE), {w::none, w::hidden});
        if (hidden && div.child_text().len > 10240) return div.child_text();
    }
    return {};
}

bool is_transparent_container(const RuleView& v, Node div) {
    if (!div.is(TAG_DIV) || !v.holds(div.attr(ATTR_ID), w::icontainer)) return false;
    const TextSpan style = div.attr(ATTR_STYLE);
    return between(v.find_word(v.narrow(style, {w::position}), w::absolute), 1, 14) &&
           v.holds(style, w::opacity);
}

bool is_enabling_param(const RuleView& v, Node param, WordId name) {
    return param.is(TAG_PARAM) && v.holds(param.attr(ATTR_NAME), name) && param.attr(ATTR_VALUE) == "1";
}

// clang-format off
constexpr Rule RULES[] = {
    // VBScript spelled in chr() calls that writes the registry twice and then the page.
    {50093, kind::script_packed, [](const RuleView& v) {
        return v.length >= 4001 && v.size >= 84001 && v.count(w::chr) > 150 &&
               v.has_seq(400, {w::regwrite, w::regwrite, w::document_write, w::unset_360});
    }},
    // A comma list behind nested probes of the body and the window.
    {50094, kind::script_packed, [](const RuleView& v) {
        return v.bytes(',') > 1200 && v.has_seq(200, {w::dot_body, w::catch_, w::eq_window, w::try_, w::span,
                                                      w::window_bracket, w::unset_510, w::eq_window});
    }},
    // A written iframe with a known address and a negative left offset.
    {30356, kind::script_redirector, [](const RuleView& v) {
        if (!v.has_all({w::iframe, w::document_write})) return false;
        const Pos address = v.seq(40, {w::unset_1471, w::unset_780});
        const Pos left = v.first(w::left, address);
        return v.length > address + 150 && v.has(w::absolute, address, address + 150) &&
               left < address + 200 && v.find_bytes(v.find_bytes(left + 4, 3, ":"), 5, "-");
    }},
    // A landing page that detects plug-ins and attaches a sized element for each.
    {50099, kind::script_injected_loader, [](const RuleView& v) {
        return v.page.script_count() >= 6 && between(v.length, 59001, 66999) &&
               v.has_seq(50, {w::try_, w::false_, w::try_, w::true_, w::return_}) &&
               v.has_seq(400, {w::var_blank, w::window_bracket, w::parseint, w::string, w::return_}) &&
               v.has_seq(200, {w::plugin, w::plugin, w::get, w::version, w::return_, w::version}) &&
               v.has_seq(150, {w::setattribute, w::width, w::dot_setattribute, w::height, w::dot_appendchild,
                               w::defer});
    }},
    // A small packed exploit that uses a heap-grooming library.
    {50100, kind::script_injected_loader, [](const RuleView& v) {
        return v.content.len <= 5000 && between(v.bytes('|'), 51, 119) &&
               v.has_all({w::function_p_a_c_k_e_comma, w::currentversion, w::heaplib, w::unset_168,
                          w::collectgarbage});
    }},
    // A list of digits, commas and the letter l behind a probe of Math.
    {20003, kind::html_malicious_page, [](const RuleView& v) {
        const i32 data = v.bytes("l,") + v.digits;
        if (v.length <= 3000 || data <= 3000 || data <= v.length / 2) return false;
        const Pos probe = v.seq(60, {w::math, w::document, w::unbrace_catch_paren, w::eval});
        return v.seq(50, {w::window, w::unset_693, w::fromcharcode}, probe) < probe + 50;
    }},
    // A hexadecimal decoder whose random names all begin alike, and which writes its result.
    {20007, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length < 1001) return false;
        const Pos parse = v.seq(100, {w::function, w::return_, w::parseint});
        const Pos write = v.first(w::document_write, parse);
        const Pos function = v.first(w::function, parse);
        return between(write - parse, 351, 499) && write < v.length - 200 &&
               v.count(w::function, parse, write) == 2 && v.count(w::return_, parse, write) == 2 &&
               v.count(w::for_, parse, write) == 1 && v.count(w::length, parse, write) == 1 &&
               count_name_repeats(v, *function, *(write - function)) >= 5;
    }},
    // The setCapture use-after-free, packed or plain.
    {20008, kind::script_downloader, [](const RuleView& v) {
        if (v.length < 1001 || v.count(w::unset_116) < 2) return false;
        if (!v.has_all({w::onlosecapture, w::audio, w::setattribute, w::unset_553, w::setcapture,
                        w::unset_1782, w::percent_u0c0c, w::appendchild})) {
            return false;
        }
        const Pos packer = v.first(w::function_p_a_c_k_e_comma);
        const Pos packed = v.first(w::split, packer) - packer;
        return (packed >= 3001 && packed > v.length - 500) ||
               v.has_seq(100, {w::for_, w::createelement, w::setattribute},
                         v.seq(50, {w::onlosecapture, w::function, w::document_write}));
    }},
    // A use-after-free that grooms the heap with elements it creates and clears.
    {20011, kind::script_downloader, [](const RuleView& v) {
        return v.length > 3000 && v.has_all({w::unset_1796, w::unset_775, w::unset_843}) &&
               v.count(w::unset_536) > 5 && v.count(w::null) > 20 && v.count(w::unescape) > 10 &&
               v.has_seq(50, {w::function, w::return_, w::unset_1796}) &&
               v.has_seq(100, {w::function, w::unset_1396, w::unset_1396}) &&
               v.has_seq(120, {w::for_, w::document, w::createelement, w::unset_775, w::appendchild}) &&
               v.has_seq(100, {w::document, w::getelementbyid, w::for_, w::unset_843});
    }},
    // An escaped decoder and its escaped call, injected into a full page.
    {20012, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 2000 || v.content.len / 2 <= v.length || v.page.element_count() <= 50) return false;
        if (v.count(w::eval) < 2 || v.count(w::unescape) < 5) return false;
        const Pos start = v.seq(80, {w::eval, w::unescape, w::function, w::split});
        const Pos end = v.first(w::return_, start);
        const Pos write = v.seq(50, {w::eval, w::unescape, w::document_write}, end);
        return between(end - start, 151, 249) && v.count(w::unescape, start, end) == 2 &&
               v.seq(100, {w::for_, w::length, w::fromcharcode, w::parseint}, start) < end &&
               write < end + 50 && between(v.first(w::unescape, write) - write, 1001, 2499);
    }},
    // The onpropertychange use-after-free with its pointer-writing routine.
    {20017, kind::exploit_heap_spray, [](const RuleView& v) {
        const Pos writer = v.first(w::dword2data);
        const Pos collect = v.first(w::collectgarbage, writer);
        return v.has_all({w::unescape_u1414, w::tostring_16_close}, writer, collect) &&
               v.has_seq(200, {w::getelementsbytagname, w::onpropertychange, w::appendchild}, collect);
    }},
    // A page whose last VBScript lines call an exploitable control.
    {20018, kind::exploit_heap_spray, [](const RuleView& v) {
        return v.page.element_count() >= 10 && v.original_length - v.first(w::unset_1692) < 1000 &&
               v.page.script_count() >= 2 && scripts_exploited_object(v);
    }},
    // An exploit shown as the text of a code element.
    {20066, kind::script_downloader, [](const RuleView& v) {
        const TextSpan code = v.page.first(TAG_CODE).child_text();
        return v.content.len > 16384 && between(code.len, 16385, 20479) &&
               between(v.narrow(code.last(100), {w::window, w::settimeout, w::onload, w::tag_slash_script_gt})
                           .len,
                       1, 19) &&
               v.holds_in_order(code.last(2048), {w::unescape, w::unset_553, w::audio, w::outertext});
    }},
    // An exploit inside a textarea that is never closed.
    {20067, kind::script_downloader, hides_exploit_in_textarea},
    // The use-after-free of a copied event's srcElement.
    {20071, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 800) return false;
        const Pos start = v.seq(40, {w::event, w::obj, w::spray});
        const Pos spray =
            v.seq(150, {w::new_array, w::for_, w::length, w::string, w::fromcharcode, w::replace}, start);
        const Pos groom = v.seq(150, {w::function, w::new_array, w::createelement}, spray);
        return between(end_of_event_reuse(v, groom) - start, 1025, 3071);
    }},
    // A large array decoded with a key taken from the page's own markup.
    {20073, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 8192) return false;
        const Pos array = v.first(
            w::new_array, v.seq(80, {w::document, w::getelementsbytagname, w::html, w::tostring, w::substr}));
        const Pos decoder = v.first(w::string, array);
        return decoder - array >= 8193 && v.has(w::eval, v.first(w::length, decoder));
    }},
    // A list of numbers that fills half the script, behind a document probe.
    {20076, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 5001, 102399) &&
               decodes_list_between_splits(v, v.seq(100, {w::window, w::document, w::split}));
    }},
    // More than 100 KB of data between a document probe and its decoder.
    {20078, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 102401, 131071)) return false;
        const Pos probe = v.seq(40, {w::document, w::unset_1780, w::substr});
        const Pos decoder = v.first(w::string, probe);
        return decoder - probe >= 102401 && v.has(w::eval, v.first(w::window, v.first(w::length, decoder)));
    }},
    // More than 64 KB of digits between two replacements.
    {20080, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 65537, 102399)) return false;
        const Pos data = v.seq(40, {w::replace, w::function}, v.seq(50, {w::try_, w::catch_, w::tostring}));
        const Pos decoder = v.first(w::replace, data);
        return decoder - data > 65536 &&
               v.has_seq(80, {w::for_, w::length, w::substr, w::function}, decoder) &&
               stats_count_digits(v.window(data, 4096)) > 2048;
    }},
    // Eval taken from the window first, digits next, and the loop in the last line.
    {20084, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 102399) || v.digits <= v.length / 4 || v.digits <= 2 * v.letters) {
            return false;
        }
        const Pos start = v.seq(60, {w::function, w::push, w::substr});
        const Pos alias = v.seq(40, {w::window, w::eval}, start);
        const Pos loop = v.seq(60, {w::for_, w::length, w::string}, alias);
        return alias - start < 100 && loop - start > 4096 && loop > v.length - 100 &&
               v.digits > (loop - start) / 4;
    }},
    // The help-centre exploit: a path padded with broken escapes, then a script.
    {20086, kind::script_downloader, [](const RuleView& v) {
        const Pos topic = v.seq(40, {w::hcp_colon_slash_slash, w::sysinfo, w::dot_htm}, v.first(w::service));
        const Pos target = v.first(w::dot_htm, topic + 4);
        if (!(target - topic > 100)) return false;
        const i32 padding = count_bytes(v.slice(topic, target), "%f");
        return padding > 100 && padding > (target - topic) / 4 &&
               (has_long_script(v, {w::script, w::eval, w::unescape}, target) ||
                has_long_script(v, {w::script, w::run, w::cmd}, target));
    }},
    // The help-centre exploit with its command as character codes, in a script that is mostly digits.
    {20087, kind::script_downloader, [](const RuleView& v) {
        if (v.digits <= v.length / 2 || !(v.seq(40, {w::eval, w::run, w::string, w::fromcharcode}) < 50)) {
            return false;
        }
        const TextSpan script =
            v.narrow(v.content, {w::hcp_colon_slash_slash, w::service, w::hcp_colon_slash_slash, w::sysinfo,
                                 w::dot_htm, w::eval});
        return !script.empty() && between(v.content.len - script.len, 201, 499);
    }},
    // A list of numbers that fills half a script of 4 to 10 KB, behind a split that pops its key.
    {20089, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 4097, 10239) &&
               decodes_list_between_splits(v, v.seq(40, {w::throttle, w::split, w::pop}, v.first(w::window)));
    }},
    // A reversed key, a list of digits, and the loop in the last line.
    {20090, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 10239)) return false;
        const Pos key = v.seq(35, {w::split, w::reverse, w::pop});
        const Pos run = v.first(w::eval, key);
        return run - key > v.length / 2 && v.digits > (run - key) / 2 &&
               v.seq(40, {w::for_, w::length, w::string}, run) + 100 > v.length;
    }},
    // Two copies of one decoder in a page with a hidden link to a PHP script.
    {20091, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8193, 16383) || !between(v.size, 8193, 13999)) return false;
        if (!between(v.content.len - v.length, 101, 199) || !between(v.page.element_count(), 8, 12)) {
            return false;
        }
        const Node link = v.page.first(TAG_A);
        return (v.count(w::new_string) == 2 || v.count(w::new_string) == 4) &&
               (v.count(w::string) == 4 || v.count(w::string) == 6) && v.count(w::parseint) == 2 &&
               v.count(w::length) == 2 && v.count(w::for_) == 4 && v.count(w::join) == 4 &&
               v.count(w::window) == 2 && v.count(w::function) == 2 && v.count(w::return_) == 2 &&
               v.count(w::null) == 2 && v.has_seq(60, {w::for_, w::substr, w::join}) &&
               v.has_seq(80, {w::new_string, w::substr, w::substr}) &&
               link.url(ATTR_HREF).extension() == EXT_PHP && link.attr(ATTR_STYLE).len >= 12 &&
               v.holds(link.attr(ATTR_STYLE), w::display_none);
    }},
    // Nine kilobytes of list, then a decoder that ends by running a program.
    {20092, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8193, 10239)) return false;
        const Pos probe = v.seq(20, {w::window, w::document});
        const Pos split = v.first(w::split, probe);
        const Pos list = split - probe;
        const Pos loop =
            v.seq(70, {w::while_, w::fromcharcode}, v.seq(25, {w::string, w::window, w::eval}, split));
        return list > v.length - 1024 && list >= 8193 && v.digits > list / 5 &&
               v.has(w::parseint, loop - 100, loop + 100) &&
               v.seq(40, {w::run, w::exe, w::function, w::run}, loop) < 10240;
    }},
    // A probe in the first line, more than 64 KB of digits, one loop and one eval.
    {20093, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 81921, 102399) || v.count(w::eval) != 1 || v.digits <= v.length / 2) {
            return false;
        }
        const Pos probe = v.seq(70, {w::function, w::document, w::unset_1574, w::split})
                              .or_else(v.seq(40, {w::window, w::document, w::removechild}));
        const Pos loop = v.first(w::for_, probe);
        return probe < 100 && loop - probe > 65536 && loop - probe > v.length / 2 &&
               v.seq(50, {w::length, w::string, w::fromcharcode}, loop) - loop < 100;
    }},
    // A date-keyed loader that uses its data again in the last line.
    {20094, kind::script_downloader, [](const RuleView& v) {
        const Pos setup = date_keyed_setup(v);
        return setup && v.first(w::content, v.length - 100) - setup > v.length - 1024 &&
               v.counts(w::content, 2, 4);
    }},
    // A date-keyed loader with nothing but arithmetic after its set-up.
    {20094, kind::script_downloader, [](const RuleView& v) {
        return date_keyed_setup(v) && v.bytes("f.*,") + v.digits >= v.length - 1024;
    }},
    // A short script that reads a long hexadecimal list out of a hidden div.
    {20096, kind::script_downloader, [](const RuleView& v) {
        if (v.size <= 10240 || v.length >= 2048 || v.page.element_count() >= 15 ||
            v.page.script_count() != 1) {
            return false;
        }
        if (!v.has_seq(70, {w::document, w::getelementsbytagname, w::innerhtml}) &&
            !v.has_seq(70, {w::document, w::getelementbyid, w::innerhtml})) {
            return false;
        }
        const TextSpan data = hidden_div_data(v).first(4096);
        const i32 list_bytes = count_class(data, CC_HEXDIGIT) + count_byte(data, ',');
        return list_bytes >= 2048 && list_bytes > 2 * (data.len - list_bytes);
    }},
    // A table-driven decoder with four unescapes that writes its result.
    {60024, kind::html_dropper, [](const RuleView& v) {
        const Pos start = v.first(w::function_blank);
        const Pos end = v.first(w::string_fromcharcode);
        if (!between(end - start, 531, 609) || v.digits < 351) return false;
        const Pos loop = v.seq_of(*(end - start),
                                  {{w::unset_1394, w::unset_296, w::for_, w::charat, w::unescape},
                                   {w::unset_1394, w::unset_896, w::for_, w::charat, w::unescape}},
                                  start);
        return v.count(w::unescape, loop, end) == 4 && v.has(w::document_write, loop);
    }},
    // A known array-driven decoder that writes its result.
    {60025, kind::html_dropper, [](const RuleView& v) {
        return v.has_seq(700, {w::new_array, w::unset_1212, w::charat, w::string_fromcharcode, w::parseint,
                               w::document_write});
    }},
    // A transparent iframe that follows the mouse to steal its clicks.
    {20102, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024) return false;
        const Pos start = v.first(w::icontainer);
        const Pos end = v.first(w::onmousemove, start);
        return between(end - start, 301, 1023) && v.count(w::icontainer, start, end) > 5 &&
               v.count(w::function, start, end) == 1 && v.count(w::style, start, end) == 4 &&
               v.seq(50, {w::function, w::mousefollower, w::window, w::event},
                     v.seq(40, {w::document, w::getelementbyid, w::icontainer}, start)) < end &&
               v.page.all(TAG_IFRAME).any([&v](Node frame) {
                   return frame.is_start() && frame.has(ATTR_SRC) &&
                          (is_transparent_container(v, frame.prev()) ||
                           is_transparent_container(v, frame.prev().prev()));
               });
    }},
    // An escaped decoder followed by the escaped write that calls it.
    {20104, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 400 || v.count(w::eval) < 2 || v.count(w::unescape) < 3) return false;
        const Pos decoder = v.seq(35, {w::eval, w::unescape, w::function, w::unset_1774});
        const Pos call = v.seq(45, {w::eval, w::unescape, w::document, w::write, w::unset_1774});
        return between(call - decoder, 201, 299) && v.count(w::eval, decoder, call) == 1 &&
               v.count(w::document_dot, decoder, call) == 1 && v.count(w::write, decoder, call) == 1 &&
               v.count(w::split, decoder, call) == 1 && v.count(w::parseint, decoder, call) == 1 &&
               between(v.first(w::unescape, call) - call, 101, 149);
    }},
    // A transparent remote iframe moved on mousemove.
    {20105, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has_all({w::theiframe, w::mousemove})) return false;
        const Pos open = v.seq(80, {w::theiframe, w::iframe, w::iframe});
        const Pos close = v.first(w::iframe, open + 5);
        return between(close - open, 301, 499) &&
               v.seq(300, {w::http_colon, w::position, w::absolute, w::opacity}, open) < close;
    }},
    // Cross-site scripting through a one-pixel DHTML edit control.
    {60026, kind::html_dropper, [](const RuleView& v) {
        const Node object = v.page.first(TAG_OBJECT);
        return object.is_start() && v.page.script_count() >= 1 &&
               v.has_seq(100,
                         {w::function, w::dom_script_execscript, w::tostring, w::dom_script_settimeout}) &&
               v.has_seq(50, {w::function, w::open}) &&
               v.holds(object.attr(ATTR_CLASSID), w::clsid_2d360201) && object.attr(ATTR_ID) == "x" &&
               object.attr(ATTR_HEIGHT) == "1" && object.attr(ATTR_WIDTH) == "1" &&
               is_enabling_param(v, object.next(), w::activateapplets) &&
               is_enabling_param(v, object.next(2), w::activateactivexcontrols) &&
               object.next(3).is_end(TAG_OBJECT);
    }},
    // A file infector's VBScript, which drops the executable that it carries as hexadecimal text.
    {60027, kind::html_dropper, [](const RuleView& v) {
        const Pos program = v.seq(30, {w::svchost_exe, w::writedata, w::n4d5a900003000000});
        return between(v.first(w::createobject, program) - program, 112001, 112999) &&
               v.has_seq(400, {w::scripting_filesystemobject, w::getspecialfolder, w::createtextfile,
                               w::write, w::writedata, w::wscript_shell, w::run});
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_PACKED_PAGE_RULES = RULES;

}  // namespace zq
