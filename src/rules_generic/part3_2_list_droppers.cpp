// Downloaders that keep their code in one long list, or hide it among library code.
#include "rules/techniques.h"
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// One array of quoted items, one loop and one eval near the end.
bool is_single_array_script(const RuleView& v) {
    return is_bare_script(v, 32769) && v.count(w::new_blank) == 1 && v.count(w::array) == 1 &&
           v.count(w::eval) == 1 && v.count(w::while_) + v.count(w::for_) == 1 && v.count(w::function) < 2 &&
           v.length - v.whole(w::eval) < 1024 && is_quote(v.at(v.seq(4, {w::new_blank, w::array}) + 6)) &&
           v.bytes('(') < 20 && v.bytes('[') < 20;
}

Detection single_array_of_words(const RuleView& v) {
    if (!is_single_array_script(v)) return {};
    const i32 commas = percent_of_punctuation(v, v.bytes(","));
    const i32 punctuation = percent_of_histogram(v, v.punctuation);
    const i32 letters = percent_of_histogram(v, v.letters);
    if (percent_of_punctuation(v, v.bytes("\"")) > 60) {
        const i32 items = std::max(share_of_length(v, count_pattern(v.text, "\",\"")),
                                   share_of_length(v, count_pattern(v.text, "\", \"")));
        if (commas > 25 && punctuation > 40 && letters > 35 && items > 10)
            return {60144, kind::script_obfuscated};
        if (percent_of_punctuation(v, v.bytes("+")) > 10 && commas > 10 && punctuation > 65 && letters > 25 &&
            items > 15)
            return {60144, kind::script_obfuscated};
    }
    const bool single_quoted =
        commas > 30 && percent_of_punctuation(v, v.bytes("'")) > 60 && punctuation > 40 && letters > 30 &&
        percent_of_histogram(v, v.bytes(' ') + v.punctuation + v.letters) > 90 &&
        share_of_length(v, count_pattern(v.text, "',")) > 10 && v.bytes('(') < 10 && v.bytes('[') < 10;
    return single_quoted ? Detection{60147, kind::script_obfuscated} : Detection{};
}

// Whether the bytes close a loop header of three clauses before any single quote.
bool is_counting_loop(TextSpan header) {
    i32 semicolons = 0;
    for (const u8 byte : header) {
        if (byte == '\'' || (byte == ';' && ++semicolons == 3)) return false;
        if (byte == ')' && semicolons == 2) return true;
    }
    return false;
}

// The end of the regular expression in a String.prototype method that strips the salt from its own text.
Pos salt_remover(const RuleView& v) {
    if (!between(v.length, 16384, 65536) || v.page.element_count() >= 20) return {};
    const Pos method = v.seq(100, {w::string, w::prototype, w::function_paren_close});
    const Pos expression = v.first(w::slash_g_comma, method);
    return v.has_all({w::this_, w::replace}, method, expression) ? expression : Pos();
}

i32 count_loop_headers(const RuleView& v, Pos from = 0, Pos to = 0) {
    return v.count(w::for_paren, from, to) + v.count(w::while_blank_paren, from, to) +
           v.count(w::while_paren, from, to) + v.count(w::for_blank_paren, from, to);
}

// The first variable that is given the result of a call with a literal has three quarters of the text in it.
bool passes_dominant_literal(const RuleView& v) {
    for (const i32 variable : v.occurrences(w::var_blank)) {
        const Pos call = variable + find_pattern(v.window(variable, 32), ")(Q");
        if (!call) continue;
        const TextSpan rest = v.rest(call + 3);
        const i32 length = text_find_byte(rest, v.at(call + 2));
        return length < rest.len && between(percent_of_length(v, length), 75, 90);
    }
    return false;
}

// A list of quoted items that opens at `start` and fills most of the text.
bool is_dominant_list(const RuleView& v, Pos start, TextSpan closing) {
    const TextSpan list = v.slice(start, v.find_bytes(start, v.length, closing));
    if (percent_of_length(v, list.len) <= 80) return false;
    const char item_end[] = {static_cast<char>(*std::ranges::find_if(list, is_quote)), ','};
    return percent(count_pattern(list, {item_end, 2}), list.len) > 10;
}

