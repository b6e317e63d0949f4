// Droppers that assemble their code from many small functions and variables, and PowerShell launchers.
#include "env/variable_ids.h"
#include "rules_js/layouts.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// The text opens with `min_colons` to 100 colons, more than a third of them before a string.
bool opens_with_string_table(const JsRuleView& v, i32 min_colons) {
    i32 colons = 0;
    i32 quoted = 0;
    for (i32 i = 0; i < 1024; ++i) {
        if (v.at(i) != ':') continue;
        ++colons;
        const TextSpan value = v.window(i + 1, 4);
        if (is_quote(value.at(text_skip_byte_run(value, ' ')))) ++quoted;
    }
    return between(colons, min_colons, 100) && quoted > colons / 3;
}

// One of the first five pairs of declarations is `min_gap` to 500 bytes apart, and twenty more follow it
// before `end`.
bool has_crowded_declarations(const JsRuleView& v, i32 min_gap, Pos end) {
    Pos second = 0;
    for (i32 attempt = 0; attempt < 5; ++attempt) {
        const Pos first = v.first(w::var_blank, second + 1);
        second = v.first(w::var_blank, first + 1);
        if (between(second - first, min_gap, 500) && second + 500 < v.length / 2)
            return v.count(w::var_blank, second + 1, end - 1) >= 20;
    }
    return false;
}

// A try block that begins in the second half and is caught in the last hundred bytes.
struct ClosingTry {
    Pos attempt;
    Pos handler;

    Pos length() const { return handler - attempt; }
};

ClosingTry find_closing_try(const JsRuleView& v) {
    const Pos attempt = v.whole(w::try_, v.length / 2, WB_RIGHT);
    const Pos handler = v.first(w::catch_, attempt);
    return handler > v.length - 100 ? ClosingTry{attempt, handler} : ClosingTry{};
}

bool runs_code_from_string_table(const JsRuleView& v) {
    if (!between(v.length, 20000, 40000) || !(v.first(w::var_blank) < 100)) return false;
    const Pos handler = v.first(w::catch_, v.length / 2);
    if (!(v.length - handler < 100) || !between(v.bytes(':'), v.length / 20, v.length / 10)) return false;
    if (!between(v.quotes(), v.length / 10, v.length / 6) || !between(v.bytes('+'), 100, 300)) return false;
    if (!between(v.bytes('='), v.bytes('+'), 500) || !v.counts(w::catch_, 1, 3)) return false;
    const auto runs_with = [&](WordId word) {
        const Pos run = v.first(word, v.length / 2);
        return handler - run < 2048 && between(v.count(word, run, handler), 1, 4) &&
               between(v.count(w::if_blank, run, handler), 1, 4);
    };
    if (!runs_with(w::eval) && !runs_with(w::new_function)) return false;
    const auto conditions = std::ranges::count_if(v.occurrences(w::if_blank, 1),
                                                  [&](i32 position) { return v.at(position + 3) == '('; });
    return conditions >= 1 && conditions <= 5 && opens_with_string_table(v, 30);
}

bool shell_executes_powershell(const JsRuleView& v) {
    if (v.length >= 2048 || !v.counts(w::var_blank, 1, 9)) return false;
    const Pos execute = v.first(w::shellexecute, v.seq(50, {w::activexobject, w::shell, w::application}));
    const TextSpan command = v.slice(execute, v.first(w::open, execute));
    if (!(execute < 100) || command.len <= v.length / 3) return false;
    if (v.bytes('-') <= v.bytes('(') || !between(v.bytes("-^"), 4, 100) || count_bytes(command, "-^") <= 3)
        return false;
    u8 buffer[2048];
    return v.holds_in_order(without_carets(command, buffer),
                            {w::powershell, w::executionpolicy, w::bypass, w::webclient, w::downloadfile,
                             w::http_colon_slash_slash, w::dot_exe});
}

// Thirty of the first forty character conversions are all that a function returns, in the first half.
bool has_character_functions(const JsRuleView& v) {
    i32 count = 0;
    for (const i32 call : at_most(v.occurrences(w::string_fromcharcode), 40)) {
        if (call <= 50 || v.count(w::function_blank, call - 50, call) != 1 ||
            v.count(w::return_, call - 10, call) != 1)
            continue;
        if (!v.has(w::var_blank, call - 50, call + 30) && ++count == 30) return call < v.length / 2;
    }
    return false;
}

