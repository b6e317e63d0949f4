// Written iframes, and the landing pages of exploit kits that they lead to.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// An iframe written with an unescaped address; the way it is hidden tells the campaign.
Detection escaped_iframe(const RuleView& v) {
    if (!v.has_all({w::dot_cgi_query, w::tag_iframe})) return {};
    const Pos address = v.seq(70, {w::document_write, w::tag_iframe, w::dot_cgi_query});
    const Pos close = v.first(w::tag_slash_iframe, address);
    if (!(close < address + 150 && address > 30)) return {};
    const Pos open = address - 30;
    if (v.has_all({w::slash_tds_in_cgi, w::display_none}, open, close))
        return {30359, kind::script_redirector};
    if (v.has_all({w::slash_go_php_query, w::display, w::none, w::visibility, w::hidden}, open, close))
        return {30360, kind::script_redirector};
    if (v.has_all({w::slash_count_php, w::display_none}, open, close))
        return {30361, kind::script_redirector};
    const Pos width = v.first(w::width, open);
    const Pos height = v.first(w::height, width);
    if (height < close && v.find_bytes(width + 5, 5, "\"0\"") && v.find_bytes(height + 5, 5, "\"0\""))
        return {30365, kind::script_redirector};
    if (v.has_all({w::visibility, w::hidden, w::position, w::absolute}, open, close) &&
        v.find_bytes(open + 5, 50, "aa29b51") && v.find_bytes(v.first(w::left, open) + 4, 5, "-1")) {
        return {30382, kind::script_redirector};
    }
    return {};
}

// A large page whose first object makes the browser install the Java plug-in.
bool is_java_landing_page(const RuleView& v) {
    if (!between(v.size, 60001, 199999) ||
        !v.has_any({w::getelementsbytagname, w::getelementbyid, w::fromcharcode}))
        return false;
    const Node object = v.page.first(TAG_OBJECT);
    if (!v.holds(object.attr(ATTR_CLASSID), w::clsid_8ad9c840)) return false;
    const Url installer = object.url(ATTR_CODEBASE);
    return !installer.file().empty() && between(installer.value().len, 71, 99) &&
           v.holds(installer.value(), w::jinstall);
}

// A start tag with an id whose attributes hold more than `length` bytes.
bool is_data_tag(Node element, i32 length) {
    return element.is_start() && element.has(ATTR_ID) && element.length() > length;
}

bool has_data_span(const RuleView& v, i32 among_first, i32 length) {
    return v.page.all(TAG_SPAN, among_first).any([length](Node span) { return is_data_tag(span, length); });
}

// Where the markup of a landing page with a short script keeps its data.
Detection java_landing_page_data(const RuleView& v) {
    if (v.length >= 500 || !is_java_landing_page(v)) return {};
    const Node div = v.page.first(TAG_DIV);
    if (!div) return has_data_span(v, 6, 50000) ? Detection{30374, kind::script_redirector} : Detection{};
    if (div.has(ATTR_STYLE))
        return v.page.hides(div) && div.next_same().offset() - div.end() > 50000
                   ? Detection{30372, kind::script_redirector}
                   : Detection{};
    return v.has(w::getelementbyid) && is_data_tag(div, 50000) ? Detection{30373, kind::script_redirector}
                                                               : Detection{};
}

Detection markup_decoder(const RuleView& v) {
    if (v.size <= 60000 || !v.has(w::bawetawe)) return {};
    const Pos probe = v.seq(40, {w::document, w::body, w::bawetawe});
    if (!v.has_all({w::getelementsbytagname, w::innerhtml, w::split, w::length, w::eval}, probe)) return {};
    if (v.has_all({w::substr, w::parseint}, probe)) return {30379, kind::script_redirector};
    const bool applied = v.length < probe + 1000 && v.content.len / 16 > v.length &&
                         v.has_all({w::unset_182, w::createelement, w::apply, w::appendchild}, probe);
    return applied ? Detection{30384, kind::script_redirector} : Detection{};
}

// The next variable of a base64 decoder, which must carry this digit.
Pos numbered_variable(const RuleView& v, Pos from, u8 digit) {
    const Pos variable = v.first(w::enc, from);
    return v.at(variable + 3) == digit ? variable : Pos();
}

