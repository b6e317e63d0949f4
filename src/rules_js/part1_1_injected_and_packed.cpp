// Code injected into clean scripts, exploits, and scripts that are little more than a packed payload.
#include "rules_js/dropper_shapes.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// What a text of many tiny functions mostly consists of.
constexpr std::string_view FUNCTION_SYNTAX = "(){};_ =+'";

// The space weighs double.
i32 function_syntax_weight(const JsRuleView& v, i32 functions) {
    return 8 * functions + v.bytes(FUNCTION_SYNTAX) + v.bytes(' ');
}

bool decodes_variable_in_loop(const JsRuleView& v) {
    if (v.length < 8193) return false;
    const Pos loop = v.seq(40, {w::for_, w::len});
    const Pos decode = v.seq(20, {w::chr, w::mid}, loop);
    const Pos run = v.first(w::execute, loop);
    if (!(run > decode && run >= 7001 && decode < loop + 500)) return false;
    const Pos argument = v.find_bytes(loop + 3, 17, "(") + 1;
    const TextSpan name = v.slice(argument, v.find_bytes(argument, loop + 20 - argument, ")"));
    return between(name.len, 4, 19) && argument + name.len < run &&
           contains(v.text.first(name.len + 350), name) && contains(v.window(decode, 2 * name.len), name);
}

// The end of the header that opens a module of an exploit framework.
Pos exploit_module_header(const JsRuleView& v) {
    if (v.at(0) != '#' || !between(v.first(w::unset_1178), 11, 299)) return {};
    const Pos end = v.seq(80, {w::require, w::unset_1178, w::unset_877, w::unset_1582, w::unset_1704});
    return end <= 399 ? end : Pos();
}

// Copies every second byte up to a quote, and shortens runs of spaces.
TextSpan copy_alternate_bytes(TextSpan source, std::span<u8> out) {
    size_t used = 0;
    for (i32 i = 0; i < source.len && used < out.size() && !is_quote(source[i]); i += 2) {
        if (source[i] == ' ' && used >= 2 && out[used - 1] == ' ') continue;
        out[used++] = source[i];
    }
    return {out.data(), static_cast<i32>(used)};
}

bool hides_code_in_alternate_bytes(const JsRuleView& v) {
    if (!between(v.length, 1025, 4095)) return false;
    const Pos first = v.first(w::var_blank);
    const Pos second = v.first(w::var_blank, first + 4);
    const Pos third = v.first(w::var_blank, second + 4);
    const Pos gap = second - first;
    if (!(gap >= 101 && between(third - second, gap - 19, gap + 19))) return false;
    if (!(v.first(w::this_, v.seq(80, {w::var_blank, w::wscript}, second)) > v.length - 200)) return false;
    const Pos quote = v.find_bytes(first + 4, 17 - first, "'f");
    if (!quote) return false;
    u8 buffer[1024];
    const TextSpan code = copy_alternate_bytes(v.rest(quote + 1), buffer);
    return code.len > 80 && v.holds_in_order(code, {w::function, w::activexobject, w::wscript, w::shell});
}

// The distance from the first '{' to the next '}' outside single quotes; 0 when there is no such pair.
i32 brace_distance(TextSpan code) {
    const i32 open = text_find_byte(code, '{');
    bool in_string = false;
    for (i32 i = open + 1; i < code.len; ++i) {
        if (code[i] == '\'' && code[i - 1] != '\\') in_string = !in_string;
        if (code[i] == '}' && !in_string) return i - open;
    }
    return 0;
}

// Whether more than 40 of the first 50 functions are about as long as the first and follow a statement or
// comment.
bool has_uniform_functions(const JsRuleView& v, i32 start) {
    i32 first_body = 0;
    i32 hits = 0;
    i32 misses = 0;
    i32 previous = start;
    for (i32 pass = 0; pass < 50; ++pass) {
        const Pos next = v.first(w::function_blank, previous + 8);
        if (!next) break;
        if (next > previous + 200) ++misses;
        const i32 body = brace_distance(v.slice(previous, next));
        previous = *next;
        if (first_body == 0) {
            first_body = body;
            continue;
        }
        if (body > first_body / 2 && body < first_body + 40) {
            Pos before = next - 1;
            while (before >= next - 9 && v.at(before) == ' ') before = before - 1;
            const bool follows_statement = v.at(before) == ';' || v.matches(before - 1, "*/");
            if (before >= next - 9) ++(follows_statement ? hits : misses);
        } else {
            ++misses;
        }
        if (misses == 10) return false;
    }
    return hits > 40;
}

