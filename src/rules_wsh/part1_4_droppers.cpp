// Later VBScript droppers and crypters, and the shell scripts of botnets.
#include "rules_wsh/scanners.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

// A downloader that spells the names of its objects in Chr calls.
bool spells_objects_with_chr(const RuleView& v) {
    const auto is_sprinkled = [&v](i32 count) { return between(share_of_length(v, count), 3, 9); };
    return between(v.length, 2049, 16383) && v.has_all({w::wscript, w::function, w::savetofile}) &&
           v.has_seq(15, {w::createobject, w::chr_paren}) &&
           (is_sprinkled(v.bytes('+')) || is_sprinkled(v.bytes('&'))) &&
           is_sprinkled(v.count(w::chr_paren)) && between(wshrules_count_whole_word_triple(v), 1, 3) &&
           wshrules_count_left_bounded_word(v) < 10;
}

// Five ways in which a dropper arranges its base64 executable, its file name and its shell.
bool starts_embedded_program(const RuleView& v, Pos program, Pos name) {
    if (name > 10 && v.at(name - 4) == '.' && v.has(w::dot_vbs, name - 10, name - 4)) return true;
    if (between(name - v.seq(200, {w::wscript, w::createobject, w::wscript_shell, w::startup}), 1, 49) &&
        v.first(w::wscript_shell, program) - program > v.length / 2)
        return true;
    const Pos shell = v.first(w::wscript_shell);
    if (v.seq(100, {w::copy, w::startup, w::dot_vbs}) > v.length - v.length / 10 &&
        v.first(w::expandenvironmentstrings, shell) - shell > v.length / 2)
        return true;
    if (name - program > v.length / 2 &&
        v.seq(50, {w::createobject, w::filesystemobject}, name - 500) < name + 500 &&
        v.has_all({w::getspecialfolder, w::wscript_shell}, name - 500, name + 500))
        return true;
    const Pos stream = v.first(w::adodb_stream);
    return name > v.length / 2 && v.count(w::tvqqaamaaaaeaaaa) >= 2 &&
           v.seq(50, {w::createobject, w::wscript, w::shell}) < 1024 && stream > v.length / 2 &&
           v.has_seq(200,
                     {w::dot_open, w::dot_open, w::dot_write, w::dot_write, w::savetofile, w::savetofile},
                     stream) &&
           v.count(w::dot_exe, stream, v.seq(20, {w::wscript, w::sleep}, stream)) >= 2;
}

// One of the opening bytes begins, within the first 31, unbroken data that lasts a tenth of the text and at
// least a kilobyte, and the word comes only after that tenth.
bool opens_with_unbroken_data(const RuleView& v, TextSpan text, TextSpan openers, WordId code) {
    if (text.len < 1024) return false;
    const i32 open = text.offset_of(
        std::find_first_of(text.begin() + 1, text.begin() + 31, openers.begin(), openers.end()));
    const TextSpan tenth = text.first(text.len / 10);
    return open <= 30 && !contains(text.first(std::max(1024, tenth.len)).from(open), " ") &&
           !v.holds(tenth, code) && !contains(tenth.from(open + 1), "'");
}

// A shell script that removes, fetches and starts one binary after another up to its last line.
template <typename Next>
bool repeats_to_the_end(const RuleView& v, i32 binaries, Next next_removal) {
    Pos removal = v.first(w::rm_rf);
    for (i32 found = 1; found < binaries; ++found) removal = next_removal(removal);
    return removal > v.length - 50;
}

