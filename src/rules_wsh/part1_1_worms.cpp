// Script worms and infectors, and the simplest ways of hiding them from a reader.
#include "rules_wsh/scanners.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

// Whether the variable handed to Execute is assigned near the top from the next function that is declared.
bool executes_decoded_variable(const RuleView& v, Pos execute) {
    const Pos open = v.find_bytes(execute + 7, 40, "(");
    const Pos close = v.find_bytes(open + 1, 40, ")");
    const TextSpan header = v.window(v.first(w::function, open + 1) + 9, 20);
    const u8* first_name_byte = std::ranges::find_if(header, is_name);
    if (!close || first_name_byte == header.end()) return false;
    const Pos name = v.position_of({first_name_byte, 1});
    const TextSpan decoder = v.slice(name, v.find_bytes(name, 20, "("));
    if (decoder.empty()) return false;

    for (const TextSpan equals : {"=", " =", "= ", " = "}) {
        u8 statement[72];
        u8* end = statement;
        for (const TextSpan piece : {v.slice(open + 1, close), equals, decoder, TextSpan("(")})
            end = std::ranges::copy(piece, end).out;
        if (is_named_early(v, TextSpan(statement, static_cast<i32>(end - statement)).first(48), 1000))
            return true;
    }
    return false;
}

// The name that the result of the Split at this position is assigned to.
TextSpan name_assigned_from(const RuleView& v, Pos split) {
    if (!split) return {};
    const i32 nearest = std::max(*split - 9, 1);
    i32 last = *split;
    while (last >= nearest && v.at(last) != '=') --last;
    while (last >= nearest && !is_name(v.at(last))) --last;
    if (last < nearest) return {};
    i32 before = last;
    while (before >= 1 && last - before < 149 && is_name(v.at(before)) && v.at(before) != ':') --before;
    return before >= 1 && last - before < 149 ? v.slice(before + 1, last + 1) : TextSpan();
}

// The array that a script of few literals splits its data into and walks up to its UBound; empty for any
// other.
TextSpan walked_array_name(const RuleView& v) {
    if (v.length <= 20000 || !between(v.bytes('"'), 1, 32)) return {};
    const Pos execute = v.seq(1000, {w::split, w::ubound, w::next, w::execute});
    if (!(execute > v.length - v.length / 10) || (v.bytes('"') >= 15 && !v.has(w::adodb_stream, execute)))
        return {};
    const Pos split = v.first(w::split, execute - 1000);
    const TextSpan array = name_assigned_from(v, split);
    const TextSpan bound = v.rest(v.first(w::ubound, split) + 6);
    const TextSpan rest =
        bound.from(bound.offset_of(std::find_if(bound.begin(), bound.first(10).end(), is_name)));
    const i32 length = text_skip_class(rest.first(150), CC_NAME);
    return bound.len - rest.len < 10 && length < std::min(rest.len, 150) &&
                   contains(array, rest.first(length))
               ? array
               : TextSpan();
}

// Whether the first two double quotes of the text are more than `length` bytes apart.
bool first_string_is_longer(TextSpan text, i32 length) {
    const TextSpan rest = text.from(text_find_byte(text, '"') + 1);
    const i32 close = text_find_byte(rest, '"');
    return close < rest.len && close + 1 > length;
}

bool has_string_of_half_the_text(const RuleView& v, TextSpan name) {
    if (first_string_is_longer(v.rest(find(v.text, name) + name.len), v.length / 2)) return true;
    for (Pos open = find(v.text, "\""); open;) {
        const Pos close = v.find_bytes(open + 1, v.length, "\"");
        if (close - open > v.length / 2) return true;
        open = v.find_bytes(close + 1, v.length, "\"");
    }
    return false;
}

// The bytes that a given number of Chr calls joined by '&' take, with these further signs.
i32 chr_call_bytes(const RuleView& v, i32 calls, TextSpan signs) {
    return 3 * calls + v.bytes("()&") + v.bytes(signs) + v.digits;
}

