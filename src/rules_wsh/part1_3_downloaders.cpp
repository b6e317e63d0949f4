// Mailed VBScript downloaders, more list crypters, and a few shell scripts and office parts.
#include "rules/techniques.h"
#include "rules_wsh/scanners.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

// Split(name, "separator") in the bytes from this position; no arguments for any other call.
CallArguments split_arguments(const RuleView& v, Pos split, i32 length) {
    const CallArguments call = wshrules_parse_call_args(v.window(split, length));
    return call.are({CALL_ARG_NAME, CALL_ARG_STRING}) && !call.args[1].empty() ? call : CallArguments{};
}

// The opening of a list: one quote, and the separator min..max times.
bool opens_list(TextSpan text, const CallArguments& split, i32 min, i32 max) {
    const u8 separator = split.args[1].at(0);
    return split.count == 2 && between(count_byte(text, separator), min, max) &&
           count_if(text, [separator](u8 byte) { return is_quote(byte) && byte != separator; }) == 1;
}

// Whether one of the first `tries` procedures, each from an opening word to the next closing one, passes the
// test.
template <typename Test>
bool has_procedure(const RuleView& v, WordId opening, WordId closing, i32 tries, Test test) {
    Pos end = 0;
    for (; tries > 0; --tries) {
        const Pos start = v.first(opening, end);
        end = v.first(closing, start);
        if (end && test(start, end)) return true;
    }
    return false;
}

bool has_copying_function_and_fetching_sub(const RuleView& v) {
    const auto copies = [&v](Pos start, Pos end) {
        return end - start > v.length / 8 && end - start < 2048 &&
               std::ranges::all_of(WordList{w::createobject, w::getfile, w::openastextstream,
                                            w::createtextfile, w::dot_write},
                                   [&](WordId word) { return v.count(word, start, end) == 1; });
    };
    const auto fetches = [&v](Pos start, Pos end) {
        const i32 opens = v.count(w::open, start, end);
        return end - start > v.length / 8 && end - start < v.length / 3 &&
               between(v.count(w::createobject, start, end), 2, 4) && v.count(w::wscript, start, end) <= 1 &&
               between(opens, 1, 3) && v.count(w::dot_send, start, end) == opens;
    };
    return has_procedure(v, w::function_blank, w::end_function, v.count(w::function_blank), copies) &&
           v.count(w::end_sub) >= 5 &&
           has_procedure(v, w::sub_blank, w::end_sub, v.count(w::end_sub), fetches);
}

// How often the name occurs from a position on, overlapping occurrences included, with a test of the byte
// after it.
template <typename Test>
i32 count_uses(const RuleView& v, TextSpan name, Pos from, Test follows) {
    i32 uses = 0;
    for (Pos use = v.find_bytes(from, v.length, name); use; use = v.find_bytes(use + 1, v.length, name))
        uses += follows(v.at(use + name.len));
    return uses;
}

// The function that decodes a reversed string is used more than a hundred times after its declaration.
bool reversing_decoder_is_used_throughout(const RuleView& v) {
    for (Pos start = v.first(w::function_blank, 13); start;) {
        const Pos end = v.first(w::end_function, start + 9);
        if (v.has_all({w::for_, w::step, w::strreverse, w::mid, w::asc}, start, end)) {
            const TextSpan name = wshrules_find_call_name(v.slice(start + 9, start + 100));
            return v.length - start > 100 && name.len > 5 &&
                   count_uses(v, name, end + 1, [](u8) { return true; }) > 100;
        }
        start = v.first(w::function_blank, end + 13);
    }
    return false;
}

// The function that decodes with a repeating key is called more than twelve times.
bool keyed_decoder_is_called_throughout(const RuleView& v) {
    for (Pos start = v.first(w::function); start;) {
        const Pos end = v.first(w::end_function, start);
        if (v.count(w::mid, start, end) == 2 && v.has_all({w::for_, w::len, w::mod}, start, end)) {
            const TextSpan name = wshrules_find_name(v.window(start + 8, 50));
            return name.len >= 4 && count_uses(v, name, 1, [](u8 next) { return next == '('; }) > 12;
        }
        start = v.first(w::function, end + 13);
    }
    return false;
}