// clang-format off
constexpr Rule RULES[] = {
    // A plain downloader: few conditions and loops around fetch, save and run.
    {60167, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 2049, 32767) && v.bytes('"') > 0 && v.bytes('&') > 0 &&
               v.counts({{w::stream, 1, 4}, {w::adodb, 1, 4}, {w::savetofile, 1, 3}, {w::xmlhttp, 1, 3},
                         {w::responsebody, 1, 16}, {w::dot_open, 1, 10}, {w::dot_send, 1, 5},
                         {w::dot_write, 1, 10}, {w::wscript, 1, 10}, {w::shell, 1, 10}}) &&
               wshrules_count_left_bounded_word(v) < 20 && wshrules_count_whole_word_triple(v) < 10 &&
               v.has_any({w::dot_run, w::dot_exec});
    }},
    // A stream cipher over a few literals, executed in the last line.
    {60223, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 2049, 4095) || !between(v.bytes('"'), 1, 9) || v.bytes('+') <= 5 ||
            v.bytes('[') != 0) {
            return false;
        }
        const Pos cipher = v.first(w::xor_);
        return v.has(w::ubound) && v.whole(w::mod) && v.whole(w::split) &&
               v.seq(5, {w::asc, w::mid}, cipher) - cipher < 10 && v.length - v.first(w::execute) < 50 &&
               v.counts({{w::chr_paren, 1, 4}, {w::function, 1, 4}, {w::wscript, 0, 0}}) &&
               wshrules_count_left_bounded_word(v) == 0 && wshrules_count_whole_word_triple(v) > 4 &&
               !first_dominant_string(v.text, 11, v.length).empty();
    }},
    // Long literals of two thirds of the script, and one XOR loop before Execute.
    {60224, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 4097, 262143) || !between(v.bytes('+'), 6, 19) || v.bytes('[') != 0) {
            return false;
        }
        if (!v.has_all({w::blank_amp_blank, w::eval, w::function}) || !v.whole(w::xor_) || !v.whole(w::mod) ||
            !v.whole(w::chr, 0, WB_LEFT)) {
            return false;
        }
        i32 data = 0;
        for (const TextSpan literal : quoted_strings(v.text)) data += literal.len > 2048 ? literal.len : 0;
        return v.has_seq(5, {w::asc, w::mid}) && v.length - v.first(w::execute) < 500 &&
               v.count(w::wscript) == 1 && wshrules_count_left_bounded_word(v) < 5 &&
               wshrules_count_whole_word_triple(v) == 1 && share_of_length(v, data) > 65;
    }},
    // A stub that registers itself to run and executes code through a script control.
    {60227, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 601, 1199) && v.whole(w::exec) &&
               v.has_any({w::function_blank, w::sub_blank}) &&
               v.has_all({w::wscript, w::shell, w::appdata, w::scriptcontrol, w::vbscript, w::execute}) &&
               v.has_seq(35, {w::currentversion, w::run});
    }},
    // Lines that each append one decoded number string, and the decoder last.
    {20376, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 16385, 131071) || v.digits <= v.length / 2) return false;
        const Pos execute = v.first(w::execute);
        return execute > v.length - 500 &&
               v.length -
                       v.seq(150, {w::function_blank, w::for_, w::len, w::next, w::end_function}, execute) <
                   100 &&
               v.bytes('=') > v.length / 400 && v.bytes('=') == v.bytes('&') && v.bytes('=') < v.bytes('(') &&
               between(v.bytes('(') - v.bytes('"') / 2, 1, 9);
    }},
    // Data first, then a sleep, and only after it the decoder and Execute.
    {20377, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 16385, 131071)) return false;
        const Pos sleep = v.seq(15, {w::wscript, w::sleep});
        return sleep > v.length - v.length / 10 && !v.has(w::execute, 0, sleep) && v.has(w::execute, sleep) &&
               v.counts(w::dim_blank, 1, 2) && v.has_all({w::function_blank, w::mid_paren, w::eval}) &&
               v.count(w::end_function) == v.count(w::function_blank) &&
               v.count(w::mid) == v.count(w::mid_paren);
    }},
    // A literal of wide characters in the first statement, and a loop that turns them into code.
    {20378, kind::vbscript_obfuscated, [](const RuleView& v) {
        if (v.length <= 200 || !between(v.size, 16385, 1048575) || !v.counts(w::dim_blank, 1, 9)) {
            return false;
        }
        const Pos start = v.first(w::dim_blank);
        const Pos data = v.first(w::dim_blank, start + 4) - start;
        const Pos decoder = v.first(w::asc, v.length / 2);
        const Pos execute = v.first(w::execute, decoder);
        const bool is_wide = v.raw.at(0) == 0xFF;
        return start < 10 &&
               v.seq(200, {w::mid, w::loop, w::len, w::blank_amp_blank, w::asc, w::mid, w::loop}, decoder) <
                   execute &&
               !v.has(w::dim_blank, decoder, execute) &&
               ((is_wide && v.length < v.size / 80 && v.length < 1024 && data < 1024) ||
                (is_wide && v.length > v.size / 4 && data > v.length / 2) ||
                (between(v.length, 2049, 65535) && data > v.length / 8)) &&
               between(count_bytes(v.slice(start, 20), "\"="), 2, 4);
    }},
    // Objects spelled in Chr calls, and a file kept under the application data folder.
    {60240, kind::script_obfuscated, [](const RuleView& v) {
        return v.has_all({w::appdata, w::getobject, w::fileexists, w::writeline, w::opentextfile,
                          w::responsebody}) &&
               spells_objects_with_chr(v);
    }},
    // Objects spelled in Chr calls, a file in a special folder, and Eval.
    {60241, kind::script_obfuscated, [](const RuleView& v) {
        return v.has_any({w::getspecialfolder, w::expandenvironmentstrings}) &&
               v.has_seq(5, {w::eval_paren, w::chr_paren}) && spells_objects_with_chr(v);
    }},
    // An executable carried as base64, written out and started.
    {20390, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 4096 || v.bytes('a') <= v.length / 20 || !v.has(w::run)) return false;
        const Pos program = v.first_of({w::tvqqaamaaaaeaaaa, w::tvpqaaiaaaaeaa8a});
        const Pos name = v.whole(w::dot_exe, 0, WB_RIGHT);
        return v.length - program > 4096 && v.has_any({w::dot_savetofile, w::dot_write}, name) &&
               starts_embedded_program(v, program, name);
    }},
    // A script that reads back the huge comment with which its file begins.
    {20420, kind::script_downloader, [](const RuleView& v) {
        return v.size > 32768 && v.length < v.size / 10 && v.has(w::execute) &&
               v.first(w::on_error_resume_next) < 10 &&
               v.has_seq(50, {w::opentextfile, w::wscript, w::readall}) &&
               v.has_seq(50, {w::dot_open, w::dot_write}) && v.count(w::blank_amp_blank) > v.length / 100 &&
               opens_with_unbroken_data(v, v.raw, "'", w::opentextfile);
    }},
    // One unbroken literal first, split and executed in the last lines.
    {20421, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 65536 || v.bytes('=') >= 10 || v.quotes() >= 10) return false;
        const Pos loop = v.seq(30, {w::split, w::for_});
        return loop > v.length - 500 && v.has_seq(80, {w::chr, w::next, w::execute}, loop) &&
               opens_with_unbroken_data(v, v.text, "'\"", w::dim_blank);
    }},
    // One Split and one UBound, whose array is named in the first 8 KB.
    {20422, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 32768 || v.count(w::split) != 1 || v.count(w::ubound) != 1) return false;
        const Pos bound = v.seq(100, {w::split, w::for_, w::ubound});
        const Pos execute = v.first(w::execute, v.first(w::next, v.first(w::chr, bound)));
        return v.length - execute < 4096 && share_of_length(v, *bound) > 80 &&
               is_named_early(v, short_argument_at(v, bound + 6), 8192);
    }},
    // One declaration of unbroken data that fills the script, then a loop and Execute.
    {20423, kind::script_downloader, [](const RuleView& v) {
        if (v.size <= 8192 || v.bytes('=') >= 50 || v.bytes('"') >= std::min(100, 3 * v.bytes('='))) {
            return false;
        }
        const Pos execute = v.first(w::execute);
        const Pos start = v.first(w::dim_blank);
        return execute && share_of_length(v, *execute) > 90 &&
               v.has_all({w::for_, w::next}, execute - 1024, execute) && v.count(w::dim_blank) < 5 &&
               !contains(v.window(v.length / 2, 2048), " ") &&
               v.first(w::dim_blank, start + 100).or_else(execute) - start > v.length - 1024;
    }},
    // Chr calls in the first half, one-character calls in the second, and all the code in the last kilobyte.
    {20424, kind::script_downloader, [](const RuleView& v) {
        if (v.size <= 131072 || v.bytes('=') >= 50 || v.bytes('(') <= v.length / 30 ||
            v.bytes('"') <= v.length / 20) {
            return false;
        }
        const Pos execute = v.first(w::execute);
        const Pos function = v.first(w::function_blank, execute - 500);
        return v.first(w::dim_blank) > v.length - 1024 && execute > v.length - 1024 &&
               v.count(w::dim_blank) < 5 && v.count(w::chr, v.length / 2) < 10 &&
               v.count(w::chr, 0, v.length / 2) > 100 &&
               v.first(w::end_function, function + 1) - function < 300;
    }},
    // A small shell script that fetches from an address and sleeps before it starts what it got.
    {20456, kind::script_automation, [](const RuleView& v) {
        if (!between(v.length, 600, 1024) || !v.has(w::hash_bang_slash_bin_bash, 0, 15) ||
            v.count(w::split) != 1) {
            return false;
        }
        const Pos test = v.seq(35, {w::if_blank, w::unset_500, w::unset_23});
        const Pos sleep = v.first(w::sleep, v.length / 2);
        return test < v.length / 2 && sleep > v.length / 2 &&
               between(v.count(w::http_colon_slash_slash, test, sleep), 1, 3) &&
               between(v.count(w::unset_336, sleep), 1, 5);
    }},
    // A batch line that starts a file with a random hexadecimal name under local application data.
    {20474, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 50, 1024) || !between(v.bytes('"'), 4, 6) || v.bytes("/=") != 0) return false;
        const Pos folder = v.seq(50, {w::start, w::localappdata});
        const TextSpan quoted = v.slice(folder + 1, v.find_bytes(folder + 1, v.length, "\""));
        const TextSpan path = quoted.from(text_find_byte(quoted, '%'));
        return v.at(folder - 1) == '%' && between(count_bytes(path, "\\."), 1, 5) &&
               between(count_class(path, CC_HEXDIGIT), 10, 30);
    }},
    // A job padded with markup that creates its objects through eval.
    {20475, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 2048, 8192) && v.content.len / 4 > v.length && v.counts(w::catch_, 4, 7) &&
               v.has_seq(150, {w::dot_open, w::dot_write, w::savetofile}) &&
               v.has_seq(100, {w::eval, w::activexobject, w::wscript_shell, w::run});
    }},
    // A downloader of long names that sets its request headers.
    {20482, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 3000, 16384) && v.has_all({w::dot_run, w::dot_send, w::setrequestheader}) &&
               v.counts({{w::adodb_stream, 1, 3}, {w::dot_open, 1, 3}, {w::savetofile, 1, 3},
                         {w::wscript_shell, 1, 3}, {w::string, 4, 15}, {w::split, 1, 10},
                         {w::dot_write, 1, 3}}) &&
               v.count(w::dim_blank) > 2 * v.count(w::split) &&
               (v.count(w::exe_dot) == 1 || v.count(w::dot_exe) == 1) &&
               share_of_length(v, v.letters) > 70 && share_of_length(v, v.digits) < 5 &&
               between(v.length, 400 * v.count(w::end_function), 1000 * v.count(w::end_function));
    }},
    // A botnet's installer that fetches a binary for each processor over anonymous FTP.
    {20490, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1500, 2500) || !between(v.digits, v.length / 14, v.length / 8)) return false;
        const i32 binaries = v.count(w::chmod);
        return between(binaries, 11, 19) && between(v.bytes('.'), 3 * binaries, 5 * binaries) &&
               v.count(w::ftpget) == binaries && v.count(w::rm_rf) == binaries &&
               v.count(w::run) == binaries && v.count(w::anonymous) == 2 * binaries &&
               repeats_to_the_end(v, binaries, [&v](Pos removal) {
                   const Pos fetch = v.first(w::ftpget, removal);
                   return between(fetch - removal, 50, 100)
                              ? v.seq(150, {w::anonymous, w::anonymous, w::chmod, w::rm_rf}, fetch)
                              : Pos();
               });
    }},
    // A botnet's installer that fetches a binary for each processor over HTTP, from one or two addresses.
    {20491, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1000, 3000) || !v.counts(w::chmod_x, 11, 14)) return false;
        const i32 binaries = v.count(w::chmod_x);
        const i32 addresses = v.count(w::http);
        const i32 each = addresses / binaries;
        return v.count(w::rm_rf) == binaries && v.count(w::run) == binaries &&
               v.counts(w::wget, binaries, binaries + 9) &&
               (addresses == binaries || addresses == 2 * binaries) &&
               between(v.digits, 90 * each, 180 * each) &&
               between(v.bytes('.'), 3 * addresses, 5 * addresses) &&
               repeats_to_the_end(v, binaries, [&v, each](Pos removal) {
                   const Pos fetch = v.seq(10, {w::wget, w::http}, removal);
                   const Pos next = v.seq(80, {w::chmod_x, w::rm_rf}, fetch);
                   return between(fetch - removal, 50, 100) && between(next - fetch, 30 * each, 100 * each)
                              ? next
                              : Pos();
               });
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable WSH_DROPPER_RULES = RULES;

}  // namespace zq
