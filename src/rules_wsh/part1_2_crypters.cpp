// VBScript crypters: data in a variable at the top, a decoder and Execute at the bottom.
#include "rules/techniques.h"
#include "rules_wsh/scanners.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

// A function whose long name and parameter both stand in the first statement, the parameter twice.
bool opens_with_call_of(const RuleView& v, Pos function) {
    const Pos name = v.find_bytes(function + 8, 42, " ") + 1;
    const Pos open = v.find_bytes(name, function + 50 - name, "(");
    if (!(open + 10 < v.length && open - name >= 16)) return false;
    const TextSpan rest = v.window(open + 1, 10);
    const TextSpan parameter = rest.first(text_find_byte(rest, ')'));
    const Pos first = v.find_bytes(0, parameter.len + 10, parameter);
    const Pos second = v.find_bytes(first + parameter.len, parameter.len + 10, parameter);
    return parameter.len >= 3 && v.find_bytes(second + parameter.len, open - name + 20, v.slice(name, open));
}

// The function's name has six letters or more and, unless it is very long, recurs at once.
bool function_name_recurs(const RuleView& v, Pos function) {
    const TextSpan header = v.window(function + 8, 12);
    const TextSpan rest = header.from(header.offset_of(std::ranges::find_if(header, is_letter)));
    const i32 letters = text_skip_class(rest, CC_LETTER);
    return letters >= 6 &&
           (letters == rest.len || v.find_bytes(v.position_of(rest) + letters, 20, rest.first(letters - 1)));
}

// The end of the last function of a script that splits 40 KB of data and executes it.
Pos end_of_split_crypter(const RuleView& v) {
    const Pos split = v.first(w::split);
    if (!(split > 40960)) return {};
    const Pos end = v.first(w::end_function, split);
    const Pos function =
        v.seq(80, {w::next, w::execute, w::function}, v.first(w::chr, v.first(w::ubound, split)));
    return v.seq(150, {w::for_, w::mid}, function) < end ? end : Pos();
}

// Ten assignments of one-character strings in the first hundred bytes, before any '&'.
bool opens_with_alphabet(const RuleView& v) {
    i32 letters = 0;
    for (i32 i = 0; i < 100 && letters < 10 && v.at(i) != '&'; ++i) {
        if (!v.matches(i, "=\"A\"")) continue;
        ++letters;
        i += 3;
    }
    return letters == 10;
}

// One of the second and third functions after `from` is called in the first fifty bytes.
bool later_function_is_called_first(const RuleView& v, Pos function) {
    for (i32 tried = 0; tried < 2; ++tried) {
        function = v.first(w::function, v.first(w::end_function, function + 1) + 10);
        if (v.length - function > 20 && is_named_early(v, wshrules_find_name(v.window(function + 8, 20)), 50))
            return true;
    }
    return false;
}

// Whether the call at this position takes one name, which occurs in the first `early` bytes.
bool passes_opening_variable(const RuleView& v, Pos call, i32 length, i32 early) {
    return call + length < v.length && is_named_early(v, sole_name_argument(v.window(call, length)), early);
}