// An early variable holds a long literal, or the first one a list of addresses.
bool opens_with_payload_variable(const RuleView& v) {
    for (const i32 variable : v.occurrences(w::var_blank, 0, 1023)) {
        if (text_parse_name_value(v.rest(variable + 4)).value.len > 1024) return true;
    }
    const Pos first = v.first(w::var_blank);
    const TextSpan statement = v.window(first, 30);
    return count_if(statement, is_quote) >= 1 && count_byte(statement, '=') == 1 &&
           count_byte(statement, '[') == 1 && v.first(w::http, first) - first < 1024;
}

// Tiny literals that are joined at the top, and more than sixteen longer ones that begin with a zero.
bool has_tiny_and_numbered_literals(const RuleView& v, Pos function) {
    const auto opening = quoted_strings(v.slice(function + 1, 1024));
    const i32 single = opening.count([](TextSpan literal) { return literal.len == 1; });
    const i32 tiny = opening.count([](TextSpan literal) { return literal.len < 4; });
    const i32 joined = opening.count([&v](TextSpan literal) {
        const Pos start = v.position_of(literal);
        return start > 3 && (v.at(start - 2) == '+' || v.matches(start - 3, "+ "));
    });
    return (single > 6 || (single > 3 && joined > 3) || (tiny > 4 && joined > 1)) &&
           quoted_strings(v.rest(1)).count(
               [](TextSpan literal) { return literal.len > 8 && literal[0] == '0'; }) > 16;
}

// Among the first five long functions, one decodes, one fetches and one saves.
bool has_downloader_functions(const RuleView& v) {
    bool decodes = false;
    bool fetches = false;
    bool saves = false;
    Pos end = 1;
    for (i32 tried = 0; tried < 5; ++tried) {
        const Pos start = v.first(w::function_blank, end + 8);
        end = v.first(w::end_function, start + 8);
        const Pos create = v.first(w::createobject, start);
        if (!(end - start > 300)) break;
        if (between(v.count(w::asc, start, end), 1, 3)) {
            decodes = true;
        } else if (end - start > 1024 && v.first(w::dot_send, v.first(w::dot_open, create)) < end) {
            fetches = true;
        } else if (v.first(w::savetofile, v.first(w::dot_write, create)) < end) {
            saves = true;
        } else {
            break;
        }
    }
    return decodes && fetches && saves;
}

// A downloader that starts its file through three or more batch files, written close together by this chain.
bool writes_batch_files(const RuleView& v, i32 span, WordList words) {
    if (!(v.first(w::on_error_resume_next) < 50) || v.digits >= 150 ||
        !v.has_seq(200, {w::dot_open, w::dot_write, w::dot_savetofile}) ||
        !v.has_seq(250, {w::opentextfile, w::writeline, w::copy, w::close}))
        return false;
    const Pos first = v.seq(span, words, 1);
    Pos last;
    i32 chains = 0;
    for (Pos chain = first; chain; chain = v.seq(span, words, chain + 1), ++chains) last = chain;
    return chains >= 3 && last - first < 300 * chains;
}