// The padding of an executable: 100 bytes that come again 1000 bytes later.
bool has_repeated_run(const JsRuleView& v, i32 start) {
    for (i32 i = start; i <= start + 3000; i += 1000) {
        const TextSpan later = v.window(i + 1000, 100);
        if (v.at(i) == v.at(i + 1) && v.at(i) == v.at(i + 100) && later.len == 100 &&
            later == v.window(i, 100))
            return true;
    }
    return false;
}

Detection drops_base64_executable(const JsRuleView& v) {
    if (!between(v.length, 160001, 179999) || v.bytes('a') <= v.length / 10) return {};
    const Pos image = v.first(w::tvqqaamaaaaeaaaa);
    if (!(v.length - image > 4096 && v.has(w::run) && has_repeated_run(v, *image))) return {};
    const Pos save = v.first(w::savetofile, image);
    if (!(v.first(w::exe) < image && save - image > 131072 && save > v.length - 2048)) return {};
    if (!v.has_all({w::sleep, w::run, w::wscript}, save - 2048)) return {};
    if (v.has(w::filesystemobject, save - 2048)) return {20130, kind::script_downloader};
    return v.first(w::filesystemobject) < image ? Detection{20131, kind::script_downloader} : Detection{};
}

// The text opens with a function that is named on both sides of a listener's registration at its end.
bool registers_leading_function(const JsRuleView& v) {
    const Pos listener = v.first(w::addeventlistener, v.length - 100);
    const TextSpan name = v.slice(9, v.find_bytes(9, 17, "("));
    const i32 reach = name.len + 30;
    return v.first(w::function) == 0 && listener > reach && contains(v.rest(listener), name) &&
           contains(v.window(listener - reach, reach), name);
}

Detection extension_injects_script(const JsRuleView& v) {
    if (!between(v.length, 513, 4095)) return {};
    const Pos address = v.seq(46, {w::document, w::location, w::href, w::return_});
    const Pos scheme =
        v.seq(78, {w::indexof, w::http_colon_slash_slash, w::https_colon_slash_slash, w::return_}, address);
    const Pos create = v.seq(15, {w::createelement, w::script}, scheme);
    const Pos append = v.seq(32, {w::document, w::body, w::head, w::appendchild}, create);
    if (!append) return {};
    const bool names_browser = (v.has(w::chrome, 0, 100) && !v.has(w::firefox, 0, 100)) ||
                               v.has_all({w::unset_1603, w::firefox}, v.length / 2);
    if (!names_browser || !registers_leading_function(v)) return {};

    const i32 span = *(append - create);
    if (v.seq(span, {w::function, w::unset_1086, w::dot_js, w::appendchild, w::replace}, create) < append &&
        v.has(w::script, create, append))
        return {60037, kind::extension_injector};
    const Pos decoder = v.seq(span, {w::function, w::function, w::function}, create);
    const Pos replace = v.first(w::replace, decoder);
    const bool packed = between(span, 1025, 3071) && stats_count_digits(v.window(create, span)) >= 301 &&
                        v.bytes('\\') >= 201 && replace < append && decoder + 32 < replace &&
                        count_byte(v.window(decoder, 32), ',') == 11;
    return packed ? Detection{60038, kind::extension_injector} : Detection{};
}

// Of 50 pairs of declarations, those that lie 11 to 19 bytes apart. An odd one at the end restarts the walk.
i32 count_short_declarations(const JsRuleView& v) {
    i32 count = 0;
    i32 previous = 200;
    for (i32 pass = 0; pass < 50; ++pass) {
        const Pos left = v.first(w::var_blank, previous + 4);
        if (!left) break;
        const Pos right = v.first(w::var_blank, left + 4);
        if (between(right - left, 11, 19)) ++count;
        previous = right.or_minus_one();
    }
    return count;
}

