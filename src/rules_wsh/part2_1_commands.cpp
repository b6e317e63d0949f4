// Downloaders known by their counts of words, and scripts that exist to start one command.
#include "rules_wsh/command_line.h"
#include "rules_wsh/tables.h"

namespace zq {
namespace {

// These rules count the digits of the histogram itself: the published count is missing, and reads 0, whenever
// the text facts were held back, as they are for an excluded page.
i32 digits(const RuleView& v) {
    return stats_get_digit_count(v.histogram);
}

// Where a downloader that XORs its file through a text stream names its HTTP client.
Pos xor_downloader_client(const RuleView& v) {
    if (!between(v.length, 7000, 12000) || share_of_length(v, digits(v)) >= 5) return {};
    if (!v.counts({{w::scripting_filesystemobject, 1, 1},
                   {w::xmlhttp, 1, 1},
                   {w::split, 1, 3},
                   {w::dot_write, 3, 7},
                   {w::function_blank, 11, 19},
                   {w::createtextfile, 1, 1}}))
        return {};
    const bool complete = v.has_seq(50, {w::dot_write, w::chr_paren, w::xor_}) &&
                          v.has_seq(30, {w::dot_send, w::end_function}) &&
                          v.has_seq(100, {w::dot_run, w::end_function}) &&
                          v.first(w::on_error_resume_next) > v.length / 2;
    return complete ? v.first(w::xmlhttp,
                              v.seq(200, {w::scripting_filesystemobject, w::getfile, w::openastextstream}))
                    : Pos();
}

// Many declarations and a few functions around one use of the response body.
bool is_function_wrapped_downloader(const RuleView& v) {
    const i32 functions = v.count(w::end_function);
    return functions > 0 && v.counts({{w::dot_savetofile, 1, 1},
                                      {w::split, 1, 3},
                                      {w::dot_write, 1, 2},
                                      {w::dim_blank, 11, v.length / 100 - 1},
                                      {w::function_blank, functions, functions + 4},
                                      {w::responsebody, 1, 4}});
}

i32 count_loops_over_addresses(const RuleView& v) {
    i32 loops = 0;
    for (Pos loop = v.whole(w::for_, 0, WB_LEFT); loop; loop = v.whole(w::for_, loop + 1, WB_LEFT)) {
        loops += v.has(w::ubound, loop, loop + 20) && v.has_any({w::string, w::array_paren}, loop, loop + 50);
    }
    return loops;
}

// A script that is one PowerShell line with an encoded command, started in its last bytes or unbroken to the
// end.
Detection encoded_command_line(const RuleView& v) {
    if (!between(v.length, 1000, 5000) || share_of_length(v, v.letters) < 81 || v.bytes(" \r\n") >= 50)
        return {};
    const Pos command = v.first(w::powershell);
    const TextSpan switches = v.window(command + 10, 40);
    if (!(command < 100 && command + 1024 < v.length) || v.find_bytes(command + 100, 500, " ")) return {};
    if (!contains(switches, t::dash_nop) || !contains(switches, t::dash_sta) ||
        !contains(switches, t::dash_enc))
        return {};
    const Pos start = v.first_of({w::start, w::percent_tilde_f0, w::dot_run}, command);
    if (start > v.length - 200 && share_of_length(v, *(start - command)) > 90)
        return {20548, kind::script_command_launcher};
    return contains(v.slice(command + 100, v.length - 10), " ")
               ? Detection{}
               : Detection{20549, kind::script_command_launcher};
}

// The switches between "powershell" and the next Run, when they hide the window and end in an encoded
// command.
CommandLineSwitches hidden_command(const RuleView& v) {
    const Pos command = v.first(w::powershell);
    const Pos run = v.first(w::dot_run, command);
    CommandLineSwitches switches;
    const bool complete = v.has(w::expandenvironmentstrings, run) && command + 100 < v.length &&
                          wshrules_parse_command_line(v.slice(command, run), switches);
    return complete && switches.switch1_state == ARGUMENT_HIDDEN ? switches : CommandLineSwitches{};
}

Detection reversed_script_with_hidden_command(const RuleView& v) {
    if (!between(v.length, 1024, 20000) || !v.counts(w::strreverse, 11, 59)) return {};
    const i32 reversals = v.count(w::strreverse);
    const Pos command = v.first(w::powershell);
    const i32 letters = share_of_length(v, v.letters);
    if (!(v.first(w::dot_run, command) - command > std::max(200, v.length / 8)) ||
        !between(v.bytes('('), reversals, 5 * reversals) ||
        !between(v.bytes('&'), reversals, 8 * reversals) ||
        stats_get_percent(v.bytes(')'), v.bytes('&')) <= 60 || letters < 51 ||
        share_of_length(v, v.punctuation + v.letters) < (letters >= 71 ? 0 : 71)) {
        return {};
    }
    const CommandLineSwitches switches = hidden_command(v);
    if (switches.switch_count < 3 || switches.value.len < 81 || !switches.switch4_seen) return {};
    if (switches.switch3_variant == ARGUMENT_BYPASS) return {20555, kind::script_command_launcher};
    return switches.switch3_variant == ARGUMENT_UNRESTRICTED ? Detection{20556, kind::script_command_launcher}
                                                             : Detection{};
}

// clang-format off
constexpr Rule RULES[] = {
    // Two arrangements of a downloader that XORs its file through a text stream.
    {20497, kind::script_downloader, [](const RuleView& v) {
        const Pos client = xor_downloader_client(v);
        const Pos name = v.first(w::dot_exe, client);
        return between(name - client, 100, 300) &&
               v.has_all({w::wscript_shell, w::open, w::write, w::savetofile, w::application}, client,
                         name) &&
               v.has(w::http, client, name + 20);
    }},
    {20501, kind::script_downloader, [](const RuleView& v) {
        const Pos client = xor_downloader_client(v);
        const Pos function = v.first(w::function, client);
        return between(function - client, 100, 300) &&
               v.has_all({w::application, w::wscript_shell}, client, function) && v.counts(w::open, 1, 4) &&
               v.counts(w::dot_write, v.count(w::open), 3 * v.count(w::open)) &&
               (v.count(w::dot_savetofile) == 1 || v.counts(w::savetofile, 1, 3));
    }},
    // A downloader that walks a split list of addresses.
    {20513, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 7000, 20000) && share_of_length(v, digits(v)) < 5 &&
               is_function_wrapped_downloader(v) &&
               v.counts({{w::dot_run, 1, 1}, {w::xmlhttp, 1, 1}, {w::dot_send, 1, 5}, {w::dot_open, 1, 5},
                         {w::wscript_shell, 1, 2}}) &&
               between(count_loops_over_addresses(v), 1, 3);
    }},
    // A hexadecimal executable, converted through an XML node, saved and executed.
    {60267, kind::script_obfuscated, [](const RuleView& v) {
        return v.length <= 1048575 && v.counts(w::function, 1, 5) &&
               v.has_all({w::n4d5a90, w::exec, w::adodb, w::shell, w::write, w::msxml2, w::replace,
                          w::savetofile, w::createtextfile, w::filesystemobject, w::getspecialfolder});
    }},
    // A large JScript job of a few statements that sleeps, replaces and runs.
    {60268, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 32768, 131072) && between(v.bytes('['), 1, 4) &&
               between(v.bytes('{'), 6, 14) &&
               v.counts({{w::eval_paren, 1}, {w::len, 1, 3}, {w::replace, 1, 3}, {w::wscript, 1, 3},
                         {w::sleep, 1, 3}, {w::var_blank, 1, 5}, {w::if_blank, 1, 5}});
    }},
    // A downloader that takes its addresses out of a salted list.
    {60269, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 4096, 16384) && v.has_all({w::dim_blank, w::set_blank, w::dot_run}) &&
               v.counts({{w::createtextfile, 1, 3}, {w::savetofile, 1, 5}, {w::replace, 1, 5},
                         {w::split, 1, 5}, {w::adodb, 1, 5}, {w::xmlhttp, 1, 5}, {w::wscript, 1, 5},
                         {w::shell, 1, 5}});
    }},
    // Code joined from thousands of Mid and Chr calls, which looks for a file before it executes.
    {60271, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 32768, 65536) &&
               std::min({v.bytes('*'), v.bytes('/'), v.bytes(':'), v.bytes('\\')}) >= 1 &&
               v.bytes('&') > v.bytes('(') && v.bytes('(') > v.bytes(',') && v.bytes(',') > v.bytes('=') &&
               between(v.bytes('.'), 6, 14) &&
               v.has_all({w::mid, w::chr, w::blank_amp_blank, w::dim_blank, w::set_blank, w::execute,
                          w::getobject, w::fileexists}) &&
               v.counts({{w::if_blank, 2, 6}, {w::function, 2, 6}});
    }},
    // Nine tenths punctuation or digits, split, walked and executed once.
    {60276, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 32768, 262144) &&
               v.counts({{w::execute, 1, 1}, {w::ubound, 1, 1}, {w::split, 1, 1}, {w::for_, 1, 1},
                         {w::function, 1, 5}, {w::dim_blank, 1, 5}, {w::if_blank, 1, 8},
                         {w::blank_amp_blank, 15, 25}}) &&
               stats_get_percent(std::max(stats_get_punct_count(v.histogram), digits(v)),
                                 v.histogram_length) >= 91;
    }},
    // A downloader that keeps its strings as arrays of numbers.
    {60277, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 4096, 16384) &&
               v.has_all({w::dim_blank, w::shell, w::clng, w::array, w::ubound, w::savetofile, w::application,
                          w::responsebody}) &&
               v.counts({{w::dot_run, 1, 3}, {w::dot_send, 1, 3}, {w::split, 1, 3}, {w::dot_write, 1, 3},
                         {w::replace, 1, 3}, {w::xmlhttp, 1, 3}, {w::adodb, 1, 5}, {w::wscript, 1, 5}});
    }},
    // A file infector's VBScript, by its executable or by the lines that drop it.
    {20521, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 65536, 2097152)) return false;
        const Pos data = v.seq(30, {w::svchost_exe, w::writedata});
        const Pos drop = v.first(w::scripting_filesystemobject, v.length - 1024);
        const Pos run = v.first(w::dot_run, drop);
        return data && (v.has(w::n4d5a900003000000, data, data + 20) ||
                        (v.count(w::dot_write, drop, run) == 1 && v.count(w::wscript_shell, drop, run) == 1 &&
                         v.count(w::chr, drop, run) == 1));
    }},
    // One literal of letters from which a filler is split out before eval.
    {20526, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 32768, 65536) || share_of_length(v, v.letters) <= 85) return false;
        return v.bytes(' ') < v.length / 100 && v.bytes("\r\n") < 50 &&
               share_of_length(v, v.punctuation) < 13 &&
               v.counts({{w::var_blank, 0, 19}, {w::eval, 1, 4}, {w::split, 1, 2}, {w::new_blank, 2, 6}}) &&
               v.seq(30, {w::split, w::join}) > v.length / 3 &&
               v.whole(w::eval, v.first(w::if_blank, v.seq(100, {w::new_blank, w::new_blank}))) >
                   v.length / 3 &&
               v.first(w::if_blank, v.length / 8) - v.find_bytes(0, 4096, "=") > v.length / 3;
    }},
    // A small downloader wrapped in functions, with reversed strings.
    {20547, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 2000, 5000) && share_of_length(v, digits(v)) < 8 &&
               is_function_wrapped_downloader(v) &&
               v.counts({{w::ubound, 0, 3}, {w::strreverse, 1, 3}, {w::dot_send, 1, 2}, {w::dot_open, 1, 3},
                         {w::wscript, 1, 2}});
    }},
    // The one-line launcher of a PowerShell agent: started at its end (20548), or one unbroken line (20549).
    {encoded_command_line},
    // Reversed names around a hidden PowerShell that lifts the execution policy: to Bypass (20555) or to
    // Unrestricted (20556).
    {reversed_script_with_hidden_command},
    // A small script that runs a hidden PowerShell with a long encoded command.
    {20557, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 500, 2048) ||
            !(v.seq_of(50, {{w::createobject, w::wscript_shell}, {w::createobject, w::adodb_stream}}) <
              v.first(w::powershell))) {
            return false;
        }
        const CommandLineSwitches switches = hidden_command(v);
        return between(switches.switch_count, 3, 5) && switches.value.len >= 301;
    }},
    // Two lines that run a program from a known folder.
    // The word that it rules out before the run has no text yet, so that check is empty today.
    {20569, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 100, 200) ||
            !v.counts({{w::dot_exe, 1, 1}, {w::createobject, 1, 1}, {w::set_blank, 0, 3}})) {
            return false;
        }
        const Pos shell = v.seq(50, {w::set_blank, w::createobject, w::wscript_shell});
        const Pos run = v.seq(30, {w::dot_run, w::dot_exe});
        return shell < 50 && between(run - shell, 80, 120) && !v.has(w::unset_96, run - 10, run) &&
               v.count(w::c_users, shell, run) == 1 &&
               v.count(w::backslash_appdata_backslash, shell, run) == 1 &&
               v.count(w::backslash_roaming_backslash, shell, run) == 1;
    }},
    // A batch line that starts a script from a removable drive's hidden folder.
    {20586, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 20, 80) && between(v.bytes('"'), 2, 4) && v.count(w::wscript) == 1 &&
               v.first(w::start) < 5 && v.seq(20, {w::start, w::wscript, w::dot_trashes}) < 20 &&
               v.has(w::dot_js, v.length - 5);
    }},
    // An internet shortcut that points at a script on a file share.
    {20588, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 100, 300) && between(v.bytes('['), 2, 4) &&
               v.count(w::internetshortcut) == 1 &&
               v.has_seq(40, {w::internetshortcut, w::url, w::file_colon}) && v.has(w::dot_js) &&
               contains(v.text.first(50), t::prop3);
    }},
    // A PowerShell download with a caret after nearly every letter.
    {20589, kind::script_command_launcher, [](const RuleView& v) {
        if (!between(v.length, 200, 512) || !v.has_all({w::cmd_exe, w::slash_c_blank}, 0, 50) ||
            v.punctuation <= v.length / 3) {
            return false;
        }
        if (!between(v.bytes('^'), 100, 200) || stats_get_top_byte(v.histogram) != '^') return false;
        u8 buffer[512];
        const u8* end =
            std::ranges::copy_if(v.text, buffer, [](u8 byte) { return is_letter(byte) || byte == ' '; }).out;
        const TextSpan words(buffer, static_cast<i32>(end - buffer));
        return between(share_of_length(v, words.len), 40, 60) && v.holds(words, w::powershell) &&
               contains(words, t::object) && contains(words, t::webclient) &&
               contains(words, t::downloadfile);
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable WSH_COMMAND_RULES = RULES;

}  // namespace zq