// clang-format off
constexpr Rule RULES[] = {
    // Numbers separated by spaces, with two or more functions and Execute in the last lines.
    {20134, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 65537, 131071) || v.size - v.length <= 16384 || v.digits <= v.length / 2) {
            return false;
        }
        const Pos execute = v.first(w::execute);
        const i32 functions = v.count(w::end_function, execute);
        return v.bytes(' ') > 32768 && stats_get_letter_count(v.histogram) < 1024 &&
               v.length - execute < 500 && v.length - v.first(w::function) < 500 && functions >= 2 &&
               v.count(w::function, execute) == 2 * functions;
    }},
    // A script that reads its own comments back and executes them.
    {20137, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 4097, 10239) || v.length <= 1024 || v.length >= v.size / 3) return false;
        const Pos start = v.first(w::on_error_resume_next);
        const Pos read =
            v.seq(50, {w::opentextfile, w::wscript, w::readall}, v.first(w::createobject, start));
        const Pos execute = v.first(w::execute, read);
        const Pos function = v.first(w::function, execute);
        const Pos end = v.first(w::function, function + 8);
        return start < 10 && v.counts(w::blank_amp_blank, 11, 149) &&
               v.count(w::blank_amp_blank, v.seq(50, {w::replace, w::split}, read), execute) > 5 &&
               v.count(w::open, function, end) == 1 && v.count(w::dot_write, function, end) == 1;
    }},
    // One declared list of numbers, walked with For Each and executed.
    {60041, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 100001, 399999) || v.digits <= v.length / 2 || !v.has(w::dim_blank, 0, 1)) {
            return false;
        }
        const Pos split = v.seq(30, {w::for_, w::split});
        const CallArguments call = split_arguments(v, split, 20);
        return v.length - split < 200 && v.has_seq(v.length, {w::chr, w::next, w::execute}, split) &&
               is_named_early(v, call.args[0], 20) && opens_list(v.window(0, 200), call, 31, 200) &&
               stats_get_letter_count(v.histogram) < 150 &&
               stats_get_punct_count(v.histogram) + v.digits > v.length - 1024;
    }},
    // A downloader with one function that copies a file and one sub that fetches it.
    {20158, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 10239) || !v.counts(w::function_blank, 2, 7)) return false;
        const i32 functions = v.count(w::function_blank);
        return v.counts({{w::end_function, functions, functions},
                         {w::next, functions},
                         {w::createobject, 5},
                         {w::createtextfile, 1, 1},
                         {w::wscript, 0, 3},
                         {w::dot_send, 1}}) &&
               has_copying_function_and_fetching_sub(v);
    }},
    // A list of binary numbers written in punctuation, replaced by digits and executed.
    {60042, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 102401, 1048575) || v.digits >= 30) return false;
        const Pos replace = v.first(w::replace);
        const Pos split = v.seq(v.length, {w::replace, w::split}, replace + 1);
        if (!(v.length - replace < 1024 && split + 50 < v.length)) return false;
        const CallArguments digit = wshrules_parse_call_args(v.window(replace, 50));
        const CallArguments call = split_arguments(v, split, 50);
        return v.has_seq(v.length,
                         {w::chr, w::next, w::execute, w::function, w::for_, w::len, w::mid, w::len},
                         split) &&
               digit.arg_type[2] == CALL_ARG_STRING && (digit.args[2] == "0" || digit.args[2] == "1") &&
               opens_list(v.window(0, 200), call, 21, 29) && call.args[0].len < 30 &&
               v.text.starts_with(call.args[0]) && v.length - stats_get_punct_count(v.histogram) < 1024;
    }},
    // A converter first, then a list of binary numbers that is executed.
    {60043, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 102401, 2097151) || v.digits <= 5 * v.length / 6 ||
            v.bytes("01") <= v.digits - 50) {
            return false;
        }
        const Pos data = v.seq(250, {w::function, w::for_, w::len, w::mid, w::len, w::next, w::end_function});
        const Pos split = v.seq(40, {w::for_, w::split}, data);
        const CallArguments call = split_arguments(v, split, 30);
        return data < 300 && between(v.length - split, 31, 149) &&
               v.has_seq(v.length, {w::chr, w::next, w::execute}, split) &&
               v.find_bytes(data, 50, call.args[0]) && opens_list(v.window(data, 200), call, 21, 29) &&
               stats_get_punct_count(v.histogram) > v.digits / 7;
    }},
    // Settings and a hexadecimal executable in one list, which is split and started.
    {60044, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 18433, 1048575) || !between(v.bytes(':'), 21, 29) || v.quotes() >= 35) {
            return false;
        }
        if (v.bytes('0') <= v.digits / 7 || v.digits <= v.length / 2) return false;
        const Pos split = v.first(w::split);
        const CallArguments call = split_arguments(v, split, 25);
        if (!between(v.length - split, 257, 1023) || call.args[0].len >= 10 || call.args[1].len != 1) {
            return false;
        }
        i32 separator = 511;
        while (separator > 0 && v.at(separator) != call.args[1][0]) --separator;
        return v.has_seq(v.length, {w::unset_897, w::wscript_shell, w::dot_exe, w::execute, w::sleep},
                         split) &&
               v.text.starts_with(call.args[0]) && opens_list(v.window(0, 512), call, 0, 512) &&
               separator > 0 && v.has(w::n4d5a90, separator + 1, separator + 1);
    }},
    // An office part that embeds one of two exploitable common controls.
    {[](const RuleView& v) -> Detection {
        // VBScript's index lacks the words of this rule, so there it never holds; it would need them there.
        if (v.type == CT_VBSCRIPT) return {};
        if (v.length >= 1024 || !(v.first(w::tag_query_xml) == 0) || !v.has(w::ax_ocx) ||
            !v.has_seq(45, {w::schemas_microsoft_com, w::office, w::activex})) {
            return {};
        }
        if (v.has_seq(15, {w::classid, w::clsid_1efb6596})) return {60046, kind::suspicious_office_object};
        return v.has_seq(15, {w::classid, w::clsid_66833fe6})
                   ? Detection{60047, kind::suspicious_office_object}
                   : Detection{};
    }},
    // A downloader whose every string goes through one reversing decoder.
    {60051, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 12289, 18431) || v.bytes('"') <= 100 || v.bytes('(') <= 100 ||
            v.bytes('=') <= 100) {
            return false;
        }
        const Pos declarations = v.seq(25, {w::on_error_resume_next, w::dim_blank});
        return declarations < 100 && v.count(w::dim_blank, declarations, declarations + 256) > 5 &&
               v.has_all({w::wscript, w::createobject, w::fileexists, w::savetofile, w::then, w::dot_open,
                          w::dot_send, w::opentextfile, w::writeline, w::dot_run}) &&
               reversing_decoder_is_used_throughout(v);
    }},
    // A batch file that changes the code page around its variables, and back.
    // Of the two counts that it bounds, that of the word without a text is always 0, so that check is empty today.
    {20204, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 201, 1023) || (v.count(w::set_blank) < 4 && v.count(w::unset_51) < 4)) {
            return false;
        }
        const Pos change = v.first(w::chcp);
        const Pos restore = v.first(w::chcp, change + 4);
        const TextSpan first = wshrules_find_number(v.window(change + 4, 16));
        const TextSpan second = wshrules_find_number(v.window(restore + 4, 14));
        return restore - change > v.length / 2 && v.has(w::set_blank, change) && restore + 20 < v.length &&
               !first.empty() && !second.empty() && first.first(3) != second.first(3);
    }},
    // A downloader whose strings go through one decoder with a repeating key.
    {60068, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 4097, 10239) && v.bytes('"') > 40 &&
               v.has_any({w::savetofile, w::setrequestheader}) && keyed_decoder_is_called_throughout(v);
    }},
    // A stream cipher, and a program that is executed between two sleeps.
    {60076, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 2049, 10239) && v.digits > 400 &&
               v.has_seq(2048, {w::sleep, w::createobject, w::wscript_shell, w::dot_exec, w::sleep}) &&
               v.has_seq(80, {w::asc, w::mid, w::mod}) && v.has_seq(80, {w::asc, w::mid, w::xor_});
    }},
    // A JScript job that makes up a random file name, or decodes and runs its first variable.
    {60084, kind::script_obfuscated, [](const RuleView& v) {
        return v.length > 2048 && v.has_all({w::var_blank, w::math}) &&
               ((v.has_seq(50, {w::charat, w::floor, w::random}) &&
                 v.has_seq(100, {w::function, w::return_, w::expandenvironmentstrings}) && v.has(w::split)) ||
                // VBScript's index lacks charcodeat, length and fromcharcode, so this branch never holds
                // there; it would need those words in that index.
                (v.type != CT_VBSCRIPT && v.has_seq(50, {w::charcodeat, w::floor, w::length}) &&
                 v.has_all({w::eval, w::fromcharcode}))) &&
               opens_with_payload_variable(v);
    }},
    // A shell script that opens an installer quietly and cleans up after it.
    {20212, kind::script_automation, [](const RuleView& v) {
        if (!between(v.length, 301, 799) || v.count(w::hash_bang_slash_bin_bash, 0, 30) != 1 ||
            v.count(w::unset_1501, 0, 100) != 2) {
            return false;
        }
        const Pos start = v.first(w::unset_1501);
        const Pos open = v.seq(
            150, {w::unset_271, w::open, w::unset_702, w::unset_482, w::unset_281, w::service, w::unset_739},
            start);
        const Pos end = v.seq(200,
                              {w::unset_236, w::unset_429, w::unset_393, w::unset_429, w::unset_393, w::null,
                               w::unset_538, w::unset_236, w::unset_538, w::unset_538},
                              open);
        return v.length - end < 50 && end - start > v.length / 2;
    }},
    // A shell script that kills the browsers to install an extension.
    {20213, kind::script_automation, [](const RuleView& v) {
        if (!between(v.length, 4097, 16383) || v.count(w::hash_bang_slash_bin_sh, 0, 30) != 1) return false;
        const Pos restart =
            v.seq(80, {w::open, w::unset_1734, w::safari, w::sleep, w::killall, w::safari, w::sleep});
        return v.has_all({w::unset_1344, w::unset_4}) && v.has_seq(50, {w::killall, w::chrome, w::sleep}) &&
               v.has_seq(80, {w::safari, w::install, w::unset_1344},
                         v.seq(80, {w::unset_62, w::safari, w::safari}, restart));
    }},
    // A JScript job whose strings are numbers that begin with a zero; never VBScript.
    {60096, kind::script_obfuscated, [](const RuleView& v) {
        if (v.type == CT_VBSCRIPT || !between(v.length, 2049, 8191) || !between(v.bytes('0'), 257, 1023)) {
            return false;
        }
        const Pos function = v.first(w::function);
        return between(v.bytes('%'), 1, 3) && between(v.bytes('^'), 1, 3) && between(v.bytes('\\'), 2, 10) &&
               v.counts({{w::function, 2}, {w::var_blank, 51}, {w::catch_, 1}}) && function < 50 &&
               has_tiny_and_numbered_literals(v, function);
    }},
    // A hexadecimal executable in the first list, split, saved through a stream and run.
    {20221, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16385, 3145727) || !between(v.bytes(':'), 21, 149) ||
            !v.has(w::n4d5a90, 0, 1024)) {
            return false;
        }
        const Pos split = v.first(w::split);
        const Pos run = v.first_of({w::execute, w::run});
        const CallArguments call = split_arguments(v, split, 32);
        return between(v.length - split, 200, 1024) && run - split < 1024 &&
               v.has_seq(20, {w::createobject, w::wscript_shell}, split) &&
               v.seq(120, {w::createobject, w::adodb_stream, w::savetofile, w::close}, split) < run &&
               v.count(w::end_sub, split, run) == 1 && call.args[0].len < 30 && call.args[1].len == 1 &&
               v.find_bytes(0, v.find_bytes(0, 256, "="), call.args[0]);
    }},
    // A base64 function first, then fetch and save, and Exec in the last line.
    {20224, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2049, 4095)) return false;
        const Pos run = v.seq(80, {w::wscript, w::createobject, w::dot_exec}, v.length - 200);
        return v.seq(30, {w::function_blank, w::base64}) < 30 && run > v.length - 100 &&
               v.seq(200, {w::createobject, w::open, w::savetofile}, v.first(w::dot_send)) < run;
    }},
    // Dozens of declarations, a replacing function, and a download started through a batch file.
    {20225, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 8191) || v.count(w::dim_blank) <= 30 || v.digits >= 100) return false;
        const Pos start = v.first(w::on_error_resume_next);
        const Pos decoder = v.seq(100, {w::function_blank, w::replace, w::end_function}, start);
        const Pos folder = v.seq(80, {w::wscript, w::createobject, w::expandenvironmentstrings}, decoder);
        return start < 50 && decoder > 1024 && folder > v.length / 2 &&
               v.has_seq(150, {w::writeline, w::close, w::dot_run},
                         v.seq(150, {w::createobject, w::dot_open, w::dot_write, w::savetofile}, folder)) &&
               between(stats_get_punct_count(v.histogram), 4 * v.digits + 1, 10 * v.digits - 1);
    }},
    // A downloader of long functions that sleeps in its last lines.
    {20226, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8193, 11999) ||
            !v.counts({{w::dim_blank, 21}, {w::savetofile, 1, 1}, {w::dot_write, 2}, {w::wscript, 6}})) {
            return false;
        }
        const Pos start = v.first(w::on_error_resume_next);
        return start < 50 && v.first(w::sleep, v.length / 2) - start > v.length - 1024 &&
               has_downloader_functions(v);
    }},
    // A script that restarts itself in the console host and writes out a base64 file.
    {20260, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 8191)) return false;
        const Pos start = v.first(w::on_error_resume_next);
        const Pos restart =
            v.seq(100, {w::wscript, w::createobject, w::wscript, w::shell, w::cscript, w::dot_exe}, start);
        const Pos folder = v.first(w::expandenvironmentstrings, restart);
        const Pos write = v.seq(100, {w::createtextfile, w::dot_write, w::close},
                                v.seq(300,
                                      {w::createobject, w::strreverse, w::createobject, w::strreverse,
                                       w::scripting_filesystemobject},
                                      folder));
        const Pos run = v.seq(200, {w::fileexists, w::wscript, w::end_if, w::shellexecute},
                              v.seq(200, {w::function_blank, w::wscript, w::strreverse}, write));
        return start < 50 && folder - restart < 2048 && between(v.count(w::chr, restart, folder), 31, 99) &&
               v.seq(250,
                     {w::function_blank, w::base64, w::abcdefghijklmnopqrstuvwxyz012345, w::replace,
                      w::replace},
                     run) > v.length / 3;
    }},
    // One literal of most of the script, with a hexadecimal XOR decoder.
    {60132, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 4097, 16383) &&
               v.has_all({w::clng, w::mid, w::asc, w::xor_, w::wscript, w::executeglobal}) &&
               count_pattern(v.text, "\")") >= 4 && !first_dominant_string(v.rest(1), 61, v.length).empty();
    }},
    // A whole downloader in under a kilobyte.
    {60133, kind::script_obfuscated, [](const RuleView& v) {
        return v.length < 1024 &&
               v.has_all({w::createobject, w::ttp_colon_slash_slash, w::createtextfile, w::dot_exe, w::open,
                          w::send, w::write, w::responsebody, w::wscript, w::shell, w::dot_run});
    }},
    // A downloader with a reversed path that tries several addresses.
    {20262, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1025, 4095) || v.count(w::dim_blank) >= 20) return false;
        const Pos start = v.first(w::dim_blank);
        const Pos shell = v.seq(100, {w::set_blank, w::wscript, w::createobject, w::shell}, start);
        const Pos path = v.seq(50, {w::expandenvironmentstrings, w::strreverse}, shell);
        const Pos loop =
            v.seq(50, {w::function_blank, w::for_}, v.seq(50, {w::createobject, w::dot_xmlhttp}, shell));
        const Pos end = v.first(w::end_function, loop);
        return start < 100 && between(path - shell, 151, 299) &&
               v.has_all({w::dot_exe, w::cscript}, shell, path) && end - loop > 300 &&
               v.count(w::shellexecute, loop, end) > 1 &&
               v.has_seq(200, {w::function_blank, w::dot_open, w::dot_send, w::dot_open, w::savetofile},
                         end + 1);
    }},
    // An executable carried as hexadecimal text, written to disk and run in the last lines.
    {20293, kind::suspicious_downloader, [](const RuleView& v) { return run_of_hex_executable(v).found(); }},
    // A page whose JScript half starts what its VBScript half echoes into a file.
    {20297, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 501, 1499) || v.bytes('>') <= 10 || v.bytes('<') >= 5) return false;
        const Pos start = v.first(w::var_blank);
        const Pos end = v.first(w::end_function, v.length / 2);
        const i32 objects = v.count(w::createobject, start, end);
        return start < 10 && v.length - end < 100 &&
               v.has_seq(50, {w::shell, w::application, w::dot_shellexecute}, start) && objects > 0 &&
               v.count(w::set_blank, start, end) == objects && v.count(w::dot_vbs, start, end) > 10 &&
               v.has_all({w::dot_write, w::savetofile, w::http}, start, end) &&
               between(v.count(v.has(w::dot_exe, start, end) ? w::dot_exe : w::dot_scr, start, end), 1, 3);
    }},
    // A downloader that copies the response into a text file in a loop.
    {20298, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1025, 4095) ||
            !v.has_all({w::on_error_resume_next, w::expandenvironmentstrings, w::dot_send})) {
            return false;
        }
        const Pos start = v.first(w::function);
        const Pos file = v.first(w::createtextfile, start);
        return between(file - start, 1025, 2047) && v.has_all({w::dot_open, w::dot_write}, start, file) &&
               between(v.count(w::end_function, start, file), 1, 3) &&
               between(v.count(w::end_if, file), 1, 3) &&
               between(v.first(w::end_if, file) - file, 101, 199) &&
               v.has_seq(400,
                         {w::dot_send, w::dot_open, w::dot_write, w::createtextfile, w::for_, w::dot_write,
                          w::next},
                         start);
    }},
    // A padded batch file that has PowerShell download several programs.
    {20303, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 8193, 16383) || v.digits >= 50 ||
            !v.counts({{w::dot_exe, 9}, {w::start_blank, 5}})) {
            return false;
        }
        const Pos start = v.first(w::echo_off);
        const Pos download = v.seq(200,
                                   {w::powershell, w::dot_exe, w::executionpolicy, w::bypass, w::webclient,
                                    w::downloadfile, w::http_colon_slash_slash, w::dot_exe},
                                   start);
        return start > 500 && download - start > v.length / 5 &&
               v.seq(80, {w::http_colon_slash_slash, w::dot_exe, w::dot_exe, w::start_blank},
                     v.seq(40, {w::windows, w::temp, w::dot_exe}, download)) > v.length / 2;
    }},
    // Escaped code with a replacement in the last line, run from either end.
    {20309, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 1025, 4095)) return false;
        const Pos run = v.seq(20, {w::eval, w::unescape});
        const Pos replace = v.first(w::replace, v.length - 50);
        const i32 punctuation = stats_get_punct_count(v.histogram);
        return punctuation > v.length / 5 && punctuation < v.length / 2 && punctuation > v.digits / 2 &&
               punctuation < v.digits + 100 &&
               ((run < 50 && replace - run > v.length / 2) ||
                (run > v.length - 100 && between(run - replace, 1, 49)));
    }},
    // A downloader that reverses the names of its objects.
    {20317, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 4097, 8191) && v.first(w::on_error_resume_next) < 50 &&
               v.counts({{w::end_function, 4, 10}, {w::strreverse, 11, 30}, {w::createobject, 5, 11}}) &&
               between(v.count(w::blank_amp_blank, 0, v.length / 2), 21, 49) &&
               v.has_seq(50, {w::set_blank, w::createobject, w::strreverse}) &&
               v.has_seq(80, {w::set_blank, w::scripting_filesystemobject}) &&
               v.has(w::dot_exec, v.seq(300, {w::quote_get_quote, w::dot_send, w::dot_open, w::dot_write,
                                              w::dot_savetofile}));
    }},
    // A downloader that saves and runs in its first half and fetches in its second.
    {20323, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 3001, 4999) || !v.counts({{w::end_sub, 1, 9}, {w::end_function, 1, 9}})) {
            return false;
        }
        const Pos save = v.seq(200, {w::dot_open, w::dot_write, w::dot_savetofile});
        return v.count(w::sub_blank) == v.count(w::end_sub) &&
               v.count(w::function_blank) == v.count(w::end_function) &&
               v.has_all({w::createobject, w::getfile, w::openastextstream, w::dot_write}, 0, v.length / 2) &&
               save < v.length / 2 &&
               v.seq(200, {w::createobject, w::dot_open, w::dot_send},
                     v.seq(150, {w::createobject, w::dot_run, w::end_function}, save)) > v.length / 2;
    }},
    // Two sizes of a downloader that copies and starts its file through batch files.
    {20324, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 8193, 16383) && between(v.count(w::dot_run, v.length - 4096), 5, 9) &&
               v.counts({{w::fileexists, 1, 1}, {w::wscript, 6, 9}, {w::send, 1, 3},
                         {w::on_error_resume_next, 11, 19}, {w::end_function, 4, 10},
                         {w::strreverse, 1, 4}}) &&
               writes_batch_files(v, 300, {w::opentextfile, w::writeline, w::copy});
    }},
    {20325, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 4097, 10239) && between(v.count(w::dot_run, v.length / 2), 3, 7) &&
               v.counts(
                   {{w::wscript, 9, 19}, {w::send, 1, 3}, {w::end_function, 3, 8}, {w::strreverse, 1, 3}}) &&
               writes_batch_files(v, 250, {w::opentextfile, w::writeline, w::copy, w::close});
    }},
    // A command joined from a hundred variables and run in the last line.
    {20331, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 2001, 4999) || !between(v.bytes('='), 101, 119) ||
            !between(v.bytes('+'), 51, 99)) {
            return false;
        }
        const Pos host = v.first(w::wscript);
        return host > v.length - 100 &&
               v.has_seq(100, {w::wscript, w::createobject, w::shell, w::dot_run}, host) &&
               v.bytes('"') > v.bytes('=') && v.digits < v.length / 100;
    }},
    // Eval of one huge literal from which a filler is split out.
    {20332, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 131073, 299999)) return false;
        const Pos run = v.first(w::eval);
        return run < 50 && v.seq(80, {w::split, w::join}, run) - run > v.length - 200 &&
               stats_get_punct_count(v.histogram) > v.length / 10 &&
               !is_alnum(stats_get_top_byte(v.histogram)) && stats_get_top_count(v.histogram) > v.length / 15;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable WSH_DOWNLOADER_RULES = RULES;

}  // namespace zq