bool is_base64_landing_script(const RuleView& v) {
    if (!between(v.length, 40001, 49999) || !v.has_all({w::eval, w::while_})) return false;
    if ((v.count(w::charat) < 4 && v.count(w::substr) < 4) || v.count(w::fromcharcode) < 3 ||
        v.count(w::enc) < 12)
        return false;
    Pos probe = v.seq(60, {w::document, w::body, w::unset_78, w::unset_118})
                    .or_else(v.seq(50, {w::document, w::body, w::eval}));
    if (!probe) {
        probe = v.seq(40, {w::document, w::function});
        if (!v.has(w::reverse, probe)) return false;
    }
    const Pos decoder = v.seq(180, {w::function, w::enc, w::while_, w::length}, probe);
    const Pos end = v.first(w::return_, decoder);
    Pos step = numbered_variable(v, decoder, '1');
    for (const u8 digit : {'2', '3', '4'}) step = numbered_variable(v, step + 3, digit);
    for (const u8 digit : {'3', '4'})
        step = numbered_variable(v, v.first(w::string_fromcharcode, step), digit);
    return end - decoder > 400 && step < end;
}

// One of the next two catch blocks names a separator, which then fills the list behind it.
bool catch_names_separator(const RuleView& v, Pos handler) {
    for (i32 attempt = 0; attempt < 2; ++attempt) {
        handler = v.first(w::catch_, handler + 1);
        const Pos marker = v.find_bytes(handler + 6, 10, "a2=\"");
        if (!(handler + 20 < v.length) || v.at(marker + 5) != '"') continue;
        const Pos list = v.first(w::unset_142, handler) - handler;
        return list > 1000 && v.bytes(v.at(marker + 4)) > list / 4;
    }
    return false;
}

// The two handlers through which the execCommand exploit frees and reuses its selection.
bool body_has_exploit_handlers(const RuleView& v) {
    const Node body = v.page.first(TAG_BODY);
    return body.has(ATTR_ONSELECT) && body.has(ATTR_ONLOAD);
}

// The end tag of the empty div with which the body of such a page begins.
Node end_of_editable_div(const RuleView& v) {
    if (!body_has_exploit_handlers(v) || !between(v.page.element_count(), 5, 19) || v.length < 201) return {};
    const Node div = v.page.first(TAG_BODY).next();
    return div.is_start(TAG_DIV) && div.next().is_end(TAG_DIV) ? div.next() : Node();
}

bool contains_in_order(TextSpan hay, std::initializer_list<TextSpan> needles) {
    for (const TextSpan needle : needles) {
        const Pos hit = find(hay, needle);
        if (!hit) return false;
        hay = hay.from(*hit);
    }
    return true;
}

bool is_vml_exploit_page(const RuleView& v) {
    if (v.size >= 3000 || v.page.element_count() >= 100 || !v.page.has(TAG_SCRIPT)) return false;
    const TextSpan html = v.page.first(TAG_HTML).text();
    if (html.len < 37 || !contains_in_order(html, {"xmlns:v", "urn:schemas-microsoft-com:vml"})) return false;

    const Node style = v.page.first(TAG_STYLE);
    if (!style.is_start() || !style.next_same().is_end() || style.child_text().len >= 100 ||
        !v.holds_in_order(style.child_text(),
                          {w::v_backslash_colon_star, w::behavior, w::hash_default_vml})) {
        return false;
    }

    const Node body = v.page.first(TAG_BODY);
    const Node body_end = body.next_same();
    const Node second_body = body_end.next_same();
    const Pos length = body_end.offset() - body.end();
    if (v.page.count(TAG_BODY) != 4 || !body.is_start() || !body_end.is_end() || !second_body.is_start() ||
        !second_body.next_same().is_end() || !(length < 100) ||
        !contains_in_order(v.page.text(body.end(), length), {"v:", "style", "width:"})) {
        return false;
    }

    const Url movie = v.page.first(TAG_EMBED).url(ATTR_SRC);
    return movie.scheme() == SCHEME_NONE && between(movie.value().len, 5, 14) &&
           v.holds(movie.value(), w::dot_swf);
}

