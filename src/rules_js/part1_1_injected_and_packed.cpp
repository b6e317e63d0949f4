// Code injected into clean scripts, exploits, and scripts that are little more than a packed payload.
#include "rules_js/dropper_shapes.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// What a text of many tiny functions mostly consists of.
constexpr std::string_view FUNCTION_SYNTAX = "(){};_ =+'";

// The space weighs double.
i32 function_syntax_weight(const RuleView& v, i32 functions) {
    return 8 * functions + v.bytes(FUNCTION_SYNTAX) + v.bytes(' ');
}

bool decodes_variable_in_loop(const RuleView& v) {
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
Pos exploit_module_header(const RuleView& v) {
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

bool hides_code_in_alternate_bytes(const RuleView& v) {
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
bool has_uniform_functions(const RuleView& v, i32 start) {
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
bool has_repeated_run(const RuleView& v, i32 start) {
    for (i32 i = start; i <= start + 3000; i += 1000) {
        const TextSpan later = v.window(i + 1000, 100);
        if (v.at(i) == v.at(i + 1) && v.at(i) == v.at(i + 100) && later.len == 100 &&
            later == v.window(i, 100))
            return true;
    }
    return false;
}

Detection drops_base64_executable(const RuleView& v) {
    if (!between(v.length, 160001, 179999) || v.bytes('a') <= v.length / 10) return {};
    const Pos image = v.first(w::tvqqaamaaaaeaaaa);
    if (!(v.length - image > 4096 && v.has(w::run) && has_repeated_run(v, *image))) return {};
    const Pos save = v.first(w::savetofile, image);
    if (!(v.first(w::exe) < image && save - image > 131072 && save > v.length - 2048)) return {};
    if (!v.has_all({w::sleep, w::run, w::wscript}, save - 2048)) return {};
    if (v.has(w::filesystemobject, save - 2048)) return {20130, 27};
    return v.first(w::filesystemobject) < image ? Detection{20131, 27} : Detection{};
}

// The text opens with a function that is named on both sides of a listener's registration at its end.
bool registers_leading_function(const RuleView& v) {
    const Pos listener = v.first(w::addeventlistener, v.length - 100);
    const TextSpan name = v.slice(9, v.find_bytes(9, 17, "("));
    const i32 reach = name.len + 30;
    return v.first(w::function) == 0 && listener > reach && contains(v.rest(listener), name) &&
           contains(v.window(listener - reach, reach), name);
}

Detection extension_injects_script(const RuleView& v) {
    if (!between(v.length, 513, 4095)) return {};
    const Pos address = v.seq(46, {w::document, w::location, w::href, w::return_});
    const Pos scheme =
        v.seq(78, {w::indexof, w::http_colon_slash_slash, w::https_colon_slash_slash, w::return_}, address);
    const Pos create = v.seq(15, {w::createelement, w::script}, scheme);
    const Pos append = v.seq(32, {w::document, w::body, w::unset_716, w::appendchild}, create);
    if (!append) return {};
    const bool names_browser = (v.has(w::chrome, 0, 100) && !v.has(w::firefox, 0, 100)) ||
                               v.has_all({w::unset_1603, w::firefox}, v.length / 2);
    if (!names_browser || !registers_leading_function(v)) return {};

    const i32 span = *(append - create);
    if (v.seq(span, {w::function, w::unset_1086, w::dot_js, w::appendchild, w::replace}, create) < append &&
        v.has(w::script, create, append))
        return {60037, 47};
    const Pos decoder = v.seq(span, {w::function, w::function, w::function}, create);
    const Pos replace = v.first(w::replace, decoder);
    const bool packed = between(span, 1025, 3071) && stats_count_digits(v.window(create, span)) >= 301 &&
                        v.bytes('\\') >= 201 && replace < append && decoder + 32 < replace &&
                        count_byte(v.window(decoder, 32), ',') == 11;
    return packed ? Detection{60038, 47} : Detection{};
}

// Of 50 pairs of declarations, those that lie 11 to 19 bytes apart. An odd one at the end restarts the walk.
i32 count_short_declarations(const RuleView& v) {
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

// clang-format off
constexpr Rule RULES[] = {
    // SHAPE 50011
    // SHAPE 10050
    // SHAPE 10151
    // SHAPE 10153
    // SHAPE 10164
    // SHAPE 10278
    // SHAPE 30051
    // SHAPE 30052
    // SHAPE 30115
    // A packed script appended to a longer one, with a word list full of u00XX escapes.
    {30234, 17, [](const RuleView& v) {
        const Pos packer = v.first(w::function_p_a_c_k_e_comma);
        if (!packer || stats_get_percent(*packer, v.length) <= 80) return false;
        const Pos split = v.first(w::dot_split, packer);
        if (!(packer < split &&
              v.seq(600, {w::function_p_a_c_k_e_comma, w::unset_1418, w::unset_342, w::unset_277,
                          w::dot_split}, packer) == split)) {
            return false;
        }
        const TextSpan packed = v.slice(packer, split);
        const i32 zeros = count_byte(packed, '0');
        const i32 escapes = count_byte(packed, 'u');
        return zeros > 30 && between(zeros, 2 * escapes, 3 * escapes);
    }},
    // SHAPE 30291
    // SHAPE 30313
    // A hidden frame to a traffic director, written by the script's last lines.
    {10009, 38, [](const RuleView& v) {
        if (v.length <= 1024) return false;
        const Pos source = v.seq(100, {w::document_write, w::tag_iframe, w::src_eq}, v.length - 1024);
        return v.has_seq(100, {w::http, w::unset_1179, w::in_cgi, w::visibility, w::hidden}, source);
    }},
    // SHAPE 30309
    // SHAPE 30385
    // SHAPE 50089
    // SHAPE 50098
    // SHAPE 20004
    // SHAPE 20014
    // A huge chain of one-letter variables joined with '&' and run from the last line.
    {20028, 44, [](const RuleView& v) {
        if (v.length < 92161) return false;
        const Pos run = v.first(w::execute, v.first(w::chr));
        return v.bytes("k&") > v.length / 2 && v.bytes('a') > v.length / 32 && v.text.starts_with("a=0") &&
               run > v.length - 50 && v.count(w::execute, run - 10) == 2;
    }},
    // A variable set at the top, decoded character by character in a loop and run.
    {20029, 44, decodes_variable_in_loop},
    // SHAPE 20034
    // Nothing but a run of characters computed by arithmetic.
    {20024, 44, [](const RuleView& v) {
        if (v.length < 4097 || v.size < 10241) return false;
        const i32 characters = v.count(w::chr);
        return v.first(w::execute) <= 99 && v.count(w::execute) < 3 && characters > v.length / 20 &&
               3 * characters + v.bytes("/-+)(& ") + v.digits > v.length - 300;
    }},
    // Hundreds of reversed pieces joined with '&' and run from the last line.
    {20035, 44, [](const RuleView& v) {
        if (v.length <= 30720) return false;
        const Pos run = v.first(w::execute);
        const i32 pieces = v.count(w::strreverse, 0, run);
        return run > v.length - 100 && pieces >= 300 && v.bytes('&') > pieces &&
               v.bytes('"') > 3 * pieces && between(v.bytes('='), pieces + 1, 2 * pieces - 1);
    }},
    // A long run of wide characters given by number, run from the first line.
    {20054, 44, [](const RuleView& v) {
        if (v.length <= 81920) return false;
        const Pos first = v.first(w::chrw, v.first(w::execute));
        return first < 100 && v.count(w::chrw, first) > v.length / 30 &&
               v.bytes(")(& ") + v.digits + 4 * first > v.length / 2;
    }},
    // An exploit module that works on elements fetched by id.
    {50049, 27, [](const RuleView& v) {
        if (!between(v.length, 1101, 18999)) return false;
        return v.has_seq(1000,
                         {w::dot_getelementbyid, w::document_getelementbyid, w::unset_1403, w::unset_1403,
                          w::unset_1608, w::unset_765, w::unset_1403, w::unset_446, w::unset_446,
                          w::unset_446},
                         exploit_module_header(v));
    }},
    // An exploit module that frees a cloned element and uses it again.
    {10272, 27, [](const RuleView& v) {
        return exploit_module_header(v) && v.has_any({w::new_array, w::unescape, w::push}) &&
               v.has_seq(500,
                         {w::document_createelement, w::click, w::clonenode, w::clearattributes,
                          w::collectgarbage, w::click});
    }},
    // A download control told to fetch a program and run it.
    {20059, 27, [](const RuleView& v) {
        if (v.length <= 700) return false;
        const Pos control = v.seq(80, {w::classid, w::clsid_c1b7e532});
        const Pos url = v.seq(100, {w::param, w::name, w::propdownloadurl}, control);
        return v.has_seq(100, {w::proppostdownloadaction, w::run}, url) &&
               v.count(w::param, control, url) >= 3 &&
               url - control < 700 && v.first(w::dot_exe, url) - url < 100;
    }},
    // SHAPE 20060
    // SHAPE 20062
    // SHAPE 20063
    // SHAPE 20068
    // SHAPE 20095
    // A downloader spelled by every second byte of a string.
    {20113, 27, hides_code_in_alternate_bytes},
    // Hundreds of functions that each return a piece of the script.
    {20114, 27, [](const RuleView& v) {
        if (!between(v.length, 4097, 16383)) return false;
        const Pos start = v.seq(100, {w::var_str, w::function});
        const Pos end = v.first(w::this_, start);
        return end - start > v.length - 1024 && between(v.count(w::function, start, end), 201, 399) &&
               between(v.count(w::return_, start, end), 201, 399) && v.bytes(' ') > v.length / 8 &&
               between(v.bytes("}{;)('"), 1025, 4095);
    }},
    // SHAPE 20115
    // SHAPE 20116
    // A bare list of numbers, evaluated twice over at the end.
    {20117, 27, [](const RuleView& v) {
        if (!between(v.length, 1025, 8191)) return false;
        const Pos run = v.seq(10, {w::eval, w::eval});
        return v.count(w::eval) >= 2 && run > v.length - 50 && v.bytes(',') + v.digits > run - 100 &&
               v.letters < 100;
    }},
    // SHAPE 20118
    // SHAPE 20120
    // Over a hundred tiny functions of one size that each append a piece.
    {20123, 27, [](const RuleView& v) {
        if (!between(v.length, 4097, 32767)) return false;
        const Pos start = v.first(w::var_blank);
        const i32 functions = v.count(w::function_blank, start);
        return start <= 9 && between(v.first(w::function_blank, start) - start, 11, 249) &&
               between(functions, 101, 299) && function_syntax_weight(v, functions) > v.length / 3 &&
               has_uniform_functions(v, *start);
    }},
    // A downloader that decodes each of its strings with the same inlined expression.
    {20124, 27, [](const RuleView& v) {
        if (!between(v.length, 4097, 8191)) return false;
        const Pos start = v.first(w::function);
        return start <= 14 && between(v.count(w::activexobject, start), 3, 4) &&
               between(v.count(w::length, start), 31, 49) && between(v.count(w::replace, start), 16, 24) &&
               between(v.count(w::charcodeat, start), 21, 29) && v.count(w::function, start) == 3 &&
               v.count(w::false_, start) == 1 && v.count(w::function_blank, start) == 2 &&
               v.count(w::catch_, start) == 1 &&
               v.has_seq(200, {w::length, w::replace, w::charcodeat}, v.length - 300);
    }},
    // SHAPE 20128
    // SHAPE 20129
    // An executable in base64 that is saved and run.
    {drops_base64_executable},
    // A browser extension that adds a remote script to every page.
    {extension_injects_script},
    // Hundreds of tiny functions and hardly a variable.
    {20133, 27, [](const RuleView& v) {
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
    {20135, 27, [](const RuleView& v) {
        if (!between(v.length, 4097, 16383)) return false;
        return v.count(w::var_blank, 0, 4096) > 200 && v.count(w::var_blank, v.length / 2) < 50 &&
               v.digits >= 1025 &&
               v.bytes("=;") > 1024 && v.bytes("+' =;") > v.length / 3 && count_short_declarations(v) > 40;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable JS_INJECTED_AND_PACKED_RULES = RULES;

}  // namespace zq