// In the first statement, a name that is appended to itself twice in a row.
bool opens_with_repeated_name(const RuleView& v) {
    Pos start;
    for (i32 i = 0; i < 200; ++i) {
        if (!start && v.at(i) == '=' && v.at(i + 1) >= 'a') start = i + 1;
        if (!start || v.at(i) != '&') continue;
        const TextSpan name = v.slice(start, i);
        const Pos again = v.find_bytes(i, 200, name);
        if (again && v.window(again + name.len + 1, name.len) == name) return true;
    }
    return false;
}

// clang-format off
constexpr Rule RULES[] = {
    // Two forms of a split list of expressions that are evaluated into characters and executed.
    {271, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::ubound, w::split, w::chr, w::eval, w::execute, w::rechange});
    }},
    {275, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::ubound, w::split, w::chr, w::eval, w::chr_eval_paren});
    }},
    // A loop that turns hexadecimal pairs into characters and executes them.
    {277, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::execute, w::len, w::chr, w::do_while, w::isnumeric, w::left, w::mid, w::chr_h});
    }},
    // A large script with few words of its own that reverses its strings.
    {195, kind::script_encrypted, [](const RuleView& v) {
        return v.size > 15000 && v.count(w::unset_1105) > 4 &&
               v.has_all({w::strreverse, w::unset_1090, w::unset_1020}) && v.total_words() < 70;
    }},
    // An XOR decoder in the first lines, and nothing but data after it.
    {299, kind::script_encrypted, [](const RuleView& v) {
        if (!between(v.length, 8192, 65536)) return false;
        const Pos start = v.first(w::unset_1591);
        return start < 100 &&
               v.seq(200, {w::split, w::mid, w::len, w::ubound, w::xor_, w::next, w::execute}, start) <
                   v.length / 30 &&
               v.has_none({w::unset_1124, w::unset_1667, w::dot_xmlhttp, w::unset_1755});
    }},
    // An executable carried as hexadecimal text.
    {120, kind::script_packed, [](const RuleView& v) {
        return v.has_all({w::n4d5a900003000000, w::n546869732070726f6772616d});
    }},
    // A worm that writes a file, registers it and runs it.
    {30054, kind::script_injected, [](const RuleView& v) {
        if (!between(v.length, 9001, 299999)) return false;
        const Pos file =
            v.seq(80, {w::createtextfile, w::unset_1643}, v.seq(20, {w::unset_165, w::unset_993}) + 1);
        const Pos registry =
            v.seq(200, {w::createobject, w::wscript_shell, w::regwrite, w::unset_1358}, file + 1);
        return v.has_seq(100, {w::createobject, w::wscript_shell, w::dot_run, w::unset_96}, registry + 1);
    }},
    // An autorun file whose every verb starts a script.
    {30316, kind::script_injected, [](const RuleView& v) {
        if (!between(v.size, 2501, 4999)) return false;
        const Pos section = v.first(w::bracket_autorun_unbracket);
        return v.count(w::shell, section) == 3 && v.count(w::dot_js, section) == 4 &&
               v.has_seq(40, {w::shell, w::open, w::command, w::dot_js}, section) &&
               v.has_seq(30, {w::shellexecute, w::dot_js}, section) &&
               v.has_seq(40, {w::shell, w::explore, w::dot_js}, section) &&
               v.has_seq(30, {w::open, w::dot_js}, section);
    }},
    // The markers of a script infector.
    {470, kind::script_infector, [](const RuleView& v) {
        return v.has_all({w::keyarr_paren, w::thistext}) && v.count(w::search) < 50;
    }},
    // A character loop and Execute in a script of one known size.
    {530, kind::suspicious_script, [](const RuleView& v) {
        return between(v.size, 11000, 12000) &&
               v.has_all({w::for_, w::len, w::mid, w::next, w::execute, w::unset_1472});
    }},
    // The marker of another infector.
    {488, kind::script_infector, [](const RuleView& v) { return v.has(w::kjcreatemilieu); }},
    // The two neighbouring markers of a known worm.
    // The word whose count it bounds has no text yet, so that check is empty today.
    {114, kind::script_known_threat, [](const RuleView& v) {
        return v.has_seq(19, {w::barok, w::dash_loveletter}) && v.has(w::on_error_resume_next) &&
               v.has_none(
                   {w::unset_1404, w::dot_jar, w::unset_550, w::unset_704, w::unset_727, w::unset_1275}) &&
               v.count(w::unset_549) < 5;
    }},
    // A plain download of an executable that is saved through a stream.
    {30058, kind::script_injected, [](const RuleView& v) {
        return v.size < 20000 && between(v.length, 201, 19999) &&
               v.has_seq(200, {w::http_colon_slash_slash, w::dot_exe}) &&
               v.has_seq(220, {w::adodb_stream, w::dot_write, w::dot_savetofile, w::dot_exe},
                         v.seq(200, {w::dot_xmlhttp, w::get}) + 1);
    }},
    // A known marker in a script that ignores errors and starts programs.
    {437, kind::script_packed, [](const RuleView& v) {
        return v.has_all({w::backslash_policies_system_enablelua, w::on_error_resume_next, w::shellexecute,
                          w::wscript_shell}) &&
               v.has_none({w::unset_1641, w::unset_1564, w::unset_1404, w::unset_15,
                           w::hash_bang_slash_bin_bash, w::unset_309, w::unset_1370, w::unset_1820,
                           w::unset_528, w::unset_744, w::unset_318});
    }},
    // A shell object next to a command that is put together by replacements.
    {493, kind::suspicious_script, [](const RuleView& v) {
        return v.has_seq(300, {w::wscript_shell, w::replace, w::replace, w::unset_1079}) &&
               v.has_none({w::unset_358, w::unset_1506});
    }},
    // An autorun file that starts the script host.
    {30033, kind::script_injected, [](const RuleView& v) {
        return between(v.length, 401, 20999) &&
               v.has_seq(100, {w::open, w::command, w::wscript_exe},
                         v.seq(300, {w::bracket_autorun_unbracket, w::shellexecute, w::wscript_exe}) + 1);
    }},
    // Unescaped data written to a file in a special folder and run.
    {411, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all(
                   {w::createtextfile, w::createobject, w::unescape, w::dot_open, w::getspecialfolder}) &&
               v.has_none(
                   {w::unset_945, w::prototype, w::unset_165, w::unset_1138, w::unset_1544, w::unset_1390}) &&
               (v.has_any({w::dot_run, w::shellexecute}) || v.has_seq(100, {w::unset_1177, w::unset_846}));
    }},
    // A keyed XOR decryption whose result is executed.
    {50102, kind::script_injected_loader, [](const RuleView& v) {
        return v.length > 29000 &&
               v.has_seq(250, {w::for_, w::data, w::chr, w::len, w::input, w::chr, w::eval_paren, w::chr,
                               w::mid, w::data, w::input, w::xor_, w::value, w::mod}) &&
               v.has_seq(30, {w::function, w::execute, w::decrypt, w::chr});
    }},
    // A short array of character codes that is executed.
    {10018, kind::html_malicious_page, [](const RuleView& v) {
        return v.length < 4000 && v.has_seq(100, {w::for_, w::ubound, w::chr, w::next, w::execute}) &&
               v.has(w::array) && stats_has_digits_over_e(v.histogram) &&
               stats_get_punct_count(v.histogram) > 250;
    }},
    // One declaration, 80 KB of data, and an alternating decoder in the last lines.
    {60004, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 80000 || v.count(w::dim_blank) != 1) return false;
        const Pos execute = v.seq(500, {w::for_, w::len, w::mod, w::mid, w::chr, w::chr, w::end_if, w::chr,
                                        w::end_if, w::end_if, w::next, w::execute});
        return execute > v.length - 300 && execute - v.first(w::dim_blank) > v.length - 5000;
    }},
    // A list assigned in the first line, and split, walked and executed in the last.
    {60006, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 50000) return false;
        const Pos bound = v.seq(250, {w::split, w::for_, w::ubound});
        return bound > v.length - 500 && v.has_seq(250, {w::chr, w::next, w::execute}, bound + 1) &&
               is_named_early(v, short_argument_at(v, bound + 6), 40);
    }},
    // A base64 decoder whose result is executed.
    {60008, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 13000) return false;
        const Pos alphabet =
            v.first_of({w::abcdefghijklmnopqrstuvwxyz012345_plus_slash, w::abcdefghijklmnopqrstuvwxyz012345});
        const Pos end = v.first(w::end_function, alphabet);
        return end - alphabet < 2000 && between(v.count(w::end_function, v.first(w::execute)), 2, 4) &&
               executes_decoded_variable(v, v.first(w::execute, end / 2));
    }},
    // Few literals, split into an array that is walked and executed at the end.
    {60019, kind::vbscript_obfuscated, [](const RuleView& v) { return !walked_array_name(v).empty(); }},
    // The narrower case, for hosts that switch 60019 off: one literal is half the script.
    {60020, kind::vbscript_obfuscated, [](const RuleView& v) {
        const TextSpan array = walked_array_name(v);
        return !array.empty() && has_string_of_half_the_text(v, array);
    }},
    // A worm that decodes its code and takes over the icon of folders.
    {60012, kind::vbscript_obfuscated, [](const RuleView& v) {
        return between(v.length, 5001, 49999) && v.count(w::wscript) > 10 &&
               v.has_seq(1000, {w::wscript, w::createobject, w::wscript_shell, w::createobject,
                                w::scripting_filesystemobject, w::createobject, w::msxml2_xmlhttp}) &&
               v.has_seq(100, {w::createobject, w::adodb_stream}) &&
               v.has_all({w::ubound, w::split, w::replace, w::eval, w::execute, w::regwrite}) &&
               contains(v.text, "hkey_local_machine\\software\\classes\\folder\\defaulticon\\");
    }},
    // Hundreds of hexadecimal conversions that are reversed and executed.
    {60014, kind::vbscript_obfuscated, [](const RuleView& v) {
        return v.length > 10000 && v.has(w::on_error_resume_next, 0, 200) && v.has(w::wscript, 0, 500) &&
               v.has_all({w::execute, w::strreverse}) && v.count(w::quote_amp_h) > v.length / 100 &&
               v.count(w::clng) > v.length / 200;
    }},
    // The array-resizing exploit of the VBScript engine, by its type checks.
    {60021, kind::html_dropper, [](const RuleView& v) {
        return v.has(w::on_error_resume_next, 0, 200) &&
               v.has_seq(500, {w::redim_preserve, w::isobject, w::vartype}) &&
               v.counts({{w::isobject, 3, v.count(w::vartype) - 1},
                         {w::redim, 5},
                         {w::redim_preserve, 3, v.count(w::redim) - 1}});
    }},
    // Two forms of a worm that writes both Run keys.
    {50103, kind::vbscript_obfuscated, [](const RuleView& v) {
        return v.length > 3700 &&
               v.has_seq(100, {w::wscript, w::createobject, w::wscript_shell, w::createobject,
                               w::scripting_filesystemobject}) &&
               v.has(w::on_error_resume_next, 0, 30) && v.has(w::wscript, 0, 100) &&
               v.has_all({w::execute, w::replace, w::ubound}) &&
               v.has_seq(175, {w::regwrite, w::backslash_microsoft_windows_backslash, w::run, w::regwrite,
                               w::backslash_microsoft_windows_backslash, w::run});
    }},
    {50104, kind::vbscript_obfuscated, [](const RuleView& v) {
        return between(v.length, 4401, 9499) &&
               v.has_seq(100, {w::wscript, w::createobject, w::wscript_shell, w::createobject,
                               w::scripting_filesystemobject}) &&
               v.has(w::on_error_resume_next, 0, 1000) && v.has(w::wscript, 0, 500) &&
               v.has_all({w::replace, w::ubound}) &&
               v.has_seq(280, {w::regwrite, w::backslash_microsoft_windows_backslash, w::run, w::regwrite,
                               w::backslash_microsoft_windows_backslash, w::run});
    }},
    // Nothing but Chr calls over small sums, executed at the end.
    {20024, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 81920 || v.count(w::execute) != 1) return false;
        const Pos execute = v.first(w::execute);
        return execute > 81920 && v.count(w::chr) > execute / 16 &&
               chr_call_bytes(v, v.count(w::chr), " /-+") > execute - 1000;
    }},
    // Execute first, and nothing but Chr calls after it.
    {20024, kind::vbscript_obfuscated, [](const RuleView& v) {
        return v.length > 4096 && v.size > 10240 && v.first(w::execute) < 100 && v.count(w::execute) < 3 &&
               v.count(w::chr) > v.length / 10 && chr_call_bytes(v, v.count(w::chr), "") > v.length - 300;
    }},
    // Execute first, then a huge script of Chr calls in longer expressions.
    {20024, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 163840 || v.count(w::execute) >= 3) return false;
        const Pos first = v.first(w::chr, v.first(w::execute));
        const Pos second = v.first(w::chr, first + 1);
        return second < 100 && second - first < 30 && v.count(w::chr) > v.length / second &&
               chr_call_bytes(v, v.count(w::chr), "") > v.length / 2;
    }},
    // A hexadecimal decoder whose Mid reads the variable that opens the script.
    {20025, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (!between(v.size, 10241, 16383) || v.length <= 4096) return false;
        const Pos execute = v.first(w::execute);
        const Pos loop = v.seq(30, {w::function, w::for_}, execute - 200);
        const Pos mid = v.seq(30, {w::quote_amp_h, w::mid}, execute - 100);
        if (!(execute > 3000 && mid + 30 < v.length) || v.at(mid + 3) != '(') return false;
        const TextSpan arguments = v.window(mid + 4, 20);
        const TextSpan name =
            arguments.first(std::min(text_find_byte(arguments, ','), text_find_byte(arguments, ' ')));
        return between(name.len, 5, 19) && v.find_bytes(loop, name.len + 50, name) &&
               is_named_early(v, name, name.len + 10);
    }},
    // Hundreds of lines that append to one variable, executed at the end.
    {20026, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 20480 || v.length <= v.size / 4 || v.bytes('&') <= 200) return false;
        const Pos execute = v.first(w::execute);
        return between(v.bytes('='), v.bytes('&') + 1, 2 * v.bytes('&') + 9) && execute > v.length / 2 &&
               v.has(w::end_function, v.first(w::next, execute - 200)) && opens_with_repeated_name(v);
    }},
    // Thousands of decrypt calls, one for each character.
    {20027, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 204800 || v.bytes('&') <= 5000 || v.bytes('"') <= 10000 || v.bytes('#') <= 5000) {
            return false;
        }
        const Pos execute = v.first(w::execute);
        const i32 calls = v.count(w::decrypt, 0, execute);
        const i32 reversals = v.count(w::strreverse) > 5000 ? v.count(w::strreverse) : 0;
        return calls > 5000 && 7 * calls + v.bytes("rka,)(!#&\"") + 10 * reversals > execute / 3;
    }},
    // A loop over the characters of the variable that opens the script, then Execute.
    {20029, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 4096) return false;
        const Pos length = v.seq(40, {w::for_, w::len});
        const Pos mid = v.seq(20, {w::chr, w::mid}, length);
        const Pos execute = v.first(w::execute, length);
        const Pos start = v.find_bytes(length + 3, 17, "(") + 1;
        const TextSpan name = v.slice(start, v.find_bytes(start, length + 20 - start, ")"));
        return execute > mid && execute > 4000 && mid < length + 150 && between(name.len, 5, 9) &&
               start + 2 * name.len < execute && is_named_early(v, name, name.len + 50) &&
               v.find_bytes(mid, 2 * name.len, name);
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable WSH_WORM_RULES = RULES;

}  // namespace zq