// clang-format off
constexpr Rule RULES[] = {
    // A loader that throws from removeChild before its list of fractions.
    {30351, kind::script_redirector, is_remove_child_loader},
    // A written iframe with a known address, moved off the screen by a negative offset.
    {30357, kind::script_redirector, [](const RuleView& v) {
        if (!v.has_any({w::slash_in_cgi_query, w::slash_counter_php, w::slash_stats_php})) return false;
        const Pos address = v.seq_of(150, {{w::document_write, w::iframe, w::slash_in_cgi_query},
                                           {w::document_write, w::iframe, w::slash_counter_php},
                                           {w::document_write, w::iframe, w::slash_stats_php}});
        const Pos close = v.first(w::tag_slash_iframe, address);
        const Pos open = v.chain(30, {w::document_write, w::iframe}, address - 150);
        const Pos left = v.first(w::left, open);
        return close < address + 200 && v.has_any({w::absolute, w::position_fixed}, open, close) &&
               left + 20 < v.length && v.find_bytes(v.find_bytes(left + 4, 5, ":-") + 2, 10, "px");
    }},
    // A hidden iframe written with the address of a CGI gate: 30359, 30360 or 30361 by the gate, 30365 for a
    // frame of no size, 30382 for one placed out of sight.
    {escaped_iframe},
    // Markup encoded as joined hexadecimal pieces with a known opening.
    {30362, kind::script_redirector, [](const RuleView& v) {
        if (!v.has_all({w::dot_write, w::document, w::substr})) return false;
        const Pos data = v.first(w::unset_1324, v.seq(90, {w::function, w::parseint}));
        const Pos length = v.first(w::dot_write, data) - data;
        return between(length, 1001, 1999) && v.bytes("+'") + v.digits > length - 300 &&
               v.find_bytes(v.find_bytes(data + 10, 30, "969612") + 6, 30, "b646f6");
    }},
    // An iframe of width 100 with a known address in the last line of a script.
    {30364, kind::script_redirector, [](const RuleView& v) {
        return between(v.length, 101, 9999) &&
               v.find_bytes(v.seq(100, {w::tag_iframe, w::dot_ru_count, w::width}, v.length - 100) + 5, 5,
                            "=100");
    }},
    // A one-pixel iframe posing as a social widget.
    {30367, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 3000 || !v.has_all({w::unset_1562, w::unset_392})) return false;
        const Pos open = v.seq(100, {w::unset_1562, w::unset_392, w::document_write, w::tag_iframe});
        const Pos close = v.first(w::tag_slash_iframe, open);
        const Pos width = v.first(w::width, open);
        const Pos height = v.first(w::height, open);
        return close < open + 300 && v.has_all({w::name, w::twitter}, open, close) && width + 20 < v.length &&
               height + 15 < v.length && v.find_bytes(width + 5, 10, "1px") &&
               v.find_bytes(height + 5, 10, "1px");
    }},
    // A loader of a PHP script, padded with dozens of useless variables.
    {30369, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 1000 || v.count(w::var_blank) <= 40) return false;
        const Pos start = v.seq(50, {w::regexp, w::var_blank, w::unescape});
        const Pos end = v.first(w::defer, start);
        return between(end - start, 1001, 1999) && v.has(w::dot_php, start, start + 100) &&
               v.count(w::unescape, start, end) == 2 && v.count(w::var_blank, start, end) > 30 &&
               v.has_all({w::new_string, w::new_array, w::document_createelement}, start, end) &&
               v.has_seq(40,
                         {w::string, v.count(w::substr, start, end) < 4 ? w::onload : w::substr, w::function},
                         start);
    }},
    // A block of digits, then kilobytes of junk variables and salted strings.
    {30371, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 6000 || v.count(w::var_blank) <= 80 || v.count(w::function) <= 10 ||
            !v.has(w::unset_686)) {
            return false;
        }
        const Pos data = v.seq(50, {w::function, w::unset_750, w::unset_686});
        const Pos code = v.seq(50, {w::this_, w::function}, data);
        const Pos end = v.seq(100, {w::this_, w::false_, w::replace, w::return_, w::var_blank}, code);
        return code > data + 2000 && v.digits > (code - data) / 2 && end > code + 3000 &&
               v.count(w::var_blank, code, end) > 70 && v.count(w::unset_686, code, end) > 25 &&
               v.count(w::replace, code, end) > 10;
    }},
    // A Java landing page that keeps its exploit in the markup: in a hidden div (30372), in an element that it
    // reads by its id (30373), or, with no div, in a span (30374).
    {java_landing_page_data},
    // Two forms of that page with the numbers in the script itself.
    {30375, kind::script_redirector, [](const RuleView& v) {
        return v.length > 50000 && is_java_landing_page(v) && v.count(w::unset_814) >= 2 && v.has(w::eval) &&
               v.has_seq(60, {w::function, w::unset_814, w::length, w::fromcharcode}) &&
               v.digits > v.length / 2;
    }},
    {30376, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 50000 || !is_java_landing_page(v)) return false;
        const Pos apply = v.seq(30, {w::string_fromcharcode, w::apply});
        return apply > v.length / 2 && v.has_seq(30, {w::window_document, w::eval}, apply) &&
               v.digits > v.length / 2;
    }},
    // A landing script of digits with its decoder between two uses of one function name.
    {30377, kind::script_redirector, [](const RuleView& v) {
        if (v.size <= 80000 || v.length <= 80000 || v.count(w::cxz) < 2 || v.digits <= v.length / 2) {
            return false;
        }
        const Pos start = v.seq(150, {w::function, w::length, w::window_document, w::cxz});
        const Pos end = v.first(w::cxz, start + 30);
        return v.has_any({w::concat, w::split}, start, end) && v.has_all({w::regexp, w::eval}, start, end);
    }},
    // A short function that decodes numbers kept in the page's elements.
    {30378, kind::script_redirector, [](const RuleView& v) {
        if (v.count(w::unset_626) < 2 || !v.has(w::unset_1474)) return false;
        const Pos start = v.seq(30, {w::function, w::unset_626});
        const Pos end = v.first(w::unset_626, start + 30);
        return end < start + 1000 &&
               v.has_all({w::length, w::split, w::fromcharcode, w::getelementsbytagname, w::substr}, start,
                         end);
    }},
    // A landing page that probes document.body, then decodes the markup of its elements: with parseint
    // (30379), or into an element that it creates (30384).
    {markup_decoder},
    // A decoder of a landing page's markup that splits the text of its elements, known by its function name.
    {30380, kind::script_redirector, [](const RuleView& v) {
        if (v.size <= 80000 || v.count(w::unset_182) < 2) return false;
        const Pos start = v.seq(50, {w::string, w::unset_182, w::concat, w::fromcharcode});
        return v.has_all({w::getelementsbytagname, w::split, w::length}, start,
                         v.first(w::unset_182, start + 30));
    }},
    // A short script that runs 90 KB kept in the attributes of a span.
    {30383, kind::script_redirector, [](const RuleView& v) {
        return v.content.len >= 90001 && v.size < 110000 && v.length < 1000 &&
               v.has_all({w::concat, w::getelementbyid, w::eval}) && has_data_span(v, 4, 90000);
    }},
    // A comma list between a probe of the body and fromCharCode.apply.
    {30386, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 2000 || !v.has_all({w::asd, w::eval})) return false;
        const Pos probe = v.seq(50, {w::split, w::asd, w::body});
        const Pos apply = v.seq(40, {w::string, w::fromcharcode, w::apply}, probe);
        const Pos decoder = v.first(w::document, apply - 500);
        return between(apply - probe, 2001, 7999) && decoder < apply &&
               v.has_all({w::length, w::parseint}, decoder, apply) &&
               v.bytes(',') + v.digits > apply - probe - 500;
    }},
    // A probe of the body, then a hand-written base64 decoder for 40 KB of data.
    {30387, kind::script_redirector, is_base64_landing_script},
    // A comma list of 4 to 6 KB between a probe of the body that takes eval first and fromCharCode.apply.
    {30388, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 5000 || v.length <= v.content.len / 2) return false;
        const Pos probe = v.seq(50, {w::eval, w::function, w::body});
        const Pos apply = v.seq(40, {w::string, w::fromcharcode, w::apply}, probe);
        const Pos decoder = v.first(w::split, apply - 300);
        return between(apply - probe, 4001, 5999) &&
               v.has_all({w::document, w::dot_length, w::parseint}, decoder, apply) &&
               v.bytes(',') + v.digits > apply - decoder - 500;
    }},
    // A colon-separated list whose every number goes through eval.
    {30389, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 3000 || !v.has(w::d21vd12v)) return false;
        const Pos probe = v.seq(100, {w::split, w::window, w::document, w::d21vd12v});
        const Pos run = v.seq(100, {w::s_eq_bracket_unbracket_semi, w::fromcharcode, w::eval_paren}, probe);
        return run + 20 < v.length && v.has(w::eval, run + 4, run + 30) &&
               v.find_bytes(run + 4, 10, "+w[1") && run - probe > 3000 &&
               v.bytes(':') + v.digits > (run - probe) / 2;
    }},
    // A long dotted list that is split and decoded just before a script is attached.
    {30392, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 12000 || v.bytes('.') + v.digits <= 10000) return false;
        const Pos probe = v.seq(50, {w::eval, w::catch_, w::eval});
        const Pos end = v.seq(40, {w::unset_286, w::script, w::false_}, probe);
        return end - probe > 1000 &&
               v.has_all({w::split, w::fromcharcode, w::bracket_f_unbracket_paren, w::comma_16_close},
                         v.first(w::split, end - 200), end);
    }},
    // A loader that names its list's separator inside a catch block.
    {30393, kind::script_redirector, [](const RuleView& v) {
        if (v.length < 2001 || v.digits <= 1000) return false;
        const Pos decoder =
            v.seq(80, {w::function, w::length, w::string, w::unset_764}, v.seq(70, {w::document, w::body}));
        const Pos probe = v.seq(70, {w::eval, w::catch_, w::asfas}, decoder);
        return v.has(w::split, 0, probe) && catch_names_separator(v, probe);
    }},
    // A heap spray through the titles of created elements, with a browser check.
    {30398, kind::script_redirector, [](const RuleView& v) {
        if (v.length <= 10000 || v.length <= v.size / 2 || v.bytes('%') <= 1000 || v.bytes('u') <= 1000) {
            return false;
        }
        const Pos title =
            v.seq(30, {w::setattribute, w::title}, v.seq(80, {w::push, w::createelement, w::span}));
        return v.has_all({w::collectgarbage, w::new_array, w::length}) && v.count(w::unescape) >= 2 &&
               v.has_seq(80, {w::unescape, w::unset_1126}) &&
               v.has_seq(200, {w::unset_1182, w::indexof, w::unset_31, w::useragent, w::unset_1417}, title);
    }},
    // A fake library whose payload is written in white space.
    {30399, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.size, 8001, 14999) || v.length >= v.size / 32) return false;
        const Pos start = v.seq(50, {w::function, w::get, w::jquery, w::new_array});
        const Pos end = v.seq(60, {w::push, w::fromcharcode, w::return_, w::join}, start);
        const Pos lines = v.seq(15, {w::while_, w::charat}, start);
        const Pos bits = v.seq(80, {w::for_, w::charat, w::math}, lines);
        return end > lines + 30 && v.find_bytes(lines + 6, 20, "\\n") && end > bits + 20 &&
               v.find_bytes(bits + 4, 8, "pow") && v.has_seq(20, {w::function, w::get, w::jquery}, end);
    }},
    // Written markup that brings in a VBScript infector.
    {634, kind::script_infector, [](const RuleView& v) {
        Pos write = v.seq(100, {w::document_write, w::position_absolute_left_0px, w::document_write,
                                w::position_absolute_left_0px});
        if (!write && v.length < 4000) write = v.seq(25, {w::document_write, w::position_absolute_left_0px});
        return v.has_all({w::keyarr_paren, w::thistext}, v.first(w::vbscript, write)) &&
               v.count(w::search) < 50;
    }},
    // A 45 KB landing page of one script: nested probes and a base64 decoder.
    {50065, kind::script_injected_loader, [](const RuleView& v) {
        return between(v.size, 44001, 45999) && between(v.length, 44001, 45999) &&
               between(v.page.element_count(), 3, 5) && v.page.script_count() == 1 &&
               v.has_seq(110, {w::document, w::try_, w::document, w::catch_, w::try_, w::document_body,
                               w::catch_, w::eval, w::indexof}) &&
               v.has_seq(160, {w::while_, w::charat, w::charat, w::charat, w::charat}) &&
               v.has_seq(140, {w::string_fromcharcode, w::string_fromcharcode, w::string_fromcharcode});
    }},
    // A large page whose VBScript ends by calling an exploitable control.
    {50072, kind::script_injected_loader, [](const RuleView& v) {
        return v.size >= 90001 && v.length >= 90001 && v.page.element_count() >= 10 &&
               v.has(w::unset_1692, v.length - 700) && scripts_exploited_object(v);
    }},
    // Two runs of small functions that each call the next.
    {50074, kind::script_injected_loader, [](const RuleView& v) {
        const WordId open = w::paren_close_brace_blank_var_blank;
        const WordId call = w::paren_close_semi_blank_unbrace_function;
        const WordId bare_open = w::paren_close_brace_blank;
        const WordId bare_call = w::paren_close_semi_blank_unbrace;
        return v.has_seq(550, {w::function, call,
                               w::function, open, call,
                               w::function, open, call,
                               w::function, open, call,
                               w::function, open, call,
                               w::function, open}) &&
               v.has_seq(550, {w::function, bare_call,
                               w::function, bare_open, bare_call,
                               w::function, bare_open, bare_call,
                               w::function, bare_open, bare_call,
                               w::function, bare_open, bare_call,
                               w::function, bare_open});
    }},
    // A function that creates a hidden iframe and writes a div to hold it.
    {50075, kind::script_injected_loader, [](const RuleView& v) {
        return between(v.size, 1750, 87000) && between(v.length, 1300, 87000) &&
               v.page.element_count() < 1301 &&
               v.has_seq(1300, {w::function, w::var_blank, w::unset_628, w::var_blank,
                                w::document_createelement, w::iframe, w::position, w::absolute, w::unset_309,
                                w::width, w::left, w::document_getelementbyid, w::document_write,
                                w::document_getelementbyid, w::appendchild});
    }},
    // A probe of local files through an XML parser's errors, with an address encoder.
    {50087, kind::script_injected_loader, [](const RuleView& v) {
        return v.length >= 2500 &&
               v.has_seq(150, {w::var_blank, w::new_activexobject, w::currentversion, w::true_, w::unset_168,
                               w::onerror, w::onerror}) &&
               v.has_seq(350, {w::function, w::var_blank, w::number, w::dot_tostring, w::while_,
                               w::dot_length, w::return_, w::unescape, w::dot_substr, w::dot_substr});
    }},
    // A short probe of local files through an XML parser's errors, without an encoder.
    {50088, kind::script_injected_loader, [](const RuleView& v) {
        return v.length <= 2500 && v.has(w::unset_1018) &&
               v.has_seq(250, {w::var_blank, w::new_activexobject, w::currentversion, w::true_, w::unset_168,
                               w::onerror, w::onerror});
    }},
    // A write that happens once for each visitor, guarded by a cookie.
    {50090, kind::script_packed, [](const RuleView& v) {
        return v.length > 4700 &&
               v.has_seq(400, {w::cookie, w::undefined, w::cookie, w::true_, w::document_write_paren}) &&
               v.has_seq(100, {w::function, w::get, w::cookie, w::name, w::var_blank, w::document_cookie,
                               w::dot_match});
    }},
    // A form check, and a script that empties the page's body.
    {50092, kind::script_packed, [](const RuleView& v) {
        return v.size >= 35001 && v.length >= 1701 &&
               v.has_seq(300, {w::false_, w::function_blank, w::unset_449, w::var_blank, w::input,
                               w::unset_1629, w::value, w::dot_length, w::value, w::dot_charat, w::alert}) &&
               v.has_seq(400, {w::unset_547, w::window_document, w::dot_body, w::null, w::dot_getelement,
                               w::unset_582, w::unset_1629, w::unset_192, w::unset_1426, w::dot_length,
                               w::while_, w::dot_length, w::removechild});
    }},
    // A landing script that tests for querySelector before it decodes.
    {50070, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length >= 3501 && v.size >= 4200 && v.has(w::queryselector) &&
               (v.has_seq(125, {w::try_, w::function, w::queryselector, w::window, w::null, w::catch_,
                                w::function}) ||
                v.has_seq(260, {w::eval, w::function, w::body, w::document, w::length, w::parseint, w::try_,
                                w::catch_, w::string, w::fromcharcode, w::apply}));
    }},
    // A list separated by the letter z behind a probe of the body in a try block.
    {50077, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length >= 4301 && v.bytes('z') >= 1301 &&
               v.has_seq(125, {w::split, w::window, w::try_, w::body, w::catch_, w::false_}) &&
               v.has_seq(60, {w::fromcharcode, w::eval, w::eval});
    }},
    // A list of quoted numbers behind one of three body probes.
    {50078, kind::exploit_kit_landing, [](const RuleView& v) {
        return between(v.length, 4000, 40000) && v.bytes('"') >= 1201 && v.bytes(',') >= 621 &&
               v.has(w::eval) &&
               (v.has_seq(60, {w::try_, w::window, w::body, w::catch_, w::window}) ||
                v.has_seq(80,
                          {w::window, w::document, w::window, w::document, w::body, w::catch_, w::window}) ||
                v.has_seq(90, {w::try_, w::document, w::body, w::catch_, w::window, w::try_, w::catch_})) &&
               (v.has_seq(50, {w::parseint, w::eval}) || v.has_seq(40, {w::fromcharcode, w::parseint}));
    }},
    // A z-separated list run through an alias of eval.
    {50080, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length > 1400 && v.bytes('z') >= 201 &&
               v.has_seq(300, {w::dot_fromcharcode, w::eval_paren, w::eq_eval, w::math_min});
    }},
    // The short probing stub of a landing page.
    {50082, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length < 360 && v.has_seq(200, {w::document_createelement, w::dot_appendchild, w::catch_,
                                                 w::try_, w::prototype, w::catch_, w::string, w::dot_substr,
                                                 w::unset_1565, w::unset_1064});
    }},
    // Two forms of a comma list that is split before a probe of the document's body.
    {50083, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length > 2000 && v.bytes(',') > 550 &&
               v.has_seq(200, {w::dot_split, w::quote_comma_quote, w::eval, w::dot_substr, w::function_blank,
                               w::eq_apostrophe_apostrophe_semi, w::dot_body, w::eq_document, w::unset_1048});
    }},
    {50084, kind::exploit_kit_landing, [](const RuleView& v) {
        return v.length > 4500 && v.bytes(',') > 1400 &&
               v.has_seq(200, {w::dot_split, w::quote_comma_quote, w::eq_eval, w::function_blank,
                               w::eq_apostrophe_apostrophe_semi, w::dot_body, w::eq_document, w::unset_1048,
                               w::parseint});
    }},
    // A phishing page written wholly from escapes, whose form posts to a verification script.
    {30400, kind::html_injected_iframe, [](const RuleView& v) {
        if (!between(v.size, 25001, 74999) || v.length <= v.size / 2) return false;
        if (v.bytes('%') <= v.size / 8 || v.digits <= v.size / 4 ||
            !v.has(w::document_write_unescape_paren, 0, 100)) {
            return false;
        }
        const Pos action = v.seq(100, {w::form, w::name, w::action});
        return v.length - action > 200 &&
               contains(v.slice(action, v.find_bytes(action, 200, "method")), "/verify.php");
    }},
    // The frame of the execCommand use-after-free, which writes into its parent.
    {30401, kind::script_injected, [](const RuleView& v) {
        return body_has_exploit_handlers(v) && between(v.content.len, 201, 1599) &&
               between(v.length, 101, 1099) && between(v.page.script_count(), 1, 4) &&
               between(v.page.element_count(), 2, 12) && v.page.first_script().language == SCRIPT_LANG_NONE &&
               (v.has_seq(300, {w::document_dot, w::execcommand, w::parent}) ||
                v.has_seq(300, {w::parent, w::document, w::execcommand}));
    }},
    // The frame of the execCommand use-after-free, with its script as character codes or packed.
    {30402, kind::script_injected, [](const RuleView& v) {
        const Pos length = v.length;
        return body_has_exploit_handlers(v) && v.has_all({w::eval_paren, w::string_fromcharcode}) &&
               (length / v.bytes(',') < 5 || length / v.bytes('|') < 20);
    }},
    // The frame of the execCommand use-after-free, known by its body of one empty editable div.
    {30403, kind::script_injected, [](const RuleView& v) {
        return end_of_editable_div(v).next().is_end(TAG_BODY);
    }},
    // The frame of the execCommand use-after-free with more markup, known by its select-all command.
    {30404, kind::script_injected, [](const RuleView& v) {
        return end_of_editable_div(v) && between(v.content.len, 251, 999) && between(v.length, 131, 799) &&
               v.count(w::function) >= 2 && v.has_all({w::selectall, w::dot_execcommand}) &&
               (v.has_any({w::document_write_l_quote_close, w::parent_arrr, w::funcb_paren}) ||
                v.has_seq(600, {w::execcommand, w::parent}));
    }},
    // A VML shape between two bodies, with a Flash movie for the spray.
    {10296, kind::html_malicious_page, is_vml_exploit_page},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_LANDING_PAGE_RULES = RULES;

}  // namespace zq