Detection branches_to_powershell(const JsRuleView& v) {
    if (!between(v.length, 2000, 20000) || !v.has_any({w::function_blank, w::var_blank}, 0, 20)) return {};
    const i32 functions = v.count(w::function_blank);
    if (!between(functions, 3, 50) || functions <= v.length / 1200) return {};
    if (!v.has(w::return_) || !close_to(v.count(w::return_), functions, 3) ||
        !(v.first_of({w::else_, w::switch_}) > v.length / 10))
        return {};
    const Pos shell = v.first(w::cmd);
    u8 buffer[501];
    const TextSpan command =
        without_carets(v.slice(shell.or_else(v.first(w::dot_exe, v.length / 2)), v.length - 10), buffer);
    if (!v.holds_in_order(command,
                          {w::executionpolicy, w::bypass, w::webclient, w::downloadfile, w::dot_exe}))
        return {};
    return shell ? Detection{20322, kind::script_downloader} : Detection{20329, kind::script_downloader};
}

bool is_one_long_array(const JsRuleView& v) {
    if (!between(v.length, 32768, 262144) || v.digits >= 1024 || v.bytes("[]") >= 10) return false;
    if (!between(v.bytes(','), v.length / 8, v.length / 3) || v.punctuation <= v.length / 4) return false;
    if (!v.has_seq(100, {w::while_, w::eval}, v.length - 4096)) return false;
    const u8 top = stats_get_top_byte(v.histogram);
    if ((top != ',' && !is_quote(top)) || v.bytes(top) <= v.length / 8) return false;
    const Neighbours array = neighbours(v.occurrences(w::var_blank)).find([&](Neighbours pair) {
        return pair.gap() > v.length - 8192;
    });
    if (array.left >= v.length / 10 || array.right <= v.length / 2 ||
        v.has(w::function, array.left, array.right))
        return false;
    const TextSpan tail = v.window(array.right - 1024, 1024);
    return count_byte(v.window(array.left, 1024), '[') == 1 &&
           count_byte(tail.first(text_find_byte(tail, ';')), ']') == 1;
}

i32 top_separator_count(const JsRuleView& v) {
    i32 top = 0;
    for (u8 byte = ' '; byte < 128; ++byte) {
        if (!is_alnum(byte)) top = std::max(top, v.bytes(byte));
    }
    return top;
}