Pos first_array_call(const RuleView& v) {
    for (const i32 array : v.occurrences(w::array)) {
        if (array + 7 < v.length && v.matches(array + 5, "_(Q")) return array;
    }
    return {};
}

// The first use of eval, or else of its first three letters, as a word of its own after `start`.
Pos eval_reference(const RuleView& v, Pos start) {
    return v.whole(w::eval, start + 1).or_else(v.whole(w::eva, start + 1));
}

// The name that is assigned to within the twenty bytes up to `value`.
TextSpan name_assigned_before(const RuleView& v, Pos value) {
    const TextSpan before = v.slice(value - 19, value + 1);
    i32 end = before.len - 1;
    while (end >= 0 && before[end] != '=') --end;
    while (is_space(before.at(end - 1))) --end;
    i32 start = end;
    while (is_name(before.at(start - 1))) --start;
    return is_space(before.at(start - 1)) ? before.sub(start, end - start) : TextSpan();
}

// Whether one variable, or the stretch up to the closing bracket of the last, is three quarters of the text.
bool has_dominant_variable(const RuleView& v) {
    const i32 most = v.length - v.length / 4;
    i32 previous = 0;
    for (const i32 variable : v.occurrences(w::var_blank)) {
        if (variable - previous > most) return true;
        previous = variable;
    }
    return v.find_bytes(v.length - 2048, 2048, "];") - previous > most;
}

bool runs_caret_salted_download(const RuleView& v, TextSpan command) {
    if (count_bytes(command, "^-") <= 8) return false;
    u8 plain[2048];
    const u8* end = std::remove_copy(command.begin(), command.end(), plain, '^');
    return v.holds_in_order(
        {plain, static_cast<i32>(end - plain)},
        {w::powershell, w::webclient, w::downloadfile, w::http_colon_slash_slash, w::dot_exe});
}

// A downloader among library code, with a base64 table or a long variable; its tail tells the generation.
Detection library_padded_downloader(const RuleView& v) {
    if (!is_bare_script(v, 16384, 40000) || !v.has_all({w::prototype, w::catch_}) ||
        !between(v.digits, v.length / 12 + 1, v.length / 4))
        return {};
    if (!v.counts({{w::var_blank, v.length / 500 + 1, v.length / 200 - 1},
                   {w::dot_charcodeat, 2, 8},
                   {w::fromcharcode, 1, 8}}))
        return {};
    const Pos handler = v.seq_of(30, {{w::break_, w::catch_}, {w::return_, w::catch_}});
    if (!handler || !v.has_seq(30, {w::this_, w::replace}) ||
        !v.has_seq(80, {w::string, w::prototype, w::function}))
        return {};
    const Pos table = v.first(w::new_array);
    const auto is_long = [&v](Neighbours pair) { return between(pair.gap(), v.length / 5, v.length / 2); };
    if (!between(v.first(w::var_blank, table) - table, v.length / 10, v.length / 4) &&
        !(handler > v.length - 1024 && neighbours(v.occurrences(w::var_blank)).any(is_long))) {
        return {};
    }
    const Pos tail = v.seq(100, {w::return_, w::this_, w::this_});
    if (v.has_all({w::slice, w::eval, w::wscript, w::parseint}) && tail > v.length - 1024 &&
        v.digits <= v.length / 8)
        return {20312, kind::script_downloader};
    if (v.has_all({w::shift, w::eval})) return {20313, kind::script_downloader};
    if (!v.has_all({w::shift, w::wscript})) return {};
    if (tail) return {20314, kind::script_downloader};
    return v.has_seq(100, {w::prototype, w::return_, w::this_}) ? Detection{20321, kind::script_downloader}
                                                                : Detection{};
}