// Installers download and run programs too, but they say whose they are.
bool downloads_and_runs(const JsRuleView& v) {
    if (v.has(w::copyright)) return false;
    // The program may also come with the script, as base64.
    if (v.in_order({w::tvqqaamaaaaeaaaa, w::createtextfile, w::dot_run})) return true;
    return v
        .seq_of(1500, {{w::percent_temp_percent, w::dot_exe, w::responsebody, w::savetofile, w::dot_run},
                       {w::percent_temp_percent, w::responsebody, w::savetofile, w::dot_exe, w::dot_run},
                       {w::percent_temp_percent, w::responsebody, w::savetofile, w::rundll32},
                       {w::getspecialfolder, w::random, w::responsebody, w::savetofile, w::dot_run},
                       {w::clsid_bd96c556, w::responsebody, w::savetofile, w::shellexecute},
                       {w::powershell, w::hidden, w::downloadfile, w::dot_exe, w::start_process},
                       {w::powershell, w::bypass, w::downloadfile, w::temp, w::dot_exe},
                       {w::wscript_shell, w::bitsadmin, w::slash_transfer, w::percent_temp_percent,
                        w::dot_exe, w::start_blank}})
        .found();
}

// clang-format off
constexpr JsRule RULES[] = {
    // A landing page's script: it reads plug-in versions, tries its exploits and sends the visitor on.
    {50011, kind::script_injected_loader, [](const JsRuleView& v) {
        if (v.length <= 10000) return false;
        return v.has_seq(200, {w::plugindetect, w::getversion}) &&
               v.has_seq(40, {w::settimeout, w::end_redirect}, v.length - 1000);
    }},
    // A script that fetches a program into a scratch folder and starts it.
    {10050, kind::html_malicious_page, downloads_and_runs},
    // A table of all characters, indexed through a radix conversion by hundreds of pushed numbers.
    {10151, kind::html_malicious_page, [](const JsRuleView& v) {
        if (v.length <= 500) return false;
        const Pos table = v.seq(200, {w::for_paren, w::string_fromcharcode});
        const Pos radix = v.seq(120, {w::parseint, w::tostring}, table);
        const Pos check = v.seq(200, {w::isnan, w::parsefloat, w::isfinite}, radix);
        return check - table < 2000 && v.has(w::eval, table, check) &&
               v.count(w::dot_push_paren_quote, check) >= 100;
    }},
    // A box made in code and given markup that places a frame far off the screen, once for each visitor:
    // the script reads its cookie back with a regular expression.
    {10153, kind::html_malicious_page, [](const JsRuleView& v) {
        if (!between(v.length, 501, 3999)) return false;
        return v.has_seq(40, {w::document_createelement, w::div}) &&
               v.has_seq(100, {w::dot_innerhtml, w::position, w::absolute, w::tag_iframe_src}) &&
               v.has_seq(80, {w::regexp, w::dot_exec, w::document_cookie}) && !v.has(w::copyright) &&
               v.has_all({w::document_cookie, w::regexp, w::dot_exec, w::new_date_paren_close,
                          w::document_createelement, w::div, w::dot_innerhtml, w::style, w::position,
                          w::absolute, w::top_colon_dash, w::tag_iframe_src, w::document_body, w::appendchild});
    }},
    // A decoder that writes its zeros and ones as sums of a squared sine and cosine.
    {10164, kind::html_malicious_page, [](const JsRuleView& v) {
        if (v.length <= 500) return false;
        return v.has_seq(60, {w::math_pow_math_sin_paren,
                              w::comma_blank_2_close_blank_plus_blank_math_pow_math_cos_paren}) &&
               v.has(w::fromcharcode);
    }},
    // A frame that poses as a social widget, appended to a long script.
    {10278, kind::exploit_heap_spray, [](const JsRuleView& v) {
        const Pos frame =
            v.seq(40, {w::document_write, w::tag_iframe, w::name_twitter_scrolling_auto}, 10000);
        return v.has(w::src_http, frame);
    }},
    // Salted pieces of hexadecimal joined in an array, which a last replacement turns into percent escapes.
    // They are written through properties whose names are cleaned of the same salt, so that the end of the
    // script names nothing that it calls.
    {30051, kind::script_injected, [](const JsRuleView& v) {
        if (v.size >= 25000 || !between(v.length, 201, 24999)) return false;
        const i32 tail = v.length - 200;
        return v.chain(200,
                       {w::slash_g_comma_apostrophe_apostrophe_close_unbracket_paren, w::dot_tostring,
                        w::dot_replace, w::slash_g_comma_apostrophe_percent_apostrophe},
                       tail) &&
               v.has_none({w::eval, w::function, w::escape, w::write, w::fromcharcode}, tail);
    }},
    // Reads an element's markup, turns its letters into codes mixed with a key, and runs the result through
    // the function constructor, reached as the constructor of an array's constructor.
    {30052, kind::script_injected, [](const JsRuleView& v) {
        if (!between(v.length, 501, 2499)) return false;
        return v
            .chain(500, {w::getelementbyid, w::dot_innerhtml, w::dot_charcodeat, w::string_fromcharcode,
                         w::dot_charcodeat, w::constructor, w::constructor})
            .found();
    }},
    // A frame's tag spelled in character codes and written into the document.
    {30115, kind::script_injected, [](const JsRuleView& v) {
        if (!between(v.length, 1001, 39999) || v.bytes(',') <= 1000) return false;
        return v.has_all({w::n105_102_114_97_109_101, w::fromchar, w::document_write});
    }},
    // A packed script appended to a longer one, with a word list full of u00XX escapes.
    {30234, kind::script_injected, [](const JsRuleView& v) {
        const Pos packer = v.first(w::function_p_a_c_k_e_comma);
        if (!packer || share_of_length(v, *packer) <= 80) return false;
        const Pos split = v.first(w::dot_split, packer);
        if (!(packer < split &&
              v.seq(600, {w::function_p_a_c_k_e_comma, w::bar_u00, w::bar_u006, w::bar_u007, w::dot_split},
                    packer) == split)) {
            return false;
        }
        const TextSpan packed = v.slice(packer, split);
        const i32 zeros = count_byte(packed, '0');
        const i32 escapes = count_byte(packed, 'u');
        return zeros > 30 && between(zeros, 2 * escapes, 3 * escapes);
    }},
    // A decoder at the end that runs only once arithmetic on the page's body has thrown, as it does in a real
    // browser.
    {30291, kind::script_redirector, [](const JsRuleView& v) {
        if (v.length <= 200) return false;
        return v.has(w::fromchar, v.length - 200) && v.has_seq(60, {w::try_, w::document_body, w::catch_}) &&
               v.seq_of(60, {{w::try_, w::document_body_plus_plus}, {w::try_, w::document_body_dash_dash}});
    }},
    // A downloader spread thinly among hundreds of idle declarations.
    {30313, kind::script_redirector, [](const JsRuleView& v) {
        if (!between(v.length, 45001, 49999) || v.count(w::var_blank) <= 200) return false;
        const Pos host = v.first(w::wscript);
        return v.has_seq(100, {w::expandenvironmentstrings, w::percent_temp_percent}, host) &&
               v.has_seq(100, {w::open, w::quote_get_quote}, host) &&
               v.has_seq(100, {w::write, w::responsebody}, host) &&
               v.has_seq(2000, {w::savetofile, w::close}, host) &&
               v.has_seq(5000, {w::savetofile, w::dot_run}, host);
    }},
    // A hidden frame to a traffic director, written by the script's last lines.
    {10009, kind::html_malicious_page, [](const JsRuleView& v) {
        if (v.length <= 1024) return false;
        const Pos source = v.seq(100, {w::document_write, w::tag_iframe, w::src_eq}, v.length - 1024);
        return v.has_seq(100, {w::http, w::p_colon_slash_slash, w::in_cgi, w::visibility, w::hidden}, source);
    }},
    // A one-pixel frame to a PHP page, with a holder for it written into the document.
    {30309, kind::script_injected, [](const JsRuleView& v) {
        if (!between(v.length, 251, 74999)) return false;
        return v.has_seq(700, {w::createelement, w::iframe, w::dot_src, w::http_colon_slash_slash, w::dot_php,
                               w::absolute, w::n1px, w::n1px, w::document_write, w::appendchild});
    }},
    // A few lines that have a hidden PowerShell fetch something from the web.
    {30385, kind::script_redirector, [](const JsRuleView& v) {
        if (v.length >= 600) return false;
        const Pos shell = v.first(w::powershell);
        const Pos fetch = v.first(w::downloadfile, v.first(w::webclient, v.first(w::hidden, shell)));
        return v.first(w::http, fetch) - fetch < 40;
    }},
    // A heap spray: a sled doubled up to a block's size and copied into an array.
    {50089, kind::script_injected_loader, [](const JsRuleView& v) {
        if (v.length < 156 || v.size < 1100) return false;
        const Pos grow = v.seq(60, {w::while_, w::length}, v.first(w::unescape));
        const Pos sled = v.first(w::percent_u0c0c, (grow - 8000).at_least(0));
        const Pos fill = v.first(w::for_, grow);
        return fill - grow < 600 && sled - grow <= 1000 && v.has(w::substr, grow, fill + 200);
    }},
    // Kilobytes of escaped machine code, followed by the loops that spread it over the heap.
    {50098, kind::script_injected_loader, [](const JsRuleView& v) {
        if (!between(v.size, 10000, 14000) || v.bytes('%') <= 1200) return false;
        return v.has_seq(700, {w::unescape_paren, w::while_, w::length, w::substring, w::new_array, w::for_});
    }},
    // An executable as a list of decimal bytes, written to disk and started.
    {20004, kind::html_malicious_page, [](const JsRuleView& v) {
        if (v.length < 25001 || v.length <= v.size - 5000) return false;
        if (v.bytes(",'") <= 3000 || v.digits <= v.length / 4) return false;
        return v.counts({{w::n77_90_144, 1, 4}, {w::activexobject, 2}}) &&
               v.has_seq(2000, {w::savetofile, w::run});
    }},
    // A downloader that asks each host of a list for its counter page.
    {20014, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2501, 3999)) return false;
        const Pos hosts = v.first(w::split);
        const Pos page = v.first(w::slash_counter_slash_query, hosts);
        // A handler that saves the response stands before the request.
        const Pos save = v.first(w::savetofile, v.first(w::responsebody, hosts));
        return between(save - page, -1000, 1000);
    }},
    // A huge chain of one-letter variables joined with '&' and run from the last line.
    {20028, kind::vbscript_obfuscated, [](const JsRuleView& v) {
        if (v.length < 92161) return false;
        const Pos run = v.first(w::execute, v.first(w::chr));
        return v.bytes("k&") > v.length / 2 && v.bytes('a') > v.length / 32 && v.text.starts_with("a=0") &&
               run > v.length - 50 && v.count(w::execute, run - 10) == 2;
    }},
    // A variable set at the top, decoded character by character in a loop and run.
    {20029, kind::vbscript_obfuscated, decodes_variable_in_loop},
    // A huge list of numbers that a short loop turns into characters and runs.
    {20034, kind::vbscript_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 92161, 131071) || v.digits < 81921) return false;
        const Pos decode = v.seq(200, {w::for_, w::chr});
        const Pos run = v.first(w::execute, decode);
        return run > v.length - 500 && v.count(w::chr, decode, run) < 10;
    }},
    // Nothing but a run of characters computed by arithmetic.
    {20024, kind::vbscript_obfuscated, [](const JsRuleView& v) {
        if (v.length < 4097 || v.size < 10241) return false;
        const i32 characters = v.count(w::chr);
        return v.first(w::execute) <= 99 && v.count(w::execute) < 3 && characters > v.length / 20 &&
               3 * characters + v.bytes("/-+)(& ") + v.digits > v.length - 300;
    }},
    // Hundreds of reversed pieces joined with '&' and run from the last line.
    {20035, kind::vbscript_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 30720) return false;
        const Pos run = v.first(w::execute);
        const i32 pieces = v.count(w::strreverse, 0, run);
        return run > v.length - 100 && pieces >= 300 && v.bytes('&') > pieces && v.bytes('"') > 3 * pieces &&
               between(v.bytes('='), pieces + 1, 2 * pieces - 1);
    }},
    // A long run of wide characters given by number, run from the first line.
    {20054, kind::vbscript_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 81920) return false;
        const Pos first = v.first(w::chrw, v.first(w::execute));
        return first < 100 && v.count(w::chrw, first) > v.length / 30 &&
               v.bytes(")(& ") + v.digits + 4 * first > v.length / 2;
    }},
    // An exploit module that works on elements fetched by id.
    {50049, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1101, 18999)) return false;
        return v.has_seq(
            1000,
            {w::dot_getelementbyid, w::document_getelementbyid, w::unset_1403, w::unset_1403, w::unset_1608,
             w::unset_765, w::unset_1403, w::unset_446, w::unset_446, w::unset_446},
            exploit_module_header(v));
    }},
    // An exploit module that frees a cloned element and uses it again.
    {10272, kind::script_downloader, [](const JsRuleView& v) {
        return exploit_module_header(v) && v.has_any({w::new_array, w::unescape, w::push}) &&
               v.has_seq(500, {w::document_createelement, w::click, w::clonenode, w::clearattributes,
                               w::collectgarbage, w::click});
    }},
    // A download control told to fetch a program and run it.
    {20059, kind::script_downloader, [](const JsRuleView& v) {
        if (v.length <= 700) return false;
        const Pos control = v.seq(80, {w::classid, w::clsid_c1b7e532});
        const Pos url = v.seq(100, {w::param, w::name, w::propdownloadurl}, control);
        return v.has_seq(100, {w::proppostdownloadaction, w::run}, url) &&
               v.count(w::param, control, url) >= 3 && url - control < 700 &&
               v.first(w::dot_exe, url) - url < 100;
    }},
    // A string that the last statement decrypts by mixing in a repeating key with xor.
    {20060, kind::script_downloader, [](const JsRuleView& v) {
        const Pos start = v.first(w::var_blank);
        const Pos decode = v.first(w::string_fromcharcode, start);
        const Pos key = v.seq(80, {w::charcodeat, w::charcodeat}, decode);
        return start < 10 && key > v.length - 200 && key - decode < 100 &&
               v.has(w::blank_caret_blank, decode, key) && v.count(w::charcodeat, start, key) == 2 &&
               v.count(w::function, start, key) <= 1;
    }},
    // Scores of functions that each append a few characters to one string, and a call of each.
    {20062, kind::script_downloader, [](const JsRuleView& v) {
        const i32 functions = v.count(w::function_blank);
        if (functions < 60 || v.length > 100 * functions || v.count(w::return_) > 3) return false;
        return between(v.count(w::plus_eq_blank_apostrophe), functions - 5, functions + 5) &&
               v.count(w::paren_close_semi) >= functions - 5 &&
               v.has_seq(200, {w::function_blank, w::function_blank, w::function_blank, w::function_blank});
    }},
    // A script that writes a ransom note line by line.
    {20063, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 3001, 4999)) return false;
        return v.count(w::writeline) >= 10 && v.count(w::bitcoin) >= 2 && v.count(w::decrypt) >= 2 &&
               v.has_seq(3000, {w::createtextfile, w::writeline, w::dot_run});
    }},
    // A response saved in the temporary folder and started, whatever hides the names of the objects.
    {20068, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 501, 8191)) return false;
        return v.has_seq(1500, {w::percent_temp_percent, w::readystate, w::responsebody, w::savetofile,
                                w::send, w::dot_run});
    }},
    // A list of codes drowned in blanks, turned into characters and run at the end.
    {20095, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2049, 4095) || !between(v.size, 10241, 11999)) return false;
        if (v.bytes(' ') <= v.length / 3) return false;
        const Pos decode = v.seq(200, {w::for_, w::fromcharcode}, v.first(w::split));
        const Pos run = v.first(w::eval_paren, decode);
        return run - decode < 300 && run > v.length - 200;
    }},
    // A downloader spelled by every second byte of a string.
    {20113, kind::script_downloader, hides_code_in_alternate_bytes},
    // Hundreds of functions that each return a piece of the script.
    {20114, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4097, 16383)) return false;
        const Pos start = v.seq(100, {w::var_str, w::function});
        const Pos end = v.first(w::this_, start);
        return end - start > v.length - 1024 && between(v.count(w::function, start, end), 201, 399) &&
               between(v.count(w::return_, start, end), 201, 399) && v.bytes(' ') > v.length / 8 &&
               between(v.bytes("}{;)('"), 1025, 4095);
    }},
    // A few lines that have the registration tool fetch a remote scriptlet and run it.
    {20115, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 401, 699)) return false;
        const Pos tool = v.first(w::regsvr32, v.first(w::activexobject));
        const Pos scriptlet = v.seq(200, {w::http, w::scrobj}, tool);
        return scriptlet - tool < 200;
    }},
    // A list of character codes with just enough code to evaluate it.
    {20116, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 901, 4095) || v.digits / 4 <= v.letters) return false;
        if (v.bytes(",\"") + v.digits <= v.length / 2) return false;
        const Pos run = v.first(w::eval_paren);
        return between(v.first(w::fromcharcode, run) - run, 1, 30);
    }},
    // A bare list of numbers, evaluated twice over at the end.
    {20117, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1025, 8191)) return false;
        const Pos run = v.seq(10, {w::eval, w::eval});
        return v.count(w::eval) >= 2 && run > v.length - 50 && v.bytes(',') + v.digits > run - 100 &&
               v.letters < 100;
    }},
    // One long number, cut into character codes and evaluated.
    {20118, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1025, 4095) || v.digits <= v.length - 800) return false;
        if (!between(v.letters, 101, 199)) return false;
        const Pos decode = v.seq(100, {w::fromcharcode, w::substr});
        return v.first(w::eval, (decode - 200).at_least(0)) - decode <= 200;
    }},
    // A worm that lists security products, copies itself behind shortcuts and evaluates what its server posts
    // back.
    {20120, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16385, 39999)) return false;
        return v.count(w::scriptfullname) >= 1 && v.count(w::dot_lnk) >= 1 && v.count(w::regwrite) >= 1 &&
               v.has_seq(200, {w::getobject, w::securitycenter}) && v.whole(w::eval) && v.whole(w::post);
    }},
    // Over a hundred tiny functions of one size that each append a piece.
    {20123, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4097, 32767)) return false;
        const Pos start = v.first(w::var_blank);
        const i32 functions = v.count(w::function_blank, start);
        return start <= 9 && between(v.first(w::function_blank, start) - start, 11, 249) &&
               between(functions, 101, 299) && function_syntax_weight(v, functions) > v.length / 3 &&
               has_uniform_functions(v, *start);
    }},
    // A downloader that decodes each of its strings with the same inlined expression.
    {20124, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4097, 8191)) return false;
        const Pos start = v.first(w::function);
        return start <= 14 && between(v.count(w::activexobject, start), 3, 4) &&
               between(v.count(w::length, start), 31, 49) && between(v.count(w::replace, start), 16, 24) &&
               between(v.count(w::charcodeat, start), 21, 29) && v.count(w::function, start) == 3 &&
               v.count(w::false_, start) == 1 && v.count(w::function_blank, start) == 2 &&
               v.count(w::catch_, start) == 1 &&
               v.has_seq(200, {w::length, w::replace, w::charcodeat}, v.length - 300);
    }},
    // Names spelled letter by letter, each letter read from an object literal made for the purpose.
    {20128, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4097, 16383)) return false;
        const auto letters = [&v](Pos from) {
            return v.seq(60, {w::apostrophe_unbrace_dot, w::apostrophe_unbrace_dot, w::apostrophe_unbrace_dot},
                         from);
        };
        const Pos start = letters(0);
        const Pos end = letters(start + 1000);
        return v.count(w::apostrophe_unbrace_dot, start, end) >= 60;
    }},
    // The certificate tool misused to fetch or decode a program.
    {20129, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 501, 2047)) return false;
        const Pos tool = v.seq(30, {w::certutil, w::dash_urlcache});
        const Pos program = v.first(w::dot_exe, tool);
        return program - tool < 250 && v.has(w::dot_run, program);
    }},
    // An executable in base64 that is saved and run, with the file system object by the save (20130) or ahead
    // of the program (20131).
    {drops_base64_executable},
    // A browser extension that adds a remote script to every page: in plain code (60037) or through a packed
    // decoder (60038).
    {extension_injects_script},
    // Hundreds of tiny functions and hardly a variable.
    {20133, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8193, 32767) || v.size - v.length >= 4096) return false;
        const Pos first = v.first(w::function_blank);
        const i32 functions = v.count(w::function_blank);
        return v.count(w::var_blank) < 20 &&
               between(v.first(w::function_blank, first + 10) - first, 21, 149) &&
               between(functions, 201, 299) && balanced(v, '{', '}') &&
               std::ranges::all_of(TextSpan(FUNCTION_SYNTAX),
                                   [&](u8 byte) { return v.bytes(byte) >= functions; }) &&
               function_syntax_weight(v, functions) > v.length / 3;
    }},
    // Hundreds of short declarations at the top, added up further down.
    {20135, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4097, 16383)) return false;
        return v.count(w::var_blank, 0, 4096) > 200 && v.count(w::var_blank, v.length / 2) < 50 &&
               v.digits >= 1025 && v.bytes("=;") > 1024 && v.bytes("+' =;") > v.length / 3 &&
               count_short_declarations(v) > 40;
    }},
};
// clang-format on

}  // namespace

constinit const JsRuleTable JS_INJECTED_AND_PACKED_RULES = RULES;

}  // namespace zq