// clang-format off
constexpr Rule RULES[] = {
    // A long list split at a common separator; both variables are named where they should be.
    {20030, kind::vbscript_obfuscated, [](const RuleView& v) {
        const Pos split = v.first(w::split);
        if (!(split > 32768 && v.length > split + 60)) return false;
        const Pos bound = v.first(w::ubound, split);
        const Pos loop = v.seq_of(300, {{w::for_, w::ubound}, {w::while_, w::ubound}}, split);
        if (!(bound < split + 500 && loop > split) || !v.has(w::execute, bound)) return false;
        const CallArguments call = wshrules_parse_call_args(v.window(split + 5, loop - split));
        const CallArguments walked = wshrules_parse_call_args(v.window(loop + 6, 100));
        const TextSpan data = call.args[0];
        const TextSpan array = walked.args[0];
        const i32 reach = 2 * array.len + 200;
        return walked.count == 1 && call.arg_type[1] == CALL_ARG_STRING && v.bytes(call.args[1]) > 10000 &&
               data.len >= 3 && array.len >= 3 && is_named_early(v, data, 2 * data.len + 100) &&
               v.find_bytes(split - reach, reach, array);
    }},
    // Hundreds of appended calls of one splitting function that is declared last.
    {20031, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 32768 || v.bytes('=') <= std::max({100, v.bytes('&') / 2, v.bytes('"') / 2})) {
            return false;
        }
        const Pos function = v.seq(40, {w::execute, w::function});
        return function > v.length - 500 &&
               v.count(w::split, function, v.first(w::end_function, function)) == 1 &&
               opens_with_call_of(v, function);
    }},
    // A known crypter that decrypts and executes first, with the data in its first function.
    {20032, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 40960 || v.length <= 10000 || v.length <= v.size / 4) return false;
        const Pos execute = v.seq(50, {w::safa7_22, w::decrypt, w::execute, w::safa7_22});
        const Pos function = v.first(w::function, execute);
        const Pos end = v.first(w::end_function, execute);
        return execute < 100 && function < 150 && end > v.size / 4 && v.count(w::safa7_22, 0, 200) == 2 &&
               !v.has(w::safa7_22, function, end) && v.count(w::end_function, end) >= 4 &&
               v.has_seq(100, {w::function, w::abcdefghijklmnopqrstuvwxyz012345},
                         v.seq(30, {w::function, w::decrypt, w::decrypt}, end)) &&
               function_name_recurs(v, function);
    }},
    // A known crypter with its data first, and its decryption and execution after 80 KB.
    {20033, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 81920) return false;
        const Pos data = v.seq_repeated(2, 20, {w::safa7_22, w::string});
        const Pos function = v.first(w::function, data);
        return data < 50 && function > 81920 && !v.has(w::execute, 0, function) &&
               v.count(w::execute, function) == 2 &&
               v.has_seq(100, {w::function, w::abcdefghijklmnopqrstuvwxyz012345}, function) &&
               v.has_seq(60, {w::safa7_22, w::string, w::safa7_22, w::execute, w::safa7_22, w::function});
    }},
    // A list of numbers, then a split and a run of Chr calls before Execute.
    {20036, kind::vbscript_obfuscated, [](const RuleView& v) {
        const Pos split = v.first(w::split);
        if (!(split > 32768 && v.length - split > 50)) return false;
        const Pos execute = v.first(w::execute, split);
        const CallArguments call = wshrules_parse_call_args(v.window(split, 50));
        return execute - split < 2000 && v.count(w::chr, split, execute) > (execute - split) / 10 &&
               call.are({CALL_ARG_NONE, CALL_ARG_STRING}) &&
               v.bytes(call.args[1]) + v.digits > std::max(32768, v.length - 2000) && call.args[0].len > 3 &&
               is_named_early(v, call.args[0], call.args[0].len + 10);
    }},
    // Execute of an Eval of a quoted call of the hexadecimal decoder.
    {20037, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 32768) return false;
        const Pos eval = v.seq(20, {w::execute, w::eval});
        const Pos function = v.first(w::function, eval);
        const Pos end = v.first(w::end_function, function);
        if (!(eval > 32768 && end > v.length - 100)) return false;
        const CallArguments call = wshrules_parse_call_args(v.slice(eval, function));
        const TextSpan data = sole_name_argument(call.args[0]);
        return v.count(w::for_, function, end) == 1 && v.count(w::dim_blank, function, end) >= 3 &&
               v.count(w::next, function, end) == 1 &&
               v.has_all({w::quote_amp_h, w::mid, w::len}, function, end) && call.are({CALL_ARG_STRING}) &&
               is_named_early(v, data, data.len + 100);
    }},
    // Execute of the opening variable through a short character loop.
    {20038, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 8192 || v.length <= 4096) return false;
        const Pos execute = v.first(w::execute, v.length / 2);
        const Pos function = v.first(w::function, execute);
        const Pos end = v.first(w::end_function, function);
        const Pos convert = v.seq(70, {w::for_, w::len, w::mid, w::chr}, function);
        if (!(execute > 4096 && end - execute < 200 && convert < end)) return false;
        const TextSpan data = sole_name_argument(v.slice(execute, convert));
        return is_named_early(v, data, data.len + 10);
    }},
    // A moniker joined from dozens of pieces, then 32 KB of data before the decoder.
    {20039, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 32768) return false;
        const Pos loop = v.first(w::for_);
        const Pos decoder = v.first(w::dim_blank, loop);
        return between(loop, 501, 2999) && v.count(w::blank_amp_blank, 0, loop) > 30 &&
               v.count(w::getobject, 0, loop) == 1 && decoder > 32768 && v.has(w::next, decoder) &&
               v.first(w::end_function, decoder) > v.length - 50;
    }},
    // A split list of numbers with bars and percent signs between them.
    {20040, kind::vbscript_obfuscated, [](const RuleView& v) {
        return v.bytes("|%\"_") + v.digits > end_of_split_crypter(v) - 2000;
    }},
    // A split list of numbers with stars and ampersands, dollars and underscores, or dollars and tildes
    // between them.
    {20040, kind::vbscript_obfuscated, [](const RuleView& v) {
        const Pos end = end_of_split_crypter(v);
        return end && std::max({v.bytes("*&"), v.bytes("$_"), v.bytes("$~")}) + v.digits > end - 2000;
    }},
    // Tens of thousands of one-character calls of a replacing function.
    {20041, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.bytes('(') <= 10000 || v.bytes('"') <= v.bytes('(') || v.bytes("()\"") <= 32768) return false;
        const Pos function = v.first(w::function);
        const Pos execute = v.first(w::execute);
        const TextSpan data = sole_name_argument(v.window(execute, 20));
        return function > 32768 && function > v.length - 1000 &&
               v.count(w::replace, function, execute) == 1 &&
               v.count(w::end_function, function, execute) == 1 && data.len > 3 &&
               is_named_early(v, data, 2 * data.len);
    }},
    // A function that executes, then ten thousand Chr calls over small sums.
    {20042, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 102400) return false;
        const Pos start =
            v.seq(40, {w::execute, w::chr_paren}, v.seq(100, {w::function, w::execute, w::end_function}));
        const Pos end = v.first(w::wscript, start);
        const i32 calls = v.count(w::chr, start, end);
        return start < 300 && end > 102400 && calls > 10000 &&
               3 * calls + v.bytes("-+)(& ") + v.digits > end - start - 1000;
    }},
    // No function at all: two loops over the opening variable, then Execute.
    {20043, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 163840 || v.has(w::function)) return false;
        const Pos length = v.seq(20, {w::for_, w::len}, v.length - 2048);
        const Pos execute = v.seq(50, {w::next, w::for_, w::len, w::execute}, length);
        return length > 163840 && is_named_early(v, sole_name_argument(v.slice(length, execute)), 100);
    }},
    // A row of replacements that turn long tokens back into characters.
    {20044, kind::vbscript_obfuscated, [](const RuleView& v) {
        const Pos replace = v.first(w::replace);
        if (!(replace > 131072 && v.length - replace > 30)) return false;
        const Pos end = v.first(w::end_function, replace);
        const CallArguments call = wshrules_parse_call_args(v.window(replace, 30));
        return end - replace > 500 && v.count(w::replace, replace, end) >= 8 &&
               v.count(w::execute, replace, end) == 1 &&
               call.are({CALL_ARG_NAME, CALL_ARG_STRING, CALL_ARG_NONE}) && call.args[1].len > 2 &&
               is_named_early(v, call.args[0], 200) && v.bytes(call.args[1]) > end / 2;
    }},
    // A large file of which only a character loop and Execute are left after stripping.
    {20045, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 65536 || !between(v.length, 51, 1023) || v.has(w::function)) return false;
        const Pos execute = v.first(w::execute);
        const Pos length = v.seq(20, {w::for_, w::len}, execute - 100);
        return execute > 100 && v.length - execute < 30 && v.count(w::chr, length, execute) == 1 &&
               v.count(w::mid, length, execute) == 1 && v.count(w::next, length, execute) == 1 &&
               passes_opening_variable(v, length, 10, 50);
    }},
    // Mostly digits, split at a frequent separator just before Execute.
    {20046, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 81920 || v.digits <= v.length / 2) return false;
        const Pos execute = v.first(w::execute);
        const Pos split = v.first(w::split, execute - 100);
        const CallArguments call = wshrules_parse_call_args(v.window(split, 20));
        return v.length - 2 * execute < 50 && split + 20 < v.length &&
               v.count(w::for_, split, execute) == 1 && v.count(w::chr, split, execute) == 1 &&
               v.count(w::next, split, execute) == 1 && call.are({CALL_ARG_NAME, CALL_ARG_STRING}) &&
               v.bytes(v.at(v.position_of(call.args[1]))) > split / 10 && is_named_early(v, call.args[0], 50);
    }},
    // A variable for each character, and the code joined from them.
    {20047, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 163840 || v.bytes('"') <= 100 || v.bytes('=') <= 1000 ||
            v.bytes("& ") <= v.length / 2) {
            return false;
        }
        return v.has_none({w::function, w::dim_blank}, 0, v.first(w::execute, v.length - 100)) &&
               opens_with_alphabet(v);
    }},
    // A star-separated list, decrypted and reversed before Execute.
    {20048, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 16384) return false;
        const Pos split = v.first(w::split);
        const Pos execute = v.first(w::execute, split);
        const Pos decrypt =
            v.seq(40, {w::next, w::function, w::decrypt}, v.first(w::chr, v.first(w::ubound, split)));
        return split > 4096 &&
               v.first(w::strreverse, v.seq(70, {w::for_, w::chr, w::mid}, decrypt)) < execute &&
               v.bytes('*') + v.digits > execute - 2000;
    }},
    // Execute of the opening variable through a base64 decoder that is spelled in Chr calls.
    {20049, kind::vbscript_obfuscated, [](const RuleView& v) {
        const Pos execute = v.first(w::execute);
        if (!(execute > 131072)) return false;
        const Pos end = v.first(w::end_function, v.length - 100);
        return v.count(w::abcdefghijklmnopqrstuvwxyz012345, execute, end) == 1 &&
               !v.has(w::function, 0, execute) && v.count(w::chr, execute, end) > 200 &&
               passes_opening_variable(v, execute, 20, 20);
    }},
    // A known crypter with its decryption and execution in the last 4 KB.
    {20050, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 10240) return false;
        const Pos decrypt = v.seq(50, {w::safa7_22, w::decrypt}, v.length - 4096);
        return decrypt > 10240 &&
               v.count(w::abcdefghijklmnopqrstuvwxyz012345,
                       v.seq(50, {w::execute, w::safa7_22, w::function, w::decrypt}, decrypt)) == 1 &&
               !v.has(w::function, 0, decrypt) && passes_opening_variable(v, decrypt, 20, 20);
    }},
    // A script padded with comments whose first statement calls its one character loop.
    {20051, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 16384 || v.length >= v.size / 2) return false;
        const Pos function = v.first(w::function, v.length - 4096);
        const Pos execute = v.first(w::execute, function);
        const Pos length = v.first(w::len, function);
        const Pos mid = v.first(w::mid, function);
        if (!(function + 100 < v.length && v.length - length > 50 && v.length - mid > 50)) return false;
        const CallArguments read = wshrules_parse_call_args(v.window(mid, 50));
        const TextSpan name = wshrules_find_name(v.window(function + 8, 100));
        return v.count(w::len, function, execute) == 1 && v.count(w::mid, function, execute) == 1 &&
               v.count(w::end_function, function, execute) == 1 && v.count(w::chr, execute) == 1 &&
               read.are({CALL_ARG_NAME, CALL_ARG_NONE}) &&
               read.args[0] == sole_name_argument(v.window(length, 50)) && name.len > 4 &&
               is_named_early(v, name, name.len + 100);
    }},
    // A split of 50 KB of dotted numbers in the first line, and its loop before Execute.
    {20052, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 51200 || v.digits <= v.length / 3 || v.bytes('.') + v.digits <= v.length / 2) {
            return false;
        }
        const Pos split = v.first(w::split);
        const Pos execute = v.first(w::execute, split);
        return split < 1024 && execute - split > 51200 &&
               v.count(w::next, v.seq(50, {w::for_, w::ubound}, execute - 100), execute) == 1;
    }},
    // Execute of the opening variable, with three or four decoding functions after it.
    {20053, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 10241, 32767)) return false;
        const Pos execute = v.first(w::execute, v.length / 2);
        const i32 functions = v.count(w::end_function, execute);
        if (!(v.length - execute > 50) || v.has(w::function, 0, execute) || !between(functions, 3, 4)) {
            return false;
        }
        const CallArguments call = wshrules_parse_call_args(v.window(execute, 50));
        return v.count(w::function, execute) < 2 * functions + 4 && call.count == 1 && call.args[0].len > 4 &&
               is_named_early(v, call.args[0], 50) && later_function_is_called_first(v, execute);
    }},
    // A decryption of 100 KB of reversed text, executed once.
    {20055, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.size <= 204800 || v.length <= 102400) return false;
        const Pos decrypt = v.seq(30, {w::decrypt, w::strreverse});
        const Pos execute = v.first(w::execute, decrypt);
        return execute - decrypt > 102400 && v.count(w::function, execute) > 10 &&
               !v.has(w::execute, execute + 100) && passes_opening_variable(v, execute, 50, 50);
    }},
    // A download-manager control told to fetch and run an executable; in pages only.
    {20059, kind::script_downloader, [](const RuleView& v) {
        if (v.type == CT_VBSCRIPT) return false;
        const Pos object = v.seq(30, {w::object, w::downloadstring});
        const Pos address = v.seq(100, {w::param, w::name, w::propdownloadurl},
                                  v.seq(80, {w::classid, w::clsid_c1b7e532}, object));
        return address - object < 700 && v.has_seq(100, {w::proppostdownloadaction, w::run}, address) &&
               v.count(w::param, object, address) >= 3 && v.first(w::dot_exe, address) - address < 80;
    }},
    // The array-resizing exploit of the VBScript engine, by its type checks after its declarations.
    {20061, kind::script_downloader, [](const RuleView& v) {
        return v.has_seq(500, {w::redim_preserve, w::isobject, w::vartype},
                         v.seq(100, {w::dim_blank, w::dim_blank, w::function, w::on_error_resume_next})) &&
               v.counts({{w::isobject, 2, v.count(w::vartype)},
                         {w::redim, 5},
                         {w::redim_preserve, 3, v.count(w::redim) - 1}});
    }},
    // A short form of the use-after-free of a copied event's srcElement.
    {20072, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 501, 2047)) return false;
        // VBScript's index lacks event, obj, createelement and most other words of this rule, so there it
        // never holds; it would need those words in that index.
        if (v.type == CT_VBSCRIPT) return false;
        const Pos start = v.seq(20, {w::var_blank, w::event, w::obj});
        const Pos spray = v.seq(100, {w::unset_673, w::unescape, w::unescape, w::length}, start);
        const Pos groom = v.seq(
            150, {w::function, w::new_array, w::event, w::obj, w::null, w::for_, w::createelement}, spray);
        return between(end_of_event_reuse(v, groom) - start, 501, 1023);
    }},
    // A tiny script that names a program in the Windows folder and executes it.
    {60029, kind::html_dropper, [](const RuleView& v) {
        if (v.length >= 1024) return false;
        const Pos path = v.seq(60, {w::stream, w::windows, w::unset_89, w::unset_753});
        const Pos shell = v.seq(40, {w::wscript, w::createobject, w::wscript_shell}, path);
        return shell - path < 60 && v.first(w::dot_exec, shell) - shell < 50;
    }},
    // A hidden PowerShell with one known encoded command.
    {20122, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 6001, 6999) || v.bytes('a') <= v.length / 3) return false;
        const Pos encoded = v.first(w::enc, v.seq(30, {w::powershell, w::hidden}));
        return encoded < 50 && v.checksum(v.window(encoded + 10, 300)) == 0x85406fc2;
    }},
    // A script that reads its own comments back, with every name joined letter by letter.
    {20127, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 3073, 4095) || !between(v.length, v.size / 2 + 1, v.size - 801)) return false;
        const Pos start = v.first(w::on_error_resume_next);
        const Pos create = v.first(w::createobject, start);
        const Pos read = v.seq(50, {w::opentextfile, w::wscript, w::readall}, create);
        const Pos decode = v.seq(80, {w::replace, w::split, w::blank_amp_blank, w::chr}, read);
        const Pos execute = v.first(w::execute, read);
        const Pos function = v.first(w::function, execute);
        const Pos end = v.first(w::function, function + 8);
        return start < 10 && v.counts(w::blank_amp_blank, 91, 119) &&
               v.count(w::blank_amp_blank, create, read) == 26 &&
               v.count(w::blank_amp_blank, decode, execute) > 50 &&
               v.count(w::blank_amp_blank, function, end) > 15 && end > v.length - 10;
    }},
    // A downloader with reversed strings that runs what it saved in its last line.
    {60031, kind::html_dropper, [](const RuleView& v) {
        if (v.size >= 8192 || !between(v.length, 3073, 6143) || v.count(w::dim_blank, 0, 200) <= 10) {
            return false;
        }
        const Pos open = v.first(w::dot_open, v.length / 2);
        const Pos send = v.first(w::dot_send, open);
        const Pos save = v.seq(80, {w::dot_open, w::dot_write, w::dot_savetofile}, send);
        return v.has(w::unset_748, v.seq(300, {w::strreverse, w::for_, w::mid, w::next, w::strreverse},
                                         v.first(w::replace))) &&
               send - open < 160 &&
               (v.length - v.seq(50, {w::wscript_shell, w::dot_run, w::unset_859}, save) < 100 ||
                v.length - v.seq(50, {w::unset_1177, w::dot_run},
                                 v.seq(50, {w::quote_get_quote, w::unset_1177}, save)) <
                    80);
    }},
    // A downloader with reversed strings that starts what it saved through a batch file and sets a user
    // agent.
    {60032, kind::html_dropper, [](const RuleView& v) {
        if (v.size >= 16384 || !between(v.length, 8193, 12287) || v.bytes('&') <= 150 ||
            v.count(w::dim_blank, 0, 100) <= 5) {
            return false;
        }
        const Pos batch = v.seq(40, {w::writeline, w::copy},
                                v.seq(80, {w::dot_open, w::dot_write, w::dot_savetofile}, v.length / 2));
        const Pos open = v.seq(40, {w::dot_open, w::get}, batch);
        const Pos send = v.first(w::dot_send, open);
        return v.has_seq(300, {w::strreverse, w::for_, w::mid, w::next, w::strreverse}) &&
               open - batch < 2048 && v.count(w::dot_run, batch, open) == 4 &&
               between(send - open, 301, 349) && v.has(w::user_agent, open, send);
    }},
    // One list of a known size with a one-byte separator.
    {60033, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (!between(v.size, 159745, 168959) || !between(v.length, 120833, 123903)) return false;
        const Pos split = v.first(w::split);
        const CallArguments call = wshrules_parse_call_args(v.window(split, 25));
        return split >= 120833 && split + 25 < v.length && v.digits > 5 * split / 7 &&
               v.length - v.seq(120, {w::next, w::execute, w::function, w::chr, w::end_function}, split) <
                   20 &&
               call.are({CALL_ARG_NAME, CALL_ARG_STRING}) && call.args[1].len == 1 &&
               v.bytes(call.args[1]) > v.length / 4 && v.text.starts_with(call.args[0]);
    }},
    // A tiny downloader that writes the response byte by byte into a text file.
    {60034, kind::html_dropper, [](const RuleView& v) {
        return v.size < 2048 && between(v.length, 513, 1023) && v.first(w::http_colon_slash_slash) < 30 &&
               v.has_all({w::dot_exe, w::wscript_shell, w::lenb, w::createtextfile}) &&
               v.has(w::dot_shellexecute, v.seq(20, {w::shell, w::application})) &&
               v.has_seq(15, {w::chr, w::ascb, w::midb});
    }},
    // A proxy hijack whose registry value is spelled backwards.
    {60035, kind::html_dropper, [](const RuleView& v) {
        if (v.length >= 1024) return false;
        const Pos write = v.first(w::regwrite);
        u8 buffer[160];
        const TextSpan reversed = text_reverse_copy(v.slice(1, write), buffer);
        return contains(reversed.first(text_find_byte(reversed, 0)), "autoconfigurl");
    }},
    // A private function of 2 KB that decodes with a keyed XOR.
    {60036, kind::html_dropper, [](const RuleView& v) {
        if (v.size >= 5120 || v.length <= 4096 || v.digits <= v.length / 5 || !v.has(w::execute)) {
            return false;
        }
        const Pos function = v.seq(16, {w::private_blank, w::function});
        const Pos end = v.first(w::end_function);
        return end - function > 2048 &&
               v.has_seq(*(end - function), {w::for_, w::len, w::eval, w::mid, w::mod, w::xor_, w::next},
                         function) &&
               v.count(w::blank_amp_blank, function, end) == 10 &&
               v.has(w::unset_598, v.first(w::unset_1733, end));
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable WSH_CRYPTER_RULES = RULES;

}  // namespace zq