// clang-format off
constexpr JsRule RULES[] = {
    // One long string, decoded by a loop between two escaped evals.
    {20272, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 131072) || !v.counts(w::eval, 1, 3) || v.has(w::var_blank)) {
            return false;
        }
        const Pos first = v.seq(15, {w::eval, w::unescape});
        const Pos second = v.seq(15, {w::eval, w::unescape}, first + 10);
        return between(first, 1024, 4096) && between(second - first, 50, 100) &&
               v.has_all({w::for_, w::length, w::charat}, first, second) && v.bytes('"') < 10 &&
               v.bytes("()") < 10 && between(v.digits, v.length / 10, v.length / 4) &&
               count_byte(v.slice(0, first), '"') == 2 && count_byte(v.slice(101, first - 100), '"') == 0;
    }},
    // A downloader that tries a list of hosts in turn, with a ransom note and its commands behind it.
    {20273, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 6000, 10240)) return false;
        const i32 half = v.length / 2;
        const Pos start = v.first(w::var_blank);
        const Pos end = v.first(w::dot_run, v.length - 100);
        const Pos saved = v.seq(1500,
                                {w::expandenvironmentstrings, w::xmlhttp, w::adodb_stream, w::for_, w::send,
                                 w::responsebody, w::savetofile},
                                start);
        return start < 50 && end - start > half && between(v.count(w::var_blank, start, half), 5, 20) &&
               saved < half && v.first(w::bitcoin, (saved + v.length / 3).at_least(half) + 1) < end;
    }},
    // A long first string, whose characters are unmasked in a loop and evaluated at the very end.
    {20274, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 4096)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::var_blank, start + 4);
        if (!(start < 50 && code - start > v.length / 2)) return false;
        const Pos run = v.seq(400, {w::charcodeat, w::fromcharcode, w::eval_paren}, v.length / 2);
        return run > v.length - 100 && between(v.count(w::var_blank, start, run), 6, 15) &&
               v.has_seq(300, {w::var_blank, w::for_, w::length, w::charcodeat}, code) &&
               v.seq(v.length, {w::length, w::length}, start) < run;
    }},
    // Syllables in variables, joined into the member names of a download that waits in a loop.
    {20275, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2000, 5000)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos stream = v.first(w::wscript_bracket, v.length - v.length / 10);
        return start < 50 && v.length - stream >= 100 && stream - start > v.length - 1024 &&
               v.has(w::function_blank, start, stream) &&
               between(v.count(w::var_blank, start, stream), 11, 29) &&
               v.seq(100, {w::wscript_bracket, w::while_, w::try_}) < stream &&
               v.seq(150, {w::while_, w::wscript_bracket, w::catch_}) < stream;
    }},
    // A long string, cleaned by a global pattern and compiled with random keys until it runs.
    {20277, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 3000, 6000) && !between(v.length, 10240, 32768)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::var_blank, start + 4);
        if (!(start < 50 && code - start > v.length / 2)) return false;
        const Pos handler = v.first(w::catch_, code);
        const Pos loop = v.first(w::while_, handler);
        const i32 maths = v.count(w::math, code, loop);
        return handler - v.first(w::try_, code) < 300 && between(loop - code, 500, 2048) &&
               v.length - loop < 1024 && between(maths, 1, 10) &&
               v.count(w::array, code, loop) >= maths / 2 &&
               v.seq(150, {w::function_blank, w::array, w::return_, w::math},
                     v.seq(100, {w::function_blank, w::new_function}, code)) < loop &&
               contains(v.slice(code, v.first(w::function_blank, code) + 1), "/g");
    }},
    // An early test for the script host, then an array of concatenated pieces.
    {20278, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 5000, 16384) || v.digits >= v.length / 100) return false;
        const i32 quotes = v.bytes('"');
        if (!between(quotes, v.length / 14, v.length / 8) || !between(v.bytes('+'), quotes / 3, quotes) ||
            !between(quotes, v.bytes('='), 3 * v.bytes('='))) {
            return false;
        }
        const Pos host = v.first(w::wscript);
        const Pos attempt = v.seq(15, {w::false_, w::try_}, host);
        const Pos handler = v.first(w::catch_, attempt);
        const Pos array = v.seq(15, {w::new_blank, w::array}, attempt);
        return host < 300 && v.count(w::wscript) < 3 && handler - attempt < 100 && handler < 1024 &&
               array < v.length / 4 && between(v.count(w::var_blank, array), 6, 19) &&
               !v.whole(w::true_, array) && v.count(w::function_blank, array) < 5;
    }},
    // Pieces of code kept as the values of object literals and compiled as a function.
    {20280, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) ||
            !v.counts({{w::new_function, 1, 4}, {w::var_blank, 151, 249}})) {
            return false;
        }
        const Pos compile = v.first(w::new_function);
        const Pos handler = v.first(w::catch_, compile);
        const i32 colons = v.bytes(':');
        return handler > v.length / 2 && handler - compile > v.length / 100 && colons > v.length / 100 &&
               between(v.bytes(",'\""), 2 * colons + 1, 5 * colons - 1) &&
               v.counts({{w::function_blank, v.length / 1000 + 1, 99}, {w::return_, 6}}) &&
               close_to(v.count(w::return_), v.count(w::function_blank), 5) && opens_with_string_table(v, 10);
    }},
    // Hundreds of string variables ahead of a decoder that compiles them.
    {20281, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20000, 1048576)) return false;
        const Pos start = v.first(w::var_blank);
        const i32 assignments = v.bytes('=');
        if (!(start < 10) || assignments <= 100 || assignments <= v.length / 200) return false;
        const Pos loop = v.seq(100, {w::while_, w::length, w::array}, v.first(w::match, start));
        return v.seq(50, {w::new_function, w::var_blank}, v.seq(50, {w::string, w::parseint}, loop)) >
                   v.length / 2 &&
               v.counts(w::var_blank, assignments - 49, assignments - 1) &&
               between(v.bytes('\''), 2 * assignments, assignments + 1024) &&
               has_crowded_declarations(v, 30, v.length / 2);
    }},
    // An evaluated decoder, then the download of a VBScript that the console host runs.
    {20282, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2000, 5000)) return false;
        const Pos eval = v.first(w::eval);
        const Pos decoded = v.seq(50, {w::return_, w::split, w::join}, eval);
        if (!(eval < 20 && decoded < 1024 && decoded < v.length / 2 && between(decoded - eval, 500, 1024))) {
            return false;
        }
        const i32 lengths = v.count(w::length, eval, decoded);
        const i32 pushes = v.count(w::push, eval, decoded);
        const Pos request = v.seq(40, {w::open, w::false_, w::send}, decoded);
        const Pos handler = v.first(w::catch_, v.first(w::dot_responsetext, v.first(w::try_, request)));
        const Pos folder = v.first(w::percent_temp_percent, v.first(w::dot_vbs, handler));
        const Pos host = v.first(w::cscript, folder);
        return between(lengths, 4, 6) && v.count(w::for_, eval, decoded) < lengths &&
               between(v.count(w::var_blank, eval, decoded), 16, 29) && between(pushes, 3, 5) &&
               v.count(w::charcodeat, eval, decoded) >= pushes && v.count(w::null, decoded) < 5 &&
               handler < v.length / 2 && folder > v.length / 2 && v.length - host < 100 &&
               between(host - decoded, 1024, 3000);
    }},
    // Junk functions, then a long closing try block of declarations around an eval.
    {20283, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) ||
            !v.counts(w::function_blank, v.length / 300 + 1, v.length / 200 - 1)) {
            return false;
        }
        const ClosingTry block = find_closing_try(v);
        return between(v.bytes('='), 2 * v.count(w::function_blank), 4 * v.count(w::function_blank)) &&
               v.counts(w::var_blank, v.length / 150 + 1, v.length / 50 - 1) &&
               between(v.count(w::eval, block.attempt, block.handler), 1, 2) &&
               between(v.count(w::var_blank, block.attempt, block.handler), block.length() / 100 + 1,
                       block.length() / 50 - 1) &&
               between(block.length(), v.length / 5, v.length / 2) && v.bytes("'\"=") > v.length / 30;
    }},
    // Junk functions, then a shorter closing try block of declarations that compiles a function.
    {20284, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) ||
            !v.counts(w::function_blank, v.length / 300 + 1, v.length / 200 - 1)) {
            return false;
        }
        const ClosingTry block = find_closing_try(v);
        return v.bytes('=') > 2 * v.count(w::function_blank) &&
               v.counts(w::var_blank, v.length / 200 + 1, v.length / 50 - 1) &&
               between(v.count(w::new_function, block.attempt, block.handler), 1, 3) &&
               between(v.count(w::var_blank, block.attempt, block.handler), 11, 19) &&
               between(block.length(), v.length / 10, v.length / 5) && v.bytes("'\"=") > v.length / 30;
    }},
    // Twenty or more declarations made through eval.
    {20284, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20000, 32768) ||
            !v.counts(w::var_blank, v.length / 150 + 1, v.length / 80 - 1)) {
            return false;
        }
        const i32 calls = v.bytes('(');
        return v.counts({{w::function_blank, 6, 19}, {w::string_fromcharcode, 11, 29}, {w::eval, 21, 39}}) &&
               v.count(w::return_) > v.count(w::function_blank) &&
               std::min({calls, v.bytes(';'), v.bytes('=')}) > v.length / 30 && calls == v.bytes(')') &&
               between(v.bytes('+'), calls, 2 * calls) &&
               v.seq_repeated(20, 20, {w::eval, w::var_blank}, 1, 1);
    }},
    // Decoy objects that each hide one syllable, fetched by calls to name every member used.
    {20286, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768)) return false;
        const Pos start = v.first(w::function_blank);
        const Pos handler = v.first(w::catch_, v.length - 100);
        const Pos call =
            v.first(w::paren_close_unbracket_paren, v.seq(1024, {w::var_blank, w::return_}, start));
        const Pos next_call = v.first(w::paren_close_unbracket_paren, call + 1);
        return start < 10 && next_call < handler && handler - next_call < 1024;
    }},
    // Opens with a function among a few dozen that return pieces, and spells names through a character call and
    // eval.
    {20287, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 40000) || !v.has_all({w::wscript, w::string_fromcharcode})) return false;
        const i32 functions = v.count(w::function_blank);
        const Pos start = v.first(w::function_blank);
        const Pos body = v.first(w::var_blank, start + 500);
        return v.counts(
                   {{w::eval_paren, 1, 99}, {w::string_fromcharcode, 1, 4}, {w::function_blank, 4, 40}}) &&
               between(v.count(w::return_), functions, 4 * functions) &&
               v.count(w::var_blank) > 2 * functions && start < 10 && body < v.length / 10 &&
               body - start <= 2048 &&
               between(v.count(w::function_blank, start, body), (body - start) / 100, (body - start) / 20);
    }},
    // A mailed script that decodes a base64 program through an XML element, saves it and runs it.
    {20288, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20000, 65536) || !v.flag(VAR_ORIGIN_CONTAINER_A)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos decoder =
            v.seq(300, {w::createelement, w::bin_base64}, v.seq(100, {w::activexobject, w::msxml2}, start));
        const Pos run = v.first(w::dot_run, v.length - 100);
        return start < 10 && decoder < 1024 &&
               between(v.first(w::savetofile, decoder) - decoder, 1024, v.length / 4) &&
               run - start > 20000 && v.length - run <= 50;
    }},
    // Functions that return pieces, and a guarded eval just before the closing handler.
    {20295, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 13000, 32768) || v.has(w::document) ||
            !v.counts({{w::var_blank, 101, 299}, {w::return_, 31}})) {
            return false;
        }
        const Pos eval = v.first(w::eval, v.length / 2);
        const Pos handler = v.first(w::catch_, eval);
        const auto few = [&](WordId word) { return between(v.count(word, eval, handler), 1, 3); };
        return v.first(w::var_blank) < 200 && few(w::if_blank) && handler > v.length - 100 &&
               handler - eval < 4096 && between(v.bytes('='), v.length / 100, v.length / 20) &&
               v.bytes("'\"=") > v.length / 30 &&
               close_to(v.count(w::function_blank), v.count(w::return_), 5) &&
               (few(w::new_function) || few(w::eval));
    }},
    // A concatenated string of digits, and a loop that retries its decoding.
    {20290, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192) || v.digits <= v.length / 3) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::function_blank, start);
        const Pos loop = v.seq(50, {w::while_, w::length}, v.seq(100, {w::while_, w::try_, w::catch_}, code));
        return between(v.quotes(), v.bytes('+'), 3 * v.bytes('+')) && start < 50 &&
               code - start > v.length / 2 && between(v.length - loop, 50, 150) &&
               v.counts(w::function_blank, 4, 9) && v.count(w::return_) > v.count(w::function_blank) / 2;
    }},
    // A .NET object, serialised into one long base64 string, revived and invoked in memory.
    {20291, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768)) return false;
        const Pos start = v.seq(20, {w::function_blank, w::version});
        const Pos decoded = v.first(w::return_, v.first(w::activexobject, start));
        if (!(start < 20 && decoded < 1024)) return false;
        const Pos formatter = v.first(w::binaryformatter, decoded) - decoded;
        return between(v.count(w::activexobject, start, decoded), 1, 6) &&
               between(v.count(w::var_blank, start, decoded), 2, 12) &&
               between(v.count(w::base64, start, decoded), 1, 8) && v.count(w::write, start, decoded) <= 3 &&
               v.count(w::function_blank, start, decoded) <= 5 && formatter > 8192 &&
               formatter > v.length / 3;
    }},
    // Hundreds of variables, then a loop that compiles them until it succeeds.
    {20292, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768) || v.count(w::var_blank) <= v.length / 100) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::function_blank, start);
        if (!(start < 10 && code - start > v.length / 2) ||
            !between(v.count(w::var_blank, start, code), 151, 299)) {
            return false;
        }
        const Pos compile = v.seq(50, {w::function_blank, w::return_, w::new_function},
                                  v.seq(50, {w::function_blank, w::return_, w::array}, code));
        return v.has_seq(100, {w::while_, w::try_, w::catch_}, compile) &&
               has_crowded_declarations(v, 16, v.length / 2);
    }},
    // A table of string properties whose values are added up and run at the end.
    {20296, kind::script_downloader, runs_code_from_string_table},
    // A concatenated string in the first half, and a compact decoder after it.
    {20300, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10000, 20000) || !(v.first(w::var_blank) < 50) ||
            v.count(w::var_blank, 0, v.length / 2) >= 3) {
            return false;
        }
        const Pos code = v.first(w::var_blank, v.length / 2);
        const Pos handler = v.first(w::catch_, code);
        const auto count = [&](WordId word) { return v.count(word, code, handler); };
        return between(handler - code, 1024, 2048) && between(count(w::var_blank), 11, 29) &&
               between(count(w::function_blank), 4, 9) && count(w::return_) >= count(w::function_blank) - 2 &&
               between(count(w::while_), 1, 2) && between(count(w::unset_1520), 1, 7) &&
               between(v.bytes('"'), v.bytes('+'), 3 * v.bytes('+'));
    }},
    // Real statements lost among hundreds of idle tests of constants and trigonometric functions.
    {20304, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768)) return false;
        const Pos early = v.first(w::math_acos_paren, v.length / 15);
        const i32 strings = v.count(w::eq_blank_quote);
        // A search in a constant string, closely followed by more tests, one of a mathematical function.
        const Pos search = v.seq(30, {w::if_paren, w::lastindexof}, 1025);
        const Pos tests = v.seq(300, {w::if_paren, w::math, w::if_paren, w::var_blank, w::if_paren}, search);
        return early <= v.length / 6 && v.first(w::return_, v.length - 100) - early > v.length / 2 &&
               between(strings, 151, 249) && v.count(w::parseint) < strings / 2 &&
               between(tests - search, 100, 300);
    }},
    // One-line helpers for each operation of a cipher whose strings are runs of three-digit codes.
    {20305, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384) || !v.has(w::new_blank)) return false;
        const i32 functions = v.count(w::function_blank);
        const Pos helpers = v.seq_repeated(3, 400, {w::function_blank, w::var_blank, w::return_});
        // The closing statements come long after the helpers.
        const Pos end = v.seq(200, {w::var_blank, w::var_blank}, v.length - 200);
        return between(functions, 6, 40) && close_to(v.count(w::return_), functions, 5) &&
               between(v.count(w::var_blank), 3 * functions, 10 * functions) &&
               end - helpers > v.length / 2 && end > v.length - 100;
    }},
    // A command line with several switches, spelt in character codes and handed to the shell.
    {20307, kind::script_command_launcher, [](const JsRuleView& v) {
        if (!between(v.length, 500, 2048) || !v.counts(w::n32_45_comma, 5, 9)) return false;
        const Pos shell = v.seq(40, {w::activexobject, w::shell});
        const Pos command = v.seq(400, {w::var_blank, w::string_fromcharcode}, shell);
        return shell < 100 &&
               v.seq(400, {w::var_blank, w::shellexecute}, command) - command > v.length / 2 &&
               v.digits > v.length / 2;
    }},
    // A PowerShell download, broken up by carets and started through the shell.
    {20308, kind::script_command_launcher, shell_executes_powershell},
    // Hundreds of functions that each pick a value out of an object, and an eval in a handler.
    {20311, kind::script_command_launcher, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 65536) || v.digits >= 1024 || v.bytes(':') <= 1024) return false;
        const i32 functions = v.count(w::function_blank);
        const i32 quotes = v.bytes('"');
        const Pos body = v.seq(50, {w::function_blank, w::var_blank});
        return v.seq(50, {w::try_, w::catch_, w::eval}) > v.length / 2 &&
               between(functions, 101, v.length / 2 - 1) &&
               v.counts({{w::return_, 101}, {w::var_blank, 51, functions - 1}}) &&
               close_to(v.count(w::return_), functions, 5) &&
               between(v.punctuation, v.length / 10, v.length / 4) &&
               between(v.bytes('['), v.length / 300, v.length / 200) &&
               close_to(2 * v.bytes(':'), quotes, 200) &&
               between(2 * v.bytes(','), quotes - 1024, quotes + 100) &&
               between(v.bytes('('), v.length / 200, v.length / 100) &&
               between(v.first(w::return_, body) - body, 100, 500);
    }},
    // One concatenation that fills the file, compiled with random keys in a loop.
    {20315, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384) || !between(v.bytes('"'), v.bytes('+'), 3 * v.bytes('+'))) {
            return false;
        }
        if (!v.has(w::random) || !v.counts({{w::var_blank, 1, 9}, {w::function, 3, 9}})) return false;
        if (v.count(w::return_) <= v.count(w::function) / 2 ||
            !close_to(v.count(w::return_), v.count(w::function), 2)) {
            return false;
        }
        const auto fills_file = [&](Neighbours pair) { return pair.gap() > v.length - 2048; };
        return (v.has_seq(80, {w::while_, w::try_, w::catch_}) ||
                v.has_seq(120, {w::for_, w::try_, w::catch_}) ||
                v.has_seq(80, {w::try_, w::catch_, w::while_})) &&
               v.has_seq(50, {w::function_blank, w::return_, w::new_function}) &&
               (neighbours(v.occurrences(w::var_blank)).any(fills_file) ||
                v.last(w::var_blank, v.length) < 2048);
    }},
    // A delay loop, then an enciphered script that is written to a file and run.
    {20316, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || v.digits >= 500) return false;
        const Pos delay = v.seq(60, {w::var_blank, w::while_});
        const Pos loop = v.seq(300, {w::function_blank, w::while_, w::length}, delay);
        const Pos helpers = v.seq(400, {w::function_blank, w::return_, w::charcodeat}, loop);
        return delay < 100 && helpers - loop > v.length / 2 &&
               v.has_seq(200, {w::opentextfile, w::dot_write, w::close}, helpers) &&
               v.has_seq(100, {w::function_blank, w::dot_run}, helpers);
    }},
    // A short head of splits and joins, then an eval of one huge string.
    {20318, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.size, 65536, 262144) || v.count(w::var_blank) <= 10 || v.bytes('"') >= 3) return false;
        const Pos eval = v.first(w::eval);
        const i32 splits = v.count(w::split, 0, eval);
        return eval < 1024 && eval < v.length / 200 && between(splits, 1, 7) &&
               v.count(w::join, 0, eval) == splits && between(v.count(w::var_blank, 0, eval), 1, 19) &&
               v.has_none({w::var_blank, w::function}, eval) && count_byte(v.window(eval, 4096), '"') == 1;
    }},
    // Mostly comments; the rest is an array of codes that a short tail decodes, joins and evaluates.
    {20319, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.size, 131072, 2097152) || !between(v.length, v.size / 10, v.size - 131072)) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        const Pos loop = v.seq(80, {w::for_, w::length}, start);
        return start < 50 && v.count(w::var_blank) <= 2 && loop - start > v.length - 8192 &&
               v.has_none({w::function}, 0, loop) &&
               between(v.count(w::push, start, loop), v.length / 1000, v.length / 30) &&
               v.has(w::push, loop) && v.has_any({w::join, w::concat}, loop) &&
               v.has_any({w::eval, w::new_function}, loop) &&
               v.has_seq(15, {w::string, w::fromcharcode}, loop);
    }},
    // A function for each character, and a closing loop that evaluates their sum.
    {20320, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 65536) || !between(v.digits, v.length / 15, v.length / 5)) return false;
        if (!v.counts({{w::break_, 1, 2}, {w::parseint, 1, 1}, {w::eval, 2, 39}, {w::catch_, 1, 4}})) {
            return false;
        }
        const Pos handler = v.first(w::catch_);
        const i32 returns = v.count(w::return_);
        const i32 variables = v.count(w::var_blank);
        return v.count(w::while_, v.length - 1024) == 1 && v.has(w::break_, v.length - 100) &&
               handler > v.length / 4 && between(returns - v.count(w::function_blank), 0, 100) &&
               between(variables - returns, 0, 100) &&
               between(v.count(w::string_fromcharcode, 0, handler), variables / 10, variables) &&
               has_character_functions(v);
    }},
    // Junk functions, then a branch that holds a PowerShell download broken up by carets: run through cmd
    // (20322) or without it (20329).
    {branches_to_powershell},
    // A long table of numbers and its decoder, which spell the strings of a script-host downloader.
    {20326, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 10240) || v.digits <= v.length / 3) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::var_blank, start + 4);
        const Pos run = v.first(w::dot_run).or_else(v.first(w::eval_paren, v.length / 2));
        return start < 50 && code - start > v.length / 10 &&
               v.has_all({w::function, w::for_, w::length, w::fromcharcode, w::return_}, start, code) &&
               between(v.count(w::var_blank, code), 1, 9) &&
               v.has_all({w::wscript, w::object, w::open, w::send}) && run - start > v.length - 512;
    }},
    // One array across the whole file, and a closing loop that evaluates it.
    {20327, kind::script_downloader, is_one_long_array},
    // Functions full of object literals, all added up in a closing switch.
    {20330, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20000, 80000) || v.digits >= 1024) return false;
        const i32 functions = v.count(w::function_blank);
        if (!between(functions, 101, v.length / 100 - 1) || functions >= v.bytes(':')) return false;
        const Pos branch = v.first(w::switch_, v.length / 2);
        const Pos sum = v.first(w::var_blank, branch - 2048);
        return close_to(v.count(w::return_), functions, 9) && close_to(v.count(w::var_blank), functions, 9) &&
               v.length - branch < v.length / 10 && v.has(w::new_function, branch - 2048, branch + 2048) &&
               v.count(w::var_blank, branch) < 3 && v.count(w::function_blank, branch) < 3 &&
               v.punctuation > v.length / 10 && v.bytes('+') > 100 &&
               between(v.bytes('+'), v.digits / 10, v.digits / 2) &&
               between(v.bytes(':'), v.length / 50, v.length / 20) &&
               count_byte(v.rest(sum), '+') > v.bytes('+') - 10 &&
               count_byte(v.rest(std::max(*sum, *branch + 1)), ':') < std::min(5, v.bytes(':') / 100);
    }},
    // An archived script that evaluates one huge string after taking a separator out.
    {20332, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 131072, 1048576) || !v.flag(VAR_ORIGIN_CONTAINER_A)) return false;
        const Pos eval = v.first(w::eval);
        return eval < 200 && v.seq(80, {w::split, w::join}, eval) - eval > v.length - 1024 &&
               v.punctuation > v.length / 15 &&
               top_separator_count(v) > std::max(v.length / 20, v.punctuation / 2);
    }},
    // A mailed script that opens with its decoder and carries the rest as a list of numbers.
    {20333, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 1048576) || !v.flag(VAR_ORIGIN_CONTAINER_A)) return false;
        const Pos start = v.first(w::function_blank);
        const Pos loop =
            v.seq(300, {w::for_, w::length}, v.seq(100, {w::function_blank, w::var_blank}, start));
        const Pos end = v.seq(300, {w::fromcharcode, w::return_}, loop);
        return start < 50 && end - start < 1024 && between(v.count(w::var_blank, start, end), 1, 9) &&
               between(v.count(w::for_, start, end), 1, 3) && between(v.count(w::length, start, end), 1, 3) &&
               v.has(w::string, start, end) && v.digits > v.length / 20 &&
               between(v.punctuation, v.length / 6, v.length / 3);
    }},
    // An archived script that carries a reversed base64 program, saves it and runs it.
    {20334, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 262144, 1048576) || !v.flag(VAR_ORIGIN_CONTAINER_A) || v.bytes(' ') >= 1024) {
            return false;
        }
        const Pos decode =
            v.seq(80, {w::dot_exe, w::dot_open, w::enc, w::base64},
                  v.seq(100, {w::activexobject, w::adodb_stream, w::wscript_shell}, v.length - 1024));
        return v.counts({{w::var_blank, 201}, {w::reverse, 1, 4}, {w::function_blank, 1, 99}}) &&
               v.count(w::return_) > v.count(w::function_blank) &&
               v.has_seq(100, {w::dot_write, w::dot_savetofile, w::close, w::dot_run}, decode);
    }},
    // A packed script whose word list spells out a download and PowerShell.
    {60160, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 16385, 65535) || !(v.first(w::eval) < 10) ||
            !v.has_any({w::unset_80, w::unset_1365, w::chrome})) {
            return false;
        }
        const Pos request = v.first(w::xmlhttp);
        const Pos middle = v.first(w::unset_299, request);
        return request > v.length / 2 && between(middle - request, 300, 500) &&
               between(v.first(w::appdata, middle) - middle, 300, 500) &&
               words_follow_bars(
                   v, {w::msxml2, w::xmlhttp, w::unset_477, w::unset_1811, w::unset_1337, w::unset_178,
                       w::unset_1644, w::exec, w::unset_281, w::unset_299, w::savetofile, w::appdata,
                       w::powershell, w::executionpolicy, w::unset_291});
    }},
};
// clang-format on

}  // namespace

constinit const JsRuleTable JS_ASSEMBLED_CODE_RULES = RULES;

}  // namespace zq