// clang-format off
constexpr Rule RULES[] = {
    // One array of numbers, one loop and eval.
    {60143, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_single_array_script(v)) return false;
        const i32 commas = percent_of_punctuation(v, v.bytes(","));
        const i32 digits = percent_of_histogram(v, v.digits);
        const i32 punctuation = percent_of_histogram(v, v.punctuation);
        const i32 items = share_of_length(v, count_pattern(v.text, "D,"));
        return (commas > 90 && digits > 60 && punctuation > 30 && items > 30) ||
               (commas > 45 && percent_of_punctuation(v, v.bytes("/")) > 45 && digits > 55 && punctuation > 40 &&
                items > 15) ||
               (commas > 90 && digits > 40 && punctuation > 25 && percent_of_histogram(v, v.bytes(' ')) > 20 &&
                items > 20);
    }},
    // One array of quoted letters or words, one loop and eval: in double quotes (60144) or single (60147).
    {single_array_of_words},
    // Hundreds of one-piece variables, joined in a last loop through this[name].
    {20279, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8193, 49999) || v.digits >= v.length / 2 || v.bytes("'=") <= v.length / 10) {
            return false;
        }
        if (v.bytes(';') <= v.length / 25 || !between(v.bytes('=') - v.bytes(';'), -99, 99)) return false;
        if (!between(v.count(w::for_, v.length / 2), 1, 4) || v.count(w::function_blank) >= 3) return false;
        const Pos lookup = v.seq(100, {w::for_, w::var_blank, w::this_}, v.length - 1024);
        if (!between(v.length - lookup, 11, 49) || v.at(lookup + 4) != '[') return false;
        for (const i32 loop : v.occurrences(w::for_, v.length / 2 + 1, v.length - 41)) {
            if (is_counting_loop(v.window(loop, 40))) return between(lookup - loop, 1, 120);
        }
        return false;
    }},
    // A salt remover, a base64 table of 256 numbers, and a list of salted strings.
    {60145, kind::script_obfuscated, [](const RuleView& v) {
        return v.count(w::while_, salt_remover(v)) >= 4 &&
               v.counts({{w::arguments, 1}, {w::eq_eq_blank_dash_1, 8}, {w::quote_comma_quote, 101}}) &&
               count_pattern(v.rest(v.seq(4, {w::new_blank, w::array})), "D,", 2048) == 255 &&
               between(percent_of_histogram(v, v.punctuation), 5, 15) && percent_of_punctuation(v, v.bytes(",")) > 15 &&
               percent_of_punctuation(v, v.bytes("\"")) > 15;
    }},
    // One-piece variables whose names all start alike, appended through this[name].
    {60146, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 4096, 16384)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos lookup = v.seq(100, {w::for_, w::var_blank, w::this_});
        if (!(start <= 100 && lookup > v.length - 1024) || !v.matches(lookup - 3, "+=")) return false;
        i32 alike = 0;
        for (Pos variable = start; variable + 1 < start + 2048;) {
            variable = v.first(w::var_blank, variable + 1);
            alike += variable + 4 < v.length && v.at(variable + 4) == v.at(start + 4);
        }
        return v.has(w::this_, lookup + 1) && v.count(w::var_blank, v.length - 1024) > 20 && alike > 50 &&
               count_pattern(v.rest(start), "=A'", 2048) > 50 && percent_of_punctuation(v, v.bytes("'")) > 20 &&
               percent_of_histogram(v, v.punctuation) > 20;
    }},
    // A wrapper that spells names from table cells and hands one huge literal to a decoder.
    {60148, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 16384, 65536) || v.page.element_count() >= 20) return false;
        if (v.bytes('%') == 0 || v.quotes() >= 40 || percent_of_histogram(v, v.digits) <= 10) return false;
        const Pos wrapper = v.first(w::function);
        return between(wrapper, 1, 99) && v.at(wrapper - 1) == '(' && v.count(w::function) < 10 &&
               v.count(w::var_blank) < 40 && v.has_seq(4, {w::new_blank, w::activexobject}) &&
               v.has_seq(100, {w::join, w::split}) && passes_dominant_literal(v) &&
               std::ranges::any_of(v.occurrences(w::function),
                                   [&v](i32 at) { return count_pattern(v.rest(at), "D],", 200) > 20; });
    }},
    // A list of quoted keys, a table that maps them to characters, one loop and eval.
    {60149, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 32769) || percent_of_histogram(v, v.bytes(',')) <= 10 || v.bytes('[') >= 20) {
            return false;
        }
        if (percent_of_histogram(v, v.bytes('\'')) <= 20 && percent_of_histogram(v, v.bytes('"')) <= 20) return false;
        const Pos loop = v.whole(w::for_);
        if (!(v.length - loop < 1024 && v.whole(w::eval) > loop) || v.count(w::function) >= 2 ||
            v.count(w::var_blank) >= 20) {
            return false;
        }
        const Pos table = find_pattern(v.text, "=_{Q");
        return v.find_bytes(table, v.length, "};") - table > 600 &&
               (is_dominant_list(v, first_array_call(v), ");") ||
                is_dominant_list(v, find_pattern(v.text, "=_[Q"), "];"));
    }},
    // An executable carried as hexadecimal text, written to disk and run in the last lines.
    {20293, kind::script_downloader, [](const RuleView& v) {
        const Pos run = run_of_hex_executable(v);
        return v.has(w::dot_run, run - 1024, run);
    }},
    // A function that strips a salt in several loops, then a long list of salted words.
    {60150, kind::script_obfuscated, [](const RuleView& v) {
        const Pos remover = salt_remover(v);
        if (!remover) return false;
        const Pos list = v.seq(4, {w::new_blank, w::array});
        if (!(list > remover) || count_loop_headers(v, remover, list) < 4) return false;
        const auto count = [rest = v.rest(list)](std::string_view pattern) {
            return count_pattern(rest, pattern, rest.len - 4);
        };
        return count_byte(v.window(list, 2048), ',') > 50 && percent_of_histogram(v, v.letters) >= 65 &&
               percent_of_histogram(v, v.punctuation) > 5 && percent_of_punctuation(v, v.bytes(",")) > 10 &&
               (percent_of_punctuation(v, v.bytes("\"")) > 10 || percent_of_punctuation(v, v.bytes("'")) > 10) &&
               percent_of_punctuation(v, v.bytes("()")) > 10 && count("Q_+_(") >= 5 && count("Q_,_Q") >= 100 &&
               count("()](") >= 1 && count("=_{Q") == 1 && count("Q.") >= 10;
    }},
    // A literal of nine tenths of the script, split at once, and one eval outside it.
    {60151, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 32769) || v.count(w::eval_paren) != 1 ||
            v.count(w::while_) + v.count(w::for_) != 1) {
            return false;
        }
        if (v.count(w::if_blank) + v.count(w::if_paren) >= 5 || !v.has(w::split)) return false;
        const TextSpan data = first_dominant_string(v.rest(1), 90, v.length);
        const Pos end = v.position_of(data) + data.len;
        return between(v.first(w::split), end, end + 5) &&
               !between(v.first(w::eval_paren), v.position_of(data), end);
    }},
    // A downloader of many short variables that renames eval and calls it in the last line.
    {20294, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8192, 16384) || !v.has_all({w::dot_exe, w::run})) return false;
        const Pos start = v.first(w::var_blank);
        const i32 variables = v.count(w::var_blank);
        if (!(start < 10) || variables <= v.length / 40 || variables >= v.length / 20) return false;
        const TextSpan alias = name_assigned_before(v, eval_reference(v, start));
        const u8 after_use = v.at(v.find_bytes(v.length - 20, 20, alias) + alias.len);
        return between(variables, v.bytes('=') / 2, v.bytes('=')) &&
               between(variables, v.bytes(';') / 2, v.bytes(';')) && v.punctuation > v.digits / 2 &&
               between(v.punctuation, v.length / 8, v.length / 4) && between(alias.len, 2, 10) &&
               (after_use == ']' || after_use == '(');
    }},
    // A few small functions that decode member names from literal-and-key pairs.
    {60152, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 2048, 8192) || !(v.first(w::function) < 100) || count_loop_headers(v) >= 5) {
            return false;
        }
        if (v.count(w::if_blank_paren) + v.count(w::if_paren) >= 5 ||
            !v.counts({{w::function, 3, 9}, {w::return_, 3, 9}})) {
            return false;
        }
        if (percent_of_histogram(v, v.punctuation) <= 10 || percent_of_punctuation(v, v.bytes("()")) <= 5) return false;
        if (percent_of_punctuation(v, v.bytes("+")) <= 5 || percent_of_punctuation(v, v.bytes("'\"")) <= 20) return false;
        const auto count = [&v](std::string_view pattern) {
            return count_pattern(v.text, pattern, v.length - 2);
        };
        const i32 opened = count("(Q");
        const i32 keyed = count("Q,");
        return count(")](") > 2 && opened > 10 && count("Q)") < 5 && keyed > 10 && count("=_Q") > 50 &&
               count_pattern(v.text.last(49), "();") == 1 && between(opened - keyed, -1, 1);
    }},
    // An array of thousands of functions that each return a key of one table.
    {60153, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 262144, 1048576) || v.bytes('[') >= 10 ||
            !v.has(w::eval_paren, v.length - 1024)) {
            return false;
        }
        const Pos start = v.first(w::function);
        const i32 functions = v.count(w::function);
        return between(start, 3, 99) && v.matches(start - 2, "[(") &&
               v.first(w::return_, start) - start < 50 && count_loop_headers(v) == 1 && functions > 100 &&
               v.count(w::return_) == functions && percent_of_histogram(v, 2 * functions) > 2 &&
               percent_of_histogram(v, v.punctuation) > 20 && percent_of_punctuation(v, v.bytes("'\"")) > 10 &&
               percent_of_punctuation(v, v.bytes("()")) > 30 && count_pattern(v.text.last(1024), ":_Q", 1022) > 40;
    }},
    // A downloader in variables padded with one filler byte, which is removed before eval.
    {20301, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16384, 32768) || !between(v.bytes('\''), v.bytes('='), 2 * v.bytes('='))) {
            return false;
        }
        if (v.bytes('=') <= v.bytes('+') || v.bytes(';') <= v.bytes('=') || v.digits >= 1024) return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, start);
        const i32 variables = v.count(w::var_blank, start, run);
        return start < 50 && between(run - start, 16384, 32768) &&
               v.seq(80, {w::for_, w::this_, w::eval}, start) == run && variables > 100 &&
               between(variables, v.length / 200, v.length / 80) &&
               between(v.count(w::dot_run, start, run), 6, 14) &&
               between(v.count(w::dot_exe, start, run), 2, 14) &&
               between(v.count(w::writeline, start, run), 9, 29) &&
               stats_get_top_count(v.histogram) > v.length / 2;
    }},
    // One long variable, eval inside nested catch blocks, then an unpacker.
    {20302, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8192, 16384) || v.count(w::var_blank) >= 3 || !v.has(w::parseint)) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        const Pos run = v.seq(100, {w::catch_, w::eval, w::catch_}, start);
        const i32 functions = v.count(w::function_blank, run);
        return start < 100 && run > v.length / 2 && between(functions, 1, 3) &&
               v.count(w::return_, run) > 2 * functions &&
               between(v.length - v.seq(80, {w::while_, w::replace, w::regexp}, run), 1024, 3000);
    }},
    // One list of letters that fills the script, with a loop and eval at either end.
    {20306, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 32768, 131072) || !v.counts({{w::var_blank, 1, 9}, {w::eval, 1, 1}})) {
            return false;
        }
        const auto at_an_end = [&v](Pos position) { return position < 100 || v.length - position < 2048; };
        return between(v.bytes(','), v.length / 8, v.length / 2) && v.digits < 1024 &&
               v.bytes(',') > v.letters / 3 && v.bytes('[') < 5 && balanced(v, '[', ']') &&
               at_an_end(v.first_of({w::while_, w::for_})) && at_an_end(v.first(w::eval)) &&
               has_dominant_variable(v);
    }},
    // ShellExecute of a PowerShell download whose command is salted with carets.
    {20310, kind::script_command_launcher, [](const RuleView& v) {
        if (!is_bare_script(v, 0, 2047) || !v.counts(w::set_blank, 1, 9)) return false;
        const Pos execute = v.seq(80, {w::shell, w::application, w::shellexecute});
        const Pos end = v.first(w::close, execute);
        return v.first(w::createobject) < execute && end - execute > v.length / 2 &&
               v.bytes("^-") > v.bytes('(') && between(v.bytes("^-"), 4, 100) &&
               runs_caret_salted_download(v, v.slice(execute, end));
    }},
    // Four generations of a downloader that hides among library code: 20312, 20313, 20314 and 20321.
    {library_padded_downloader},
    // Joined one-piece variables without a single function, and eval in the last line.
    {20328, kind::script_downloader, [](const RuleView& v) {
        return is_bare_script(v, 8192, 16384) && !v.has(w::function_blank) &&
               v.counts(w::var_blank, v.length / 100 + 1, v.length / 10 - 1) &&
               between(v.digits, v.length / 10, v.length / 5) &&
               v.first(w::eval, v.length / 2) > v.length - 100 && v.punctuation > v.length / 5 &&
               v.punctuation < v.length / 3 && v.bytes("'\"+") > v.length / 10 &&
               v.bytes('+') > v.length / 50 && v.bytes('=') > v.length / 50;
    }},
    // An array of hexadecimal-escaped strings that redirects mobile browsers.
    {20335, kind::script_downloader, [](const RuleView& v) {
        if (v.length >= 32768 || v.digits <= v.letters / 2 || v.count(w::var_blank) >= v.length / 100) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        const Pos test = v.seq(100, {w::if_paren, w::dot_match, w::window}, start);
        return start < 100 && test - start > v.length / 6 &&
               v.has_all({w::android, w::blackberry}, 0, test) &&
               v.has_any({w::iphone, w::symbian}, 0, test) && v.bytes('"') > v.bytes(';') &&
               !v.has_seq(16, {w::jquery, w::document}) &&
               v.bytes("x\\") > (v.first(w::var_blank, start + 4).or_else(v.length) - start) / 2 &&
               stats_sum_range(v.histogram, 'a', 'f') + v.digits > v.length / 2;
    }},
    // Nothing but eval of character codes that are mostly ones and zeros.
    {20336, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 1024, 4096) && v.digits > v.length / 2 && v.first(w::eval) < 50 &&
               v.seq(50, {w::this_, w::eval, w::fromcharcode}) < 100 && v.bytes("01") > v.digits / 2 &&
               v.bytes(",01") > v.length / 2 && between(v.length - v.punctuation - v.digits, 1, 99);
    }},
    // An array of hexadecimal-escaped names that builds a hidden iframe.
    {20337, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2048, 8192) || v.digits <= v.length / 3 || v.punctuation <= v.length / 3) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        return start < 50 && v.counts({{w::document, 21, 39}, {w::window, 1, 4}}) &&
               stats_get_top_byte(v.histogram) == 'x' &&
               v.seq(150, {w::iframe, w::createelement, w::style, w::none, w::appendchild, w::onload},
                     start) < v.seq(50, {w::function, w::var_blank}, start);
    }},
    // One variable of shifted characters, and its decoder and eval in the last line.
    {20338, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2048, 8192)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, start);
        return start < 50 && run - start > v.length - 100 &&
               v.counts({{w::var_blank, 1, 4}, {w::this_, 2, 2}, {w::length, 1, 1}, {w::for_, 1, 1}}) &&
               between(v.seq(80, {w::for_, w::string, w::fromcharcode, w::charcodeat, w::this_, w::unescape},
                             start),
                       run - 100, run) &&
               v.punctuation > v.digits && v.bytes('=') < 100 && v.bytes('"') < 20;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_LIST_DROPPER_RULES = RULES;

}  // namespace zq
