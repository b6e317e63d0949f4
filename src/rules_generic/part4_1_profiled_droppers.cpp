// Downloaders known by their counts of words and punctuation, and a few injected loaders.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

i32 count_pluses(const RuleView& v, Pos from, i32 length) {
    return count_byte(v.window(from, length), '+');
}

// Whether the script opens with literals that are rich in punctuation.
bool opens_with_code_pieces(const RuleView& v) {
    i32 length = 0;
    i32 plain = 0;
    for (const TextSpan literal : quoted_strings(v.text.first(1024))) {
        length += literal.len;
        plain += count_class(literal, CC_NAME | CC_SPACE);
    }
    return stats_get_percent(length, 1024) > 15 && stats_get_percent(length - plain, length) > 25;
}

// The bytes in literals that are the first argument of a call.
i32 count_argument_bytes(const RuleView& v) {
    i32 length = 0;
    for (const TextSpan literal : quoted_strings(v.text)) {
        const Pos quote = v.position_of(literal) - 1;
        if (quote >= 2 && v.at(quote - 1) == '(') length += literal.len;
    }
    return length;
}

// The next eval, or the one after it when the two are nested. Absent unless there are two more.
Pos next_inner_eval(const RuleView& v, Pos from, i32 limit = INT32_MAX) {
    const Pos outer = v.first(w::eval, from);
    const Pos inner = v.first(w::eval, outer + 4);
    if (!(inner <= limit)) return {};
    return inner - outer < 30 ? inner : outer;
}

// Whether one of the first evals is given a name that the next ten are given too.
bool evals_share_a_decoder(const RuleView& v) {
    Pos call = -4;
    TextSpan name;
    for (i32 tries = 0; name.len < 2; ++tries) {
        call = next_inner_eval(v, call + 4, v.length - 10);
        if (!call || tries == 3) return false;
        if (v.at(call + 4) == '(') name = text_find_name_token(v.window(call + 5, 20));
    }
    for (i32 steps = 0; steps < 10; ++steps) {
        call = next_inner_eval(v, call + 4);
        if (!call) break;
        if (call + 20 >= v.length || !contains(v.window(call + 5, 10), name)) return false;
    }
    return true;
}

// One declaration takes a sixth to a half of the script, and it is data or the script has a decoder's words.
bool has_data_declaration(const RuleView& v) {
    const Neighbours data = neighbours(v.occurrences(w::var_blank)).find([&v](Neighbours pair) {
        return between(pair.gap(), v.length / 6, v.length / 2);
    });
    if (data.gap() <= v.length / 6) return false;
    if (v.has_all({w::throttle, w::push, w::comma_16_close, w::activexobject}) ||
        v.has_all({w::push, w::math, w::eval}))
        return true;
    const i32 others =
        data.gap() - count_class(v.slice(data.left, data.right), CC_LETTER | CC_DIGIT | CC_SPACE);
    return data.left > 0 && others < 100 && others < data.gap() / 80;
}

// Whether the list of decimal character codes at this position begins with a packed script.
bool codes_spell_packed_script(const RuleView& v, i32 from) {
    std::array<u8, 32> decoded;
    size_t length = 0;
    for (i32 i = from; i < 200 && i + 3 < v.length && length < decoded.size(); ++i) {
        const u8 before = v.text[i - 1];
        if ((before != ',' && before != ' ' && before != '(') || v.text[i] == '0') continue;
        const i32 digits = v.matches(i, "DD,") ? 2 : v.matches(i, "DDD,") ? 3 : 0;
        if (digits == 0) continue;
        const u32 code = text_parse_number(v.window(i, digits), 10);
        if (code < ' ' || code > '~') break;
        decoded[length++] = static_cast<u8>(code);
        i += digits;
    }
    return v.holds_all({decoded.data(), static_cast<i32>(length)}, {w::eval, w::function, w::var_blank});
}

// The base64 bytes of the double-quoted literal that a declaration assigns.
i32 count_declared_base64(const RuleView& v, Pos declaration, Pos end) {
    const TextSpan statement = v.slice(declaration + 4, end);
    const Pos quote = find(statement.first(97), "\"");
    if (!quote) return 0;
    const TextSpan literal = statement.from(*quote + 1);
    return count_base64_bytes(literal.first(text_find_byte(literal, '"')));
}

// The first short inline script that names the window is mostly hexadecimal escapes.
bool has_escaped_window_script(const RuleView& v) {
    for (const Node script : start_tags(v, TAG_SCRIPT, 15)) {
        const TextSpan code = script.child_text();
        if (script.has(ATTR_SRC) || !between(code.len, 200, 500) || !v.holds(code, w::window)) continue;
        return count_pattern(code, "\\x") + count_class(code.first(code.len - 1), CC_HEXDIGIT) > code.len / 2;
    }
    return false;
}

// What the two families that pick their pieces from lists have in common.
bool is_list_picker(const RuleView& v, i32 min, i32 max) {
    return between(v.length, min, max) && v.content.len < v.length + 500 && v.page.element_count() < 20 &&
           !v.page.has(TAG_HTML) && v.has(w::wscript) && v.loops() <= 2 && between(v.ifs(), 1, 5);
}

bool is_quoted_list_picker(const RuleView& v) {
    return is_list_picker(v, 6000, 12000) && percent_of_histogram(v, v.quotes()) > 10 && v.has(w::activex) &&
           v.counts(w::function, 1, 5);
}

// clang-format off
constexpr Rule RULES[] = {
    // A downloader with a character decoder among wordy filler functions.
    {60187, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 30000, 40000, 500) && v.has_any({w::dot_send, w::dot_open}) &&
               v.has_all({w::wscript, w::dot_run}) &&
               v.counts({{w::fromcharcode, 1, 2}, {w::substring, 1, 3}, {w::new_blank, 1, 5},
                         {w::charcodeat, 2, 4}, {w::null, 5, 15}, {w::return_, 10, 30},
                         {w::function_blank, 15, 40}, {w::var_blank, 50, 150}}) &&
               v.loops() < 5 && percent_of_histogram(v, v.punctuation) < 10;
    }},
    // Tiny functions that each return a piece, then sums of their calls.
    {60188, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 15000, 25000, 500) && percent_of_histogram(v, v.digits) > 10 &&
               percent_of_histogram(v, v.bytes('(')) > 3 && percent_of_histogram(v, v.bytes('+')) > 2 && v.has(w::fromcharcode) &&
               v.count(w::function_blank, 0, 1024) > 15 && v.count(w::return_, 0, 1024) > 15 &&
               v.count(w::var_blank, v.length - 1024) > 10 &&
               v.counts({{w::new_blank, 6, 9}, {w::wscript, 2, 2}}) && v.loops() == 2 &&
               v.has_patterns({{PUNCT_QUOTE_QUOTE, 21}, {PUNCT_UNBRACKET_OPEN, 16},
                               {PUNCT_CLOSE_UNBRACKET, 11}, {PUNCT_UNBRACKET_PLUS, 11},
                               {PUNCT_OPEN_QUOTE, 21}, {PUNCT_QUOTE_COMMA, 11}}) &&
               per_mille_of_length(v, v.patterns(PUNCT_CLOSE_PLUS)) >= 15 && per_mille_of_length(v, v.patterns(PUNCT_OPEN_CLOSE)) >= 10 &&
               per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_QUOTE)) >= 2;
    }},
    // A salted command in a maze of switches and hundreds of declarations.
    {60189, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 16000, 500) &&
               v.has_all({w::undefined, w::wscript, w::shell, w::switch_, w::null}) &&
               v.has_any({w::typeof_, w::prototype}) && v.has_any({w::replace, w::regexp}) &&
               v.counts({{w::new_blank, 1, 5}, {w::function_blank, 10, 30}, {w::return_, 10, 30},
                         {w::var_blank, 150, 300}});
    }},
    // One long decoding function, and a few declarations that reach the window at the end.
    {20342, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1024, 4096) ||
            !v.counts({{w::function_blank, 1, 1}, {w::window, 1, 3}, {w::while_, 3, 5}})) {
            return false;
        }
        const Pos decoder = v.first(w::function_blank);
        const Pos decoder_end = v.seq(200, {w::for_, w::length, w::return_, w::var_blank}, decoder);
        const Pos tail = v.seq(150, {w::window, w::var_blank, w::var_blank, w::var_blank}, decoder);
        return v.count(w::break_) < v.count(w::while_) && decoder < 100 &&
               decoder_end - decoder > v.length / 2 && tail > decoder_end && tail > v.length - 400 &&
               v.count(w::var_blank, tail + 1) < 3 && v.punctuation > v.digits && v.digits < v.length / 8;
    }},
    // A downloader that saves into the application data and executes it.
    {60193, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 4000, 6000, 100) &&
               v.has_all({w::wscript, w::dot_exec, w::open, w::write, w::msxml2, w::responsebody, w::regexp,
                          w::adodb, w::activexobject, w::charat, w::send, w::savetofile, w::shell, w::get,
                          w::createobject, w::xmlhttp}) &&
               v.counts({{w::replace, 1, 3}, {w::appdata, 1, 3}, {w::unescape, 1, 3}, {w::return_, 1, 5},
                         {w::new_blank, 2, 10}, {w::function, 1, 5}, {w::var_blank, 10, 30}});
    }},
    // A Basic downloader with reversed and joined strings that writes a second script.
    {60194, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 2000, 4000, 100) &&
               v.has_all({w::wscript, w::open, w::shellexecute, w::createtextfile, w::write, w::appdata,
                          w::responsebody, w::filesystemobject, w::strreverse, w::scripting, w::send,
                          w::expandenvironmentstrings, w::savetofile, w::shell, w::get, w::createobject,
                          w::opentextfile, w::xmlhttp, w::unset_1435}) &&
               v.counts({{w::function, 1, 5}, {w::blank_amp_blank, 50, 150}});
    }},
    // A small Basic downloader with reversed strings that reads its own file and writes a second script.
    {60195, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 1000, 2000, 100) &&
               v.has_all({w::wscript, w::dot_exec, w::open, w::shellexecute, w::createtextfile, w::write,
                          w::fileexists, w::scriptfullname, w::responsebody, w::filesystemobject,
                          w::strreverse, w::send, w::expandenvironmentstrings, w::savetofile, w::get,
                          w::createobject, w::opentextfile, w::xmlhttp});
    }},
    // One literal of nine tenths of the file, translated through a table and evaluated.
    {60196, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 20000, 100) &&
               v.counts({{w::wscript, 1, 3}, {w::function, 1, 3}, {w::eval, 1, 3}, {w::var_blank, 10, 30}}) &&
               v.ifs() < 5 && v.loops() != 0 &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 3}, {PUNCT_ASSIGN_QUOTE, 6}, {PUNCT_COLON_QUOTE, 6}}) &&
               !first_dominant_string(v.content, 90, v.content.len).empty();
    }},
    // A self-calling downloader that sums decoded strings.
    {60197, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 2000, 4000, 100) &&
               v.has_all({w::run, w::send, w::savetofile, w::responsebody, w::activexobject,
                          w::expandenvironmentstrings}) &&
               v.counts({{w::new_blank, 3, 7}, {w::return_, 1, 5}, {w::function, 2, 6},
                         {w::fromcharcode, 1, 3}}) &&
               v.has_patterns({{PUNCT_CLOSE_PLUS, 10}, {PUNCT_CLOSE_CLOSE, 10}, {PUNCT_OPEN_QUOTE, 7},
                               {PUNCT_OPEN_FUNCTION, 1}});
    }},
    // A downloader into the temporary folder that calls its methods through quoted names.
    {60198, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 20000, 200) && v.has_any({w::split, w::join}) &&
               v.has_any({w::charcodeat, w::fromcharcode}) && v.has_any({w::responsebody, w::savetofile}) &&
               v.has_any({w::filesystemobject, w::scripting}) &&
               v.has_any({w::percent_temp_percent, w::expandenvironmentstrings}) &&
               v.has_any({w::activex, w::shell}) &&
               v.counts({{w::this_, 1, 10}, {w::return_, 2, 10}, {w::function, 5, 10}, {w::new_blank, 5, 20},
                         {w::var_blank, 25, 50}, {w::wscript, 1}}) &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 11}, {PUNCT_BRACKET_QUOTE, 11}, {PUNCT_OPEN_CLOSE, 11},
                               {PUNCT_OPEN_QUOTE, 11}, {PUNCT_QUOTE_DOT, 3}});
    }},
    // Pieces popped from lists, joined and run by new Function in the second half.
    {60199, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 4096, 10240, 100) || per_mille_of_histogram(v, v.bytes("[")) <= 10 ||
            per_mille_of_histogram(v, v.bytes("+")) <= 5) {
            return false;
        }
        const Pos run = v.seq(5, {w::new_blank, w::function}, 100);
        return run > v.length / 2 &&
               v.counts({{w::function, 1, 4}, {w::new_blank, 4, 8}, {w::var_blank, 100, 200}}) &&
               v.ifs() < 5 && v.loops() < 3 && count_pattern(v.text, "=_[", 1024) > 10 &&
               count_pattern(v.text, "[Q", 1024) > 10 && count_pattern(v.text, "].", 1024) > 10 &&
               count_pluses(v, run - 500, 1000) > 15 && count_closing_calls(v, 1024) > 5;
    }},
    // A maze of switches around one command that a regular expression cleans.
    {60200, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 6000, 20000, 100) && v.counts({{w::join, 1, 1},
                                                                 {w::shell, 1, 1},
                                                                 {w::regexp, 1, 1},
                                                                 {w::activex, 1, 1},
                                                                 {w::scripting, 1, 1},
                                                                 {w::createobject, 1, 1},
                                                                 {w::filesystemobject, 1, 1},
                                                                 {w::replace, 2, 2},
                                                                 {w::wscript, 2, 2},
                                                                 {w::new_blank, 1, 5},
                                                                 {w::switch_, 1, 10},
                                                                 {w::typeof_, 1, 10},
                                                                 {w::true_, 1, 15},
                                                                 {w::break_, 1, 25},
                                                                 {w::false_, 2, 15},
                                                                 {w::undefined, 2, 50},
                                                                 {w::null, 2, 100},
                                                                 {w::function, 5, 50},
                                                                 {w::return_, 5, 50},
                                                                 {w::var_blank, 25, 250}}) &&
               v.loops() == 1;
    }},
    // A downloader among library code that shifts and pops its names off lists.
    {60201, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 20000, 28000, 200) &&
               v.counts({{w::prototype, 1, 3},    {w::typeof_, 1, 3},    {w::shell, 1, 3},
                         {w::undefined, 1, 5},    {w::array, 1, 5},      {w::activex, 1, 5},
                         {w::fromcharcode, 1, 5}, {w::replace, 1, 5},    {w::split, 1, 5},
                         {w::eval, 1, 5},         {w::random, 1, 5},     {w::concat, 1, 5},
                         {w::charcodeat, 2, 6},   {w::break_, 2, 8},     {w::shift, 2, 8},
                         {w::new_blank, 5, 20},   {w::false_, 5, 20},    {w::return_, 10, 25},
                         {w::pop, 10, 25},        {w::function, 25, 50}, {w::var_blank, 50, 100}});
    }},
    // A literal of about 8 KB, decoded with a random key into new Function.
    {60202, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 60000, 500) &&
               v.has_seq(20, {w::return_, w::new_blank, w::function}) &&
               v.counts({{w::parseint, 1, 1}, {w::random, 1, 1}, {w::fromcharcode, 1, 1},
                         {w::new_blank, 1, 4}, {w::return_, 2, 6}, {w::function, 3, 7}}) &&
               quoted_strings(v.text).any([](TextSpan s) { return between(s.len, 7001, 8999); }) &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 2, 7}, {PUNCT_COMMA_QUOTE, 4, 8}, {PUNCT_CLOSE_PLUS, 2, 6},
                               {PUNCT_OPEN_CLOSE, 6, 10}, {PUNCT_QUOTE_COMMA, 4, 10}});
    }},
    // A list of addresses, each fetched until a response can be cleaned and evaluated.
    {60203, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 500, 1500, 50) || !v.has_seq(10, {w::array, w::http})) return false;
        return follow(v, {w::activex, w::xmlhttp, w::eval, w::dot_responsetext, w::split, w::join}) &&
               v.ifs() == 1 && v.loops() == 1;
    }},
    // Lists of decoys first, and sums of pieces taken from them at the end.
    {60204, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 15000, 20000, 100) || per_mille_of_histogram(v, v.bytes("[]")) <= 15 ||
            per_mille_of_histogram(v, v.bytes("()")) <= 15) {
            return false;
        }
        const auto in_tail = [&v](std::string_view pattern) {
            return count_pattern(v.text.last(2048), pattern, 2046);
        };
        return v.has_seq(5, {w::new_blank, w::function}) &&
               v.counts({{w::new_blank, 1, 5}, {w::function, 1, 5}, {w::var_blank, 20, 60}}) && v.ifs() < 5 &&
               v.loops() < 5 && count_pattern(v.text, "=_[", 2048) > 2 &&
               count_pattern(v.text, "Q]", 2048) > 10 && in_tail("].") > 10 && in_tail(")_+") > 10 &&
               in_tail("](") > 2 &&
               v.has_patterns(
                   {{PUNCT_UNBRACKET_OPEN, 6}, {PUNCT_CLOSE_UNBRACKET, 11}, {PUNCT_CLOSE_CLOSE, 6}}) &&
               share_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) > 5 && per_mille_of_length(v, v.patterns(PUNCT_CLOSE_PLUS)) > 2 &&
               per_mille_of_length(v, v.patterns(PUNCT_OPEN_CLOSE)) > 2;
    }},
    // A tiny script that is one loop over a list of addresses and evaluates the response.
    {20348, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 400, 2048) || v.page.script_count() > 1) return false;
        const Pos list = v.first(w::array);
        const Pos handler = v.first(w::catch_);
        const Pos attempt = v.first(w::try_, v.seq(10, {w::for_, w::var_blank}, list));
        return handler - list > v.length - 50 && between(v.count(w::for_, list, attempt), 1, 3) &&
               v.has(w::http, list, handler) && each_once(v, {w::activexobject, w::xmlhttp}, list, handler) &&
               v.seq(150, {w::send, w::eval, w::split, w::join}, attempt) < handler;
    }},
    // An array first, then two new Functions with a long run of data between them.
    {20355, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16384, 32768)) return false;
        const Pos list = v.first(w::new_array);
        if (!(list < v.length / 10) || !between(v.first(w::var_blank, list) - list, 300, 700)) return false;
        const Pos code = v.first(w::new_function, list);
        return v.counts({{w::while_, 4, 7}, {w::replace, 3, 5}, {w::slice, 1, 1}}) &&
               !v.has(w::while_, v.length / 4) && v.count(w::catch_, v.length / 2) == 1 &&
               between(v.first(w::new_function, code + 10) - code, v.length / 3, v.length / 2) &&
               between(v.punctuation, v.length / 18, v.length / 10) &&
               between(v.digits, v.length / 12, v.length / 8) && code + 2048 < v.length &&
               count_class(v.window(code + 1024, 1024), CC_SPACE) == 0;
    }},
    // Nearly all of the script is a literal argument that is split, joined and run.
    {60205, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 40000, 1500) && v.page.script_count() < 2 &&
               v.has_all({w::eval, w::split, w::join}) && v.has_seq(5, {w::new_blank, w::function}) &&
               v.counts({{w::function, 1, 10}, {w::var_blank, 1, 50}, {w::return_, 1, 10},
                         {w::new_blank, 1, 10}}) &&
               v.ifs() < 5 && v.loops() < 2 && share_of_length(v, count_argument_bytes(v)) > 90 &&
               v.has_patterns({{PUNCT_SEMICOLON_QUOTE, 1}, {PUNCT_CLOSE_CLOSE, 1}, {PUNCT_OPEN_QUOTE, 1},
                               {PUNCT_BACKSLASH_QUOTE, 31}});
    }},
    // Dozens of functions that each return a literal, and computed calls in the last lines.
    {60206, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 8192, 16384, 100) && share_of_length(v, v.bytes("()")) >= 3 &&
               share_of_length(v, v.quotes()) >= 1 && v.count(w::function, 0, 2048) > 20 &&
               v.count(w::return_, 0, 2048) > 20 && v.counts(w::new_blank, 1, 5) && v.ifs() < 5 &&
               v.loops() < 2 && count_closing_calls(v, 500) > 5 &&
               quoted_strings(v.text.first(2048)).count([](TextSpan s) { return !s.empty(); }) > 20 &&
               has_each_pattern(
                   v, {PUNCT_UNBRACKET_OPEN, PUNCT_BRACKET_QUOTE, PUNCT_COMMA_QUOTE, PUNCT_CLOSE_UNBRACKET,
                       PUNCT_CLOSE_CLOSE, PUNCT_CLOSE_COMMA, PUNCT_ASSIGN_BRACKET, PUNCT_QUOTE_COMMA}) &&
               v.patterns(PUNCT_CLOSE_PLUS) > 20 && per_mille_of_length(v, v.patterns(PUNCT_CLOSE_PLUS)) > 5;
    }},
    // A decoder near the start, and a download that is run in the last lines.
    {60207, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 5000, 25000, 100) && share_of_length(v, v.bytes("()")) >= 3 &&
               between(v.first(w::charcodeat), 1024, 3072) && v.first(w::dot_run) > v.length - 1024 &&
               v.has_all({w::wscript, w::activex, w::substring, w::concat, w::open, w::send, w::savetofile,
                          w::responsebody}) &&
               v.counts({{w::return_, 1, 5}, {w::charcodeat, 1, 10}, {w::function, 1, 10},
                         {w::fromcharcode, 5, 10}, {w::new_blank, 5, 10}, {w::var_blank, 20, 100}}) &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 11}, {PUNCT_CLOSE_PLUS, 21}, {PUNCT_CLOSE_CLOSE, 21},
                               {PUNCT_CLOSE_COMMA, 11}, {PUNCT_ASSIGN_QUOTE, 21}});
    }},
    // A command in assigned pieces that are summed in the call of run.
    {60208, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 10000, 30000, 100) && percent_of_histogram(v, v.bytes('=')) > 1 &&
               percent_of_histogram(v, v.quotes()) > 2 &&
               v.has_all({w::activex, w::wscript, w::shell, w::typeof_, w::undefined, w::null}) &&
               v.count(w::var_blank, v.length - 1024) > 15 &&
               v.counts({{w::new_blank, 1, 10}, {w::return_, 5, 25}, {w::function, 5, 25}}) &&
               count_pluses(v, v.whole(w::run), 500) > 25 && opens_with_code_pieces(v);
    }},
    // A small Basic downloader that starts a script file through the shell.
    {60209, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 801, 1199) || !between(v.content.len, v.length, v.length + 200)) return false;
        return v.first(w::object) < 30 &&
               v.seq_of(100, {{w::object, w::shellexecute, w::cmd},
                              {w::object, w::shellexecute, w::chr_paren},
                              {w::object, w::fromcharcode, w::shellexecute}}) &&
               v.has_seq(80, {w::mid, w::chr, w::asc}) &&
               v.has_all({w::function, w::responsebody, w::savetofile}) &&
               v.has_any({w::exe, w::dot_scr}, v.length - 30) &&
               (contains(v.text, ".vbe") || contains(v.text, ".vbs"));
    }},
    // Lists of pieces, then a regular expression, the script host and run, in that order.
    {60210, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 5000, 30000, 100) || !v.has_all({w::wscript, w::undefined, w::typeof_})) {
            return false;
        }
        const Pos cleaner = v.first(w::regexp);
        const Pos host = v.first(w::wscript);
        return v.first(w::function_blank) < 300 && share_of_length(v, cleaner) > 30 &&
               share_of_length(v, host) > 40 && host > cleaner && share_of_length(v, v.whole(w::run)) > 70 &&
               v.counts({{w::replace, 1, 1}, {w::wscript, 1, 2}, {w::shell, 1, 2}, {w::new_blank, 1, 10}}) &&
               v.count(w::var_blank, v.length - 500) > 5 && v.loops() < 2 &&
               v.patterns(PUNCT_ASSIGN_BRACKET) > 20 &&
               v.patterns(PUNCT_BRACKET_QUOTE) > v.patterns(PUNCT_ASSIGN_BRACKET) &&
               share_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) > 1 && share_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)) > 1;
    }},
    // One salted command early in a script of filler functions.
    {60211, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 2000, 40000, 100) || !v.has_all({w::wscript, w::undefined, w::typeof_})) {
            return false;
        }
        const auto is_command = [&v](TextSpan s) {
            return s.len > 350 && share_of_length(v, s.len) > 2 &&
                   between(share_of_length(v, v.position_of(s)), 10, 40);
        };
        return (v.count(w::createobject) == 1 || v.count(w::activexobject) == 1) &&
               v.counts({{w::replace, 1, 1}, {w::shell, 1, 1}, {w::function, 3}, {w::wscript, 1, 3},
                         {w::new_blank, 1, 3}}) &&
               v.count(w::return_) == v.count(w::function) && v.count(w::var_blank, v.length - 500) > 5 &&
               v.loops() < 2 && v.patterns(PUNCT_UNBRACKET_OPEN) > 0 &&
               quoted_strings(v.text).any(is_command);
    }},
    // An escaped decoder that is evaluated, and an escaped document.write that uses it.
    {60213, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 400, 1300) || v.content.len >= 2048 || v.page.element_count() >= 15) {
            return false;
        }
        const Pos split = v.first(w::split, v.seq(20, {w::eval, w::unescape, w::function}));
        const Pos decoder = v.seq(60, {w::fromcharcode, w::parseint, w::charat, w::charcodeat}, split);
        const Pos write = v.seq(30, {w::eval, w::unescape, w::document, w::write}, decoder);
        return v.has(w::unescape, write) && percent_of_histogram(v, v.bytes('%')) > 10 && v.loops() == 1;
    }},
    // A small downloader made of short literals in brackets.
    {60214, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 2048, 4096, 1024) && percent_of_histogram(v, v.bytes('+')) > 2 &&
               percent_of_histogram(v, v.bytes("[]")) > 5 && percent_of_histogram(v, v.quotes()) > 10 &&
               v.has_any({w::wscript, w::activex}) &&
               v.counts({{w::function, 1, 5}, {w::new_blank, 5, 10}, {w::var_blank, 10, 20}}) &&
               v.ifs() < 8 && v.loops() == 0 && count_closing_calls(v, 500) > 2 &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 21}, {PUNCT_BRACKET_QUOTE, 61}, {PUNCT_QUOTE_COMMA, 31}}) &&
               share_of_length(v, quoted_strings(v.text).count([](TextSpan) { return true; })) > 3;
    }},
    // Statement after statement evaluated through the same decoder.
    {20359, kind::script_downloader, [](const RuleView& v) {
        return is_bare_script(v, 8192, 32768) &&
               v.counts({{w::eval, 11}, {w::function, 1, 4}, {w::return_, 1, 4}}) &&
               v.has_seq(40, {w::split, w::join}) && v.punctuation > v.length / 3 &&
               evals_share_a_decoder(v) && stats_get_top_count(v.histogram) > v.length / 4;
    }},
    // A downloader among library code with an array first and one huge declaration.
    {20360, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16384, 40000) || v.page.element_count() >= 14) return false;
        const Pos list = v.first(w::new_array);
        if (!(list < 400) || !between(v.first(w::var_blank, list) - list, 200, 1024)) return false;
        const bool extends_string = v.has_seq(80, {w::string, w::prototype, w::function});
        const bool cleans = v.counts(w::replace, 1, 4) && (v.has_seq(30, {w::this_, w::replace}) ||
                                                           v.has_seq(50, {w::replace, w::slash_g_comma}));
        return v.counts({{w::var_blank, v.length / 600 + 1, v.length / 200 - 1},
                         {w::charcodeat, 2, 8},
                         {w::fromcharcode, 1, 8}}) &&
               (v.has_seq(30, {w::break_, w::catch_}) ||
                v.seq_of(100, {{w::return_, w::catch_}, {w::continue_, w::catch_}})) &&
               v.digits > v.length / 30 && (extends_string || cleans) && has_data_declaration(v);
    }},
    // An injected loader of a fake library that passes on the referrer and the host.
    {60215, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 501, 1048575)) return false;
        const Pos library = v.first(w::jquery_min_php);
        if (!(library > 200)) return false;
        const Pos write = v.seq(30, {w::document, w::write, w::script}, library - 200);
        return write < library && v.seq(20, {w::javascript, w::blank_src_eq, w::http}, write) < library &&
               v.first(w::host, library) - library < 1024 && v.first(w::location, library) - library < 1024 &&
               v.seq(40, {w::encodeuricomponent, w::referrer}, library) - library < 1024;
    }},
    // Sums of cells of literal lists, and computed calls in the last lines.
    {60216, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 6000, 12000, 100) && percent_of_histogram(v, v.bytes("[]")) >= 5 &&
               percent_of_histogram(v, v.quotes()) >= 10 && v.first(w::var_blank) < 10 &&
               v.counts({{w::function, 1, 3}, {w::this_, 1, 5}, {w::new_blank, 1, 5}, {w::object, 1, 5}}) &&
               v.ifs() < 10 && v.loops() < 5 && count_closing_calls(v, 1024) > 3 &&
               v.patterns(PUNCT_UNBRACKET_OPEN) > 5 && share_of_length(v, v.patterns(PUNCT_BRACKET_QUOTE)) >= 1 &&
               share_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) >= 2 && share_of_length(v, v.patterns(PUNCT_ASSIGN_QUOTE)) >= 1 &&
               share_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)) >= 2 && share_of_length(v, v.patterns(PUNCT_PLUS_BRACKET)) >= 1;
    }},
    // A tiny stream cipher whose output is evaluated.
    {60217, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 400, 900) || !between(v.content.len, v.length, v.length + 300)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos cipher = v.first(w::function, start);
        const Pos read = v.first(w::charcodeat, cipher);
        const Pos write = v.first(w::fromcharcode, read);
        return v.bytes('^') > 0 && v.bytes('[') > 5 && start < 10 && cipher - start < 100 &&
               read - cipher < 80 && write - read > 200 && v.first(w::eval, write) - write < 30 &&
               v.loops() > 4 && !first_long_string(v.text, 46).empty();
    }},
    // A tiny loop that tries addresses until one answers with code.
    {60218, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 450, 650) || !between(v.content.len, v.length, v.length + 100)) return false;
        return v.bytes('[') > 0 && v.bytes('+') > 2 && v.has_any({w::var_blank, w::function}, 0, 10) &&
               v.has(w::break_, v.length - 50) &&
               v.has_all({w::http, w::get, w::status, w::eval, w::text, w::split, w::join, w::new_blank}) &&
               v.loops() > 0 && v.ifs() < 5;
    }},
    // Pieces picked from literal lists of decoys where they are summed.
    {60219, kind::script_obfuscated, [](const RuleView& v) {
        return is_quoted_list_picker(v) && between(v.patterns(PUNCT_UNBRACKET_OPEN), 6, 12) &&
               per_mille_of_length(v, v.patterns(PUNCT_BRACKET_QUOTE)) > 5 && per_mille_of_length(v, v.patterns(PUNCT_UNBRACKET_PLUS)) > 3 &&
               per_mille_of_length(v, v.patterns(PUNCT_PLUS_BRACKET)) > 3 && share_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) > 8 &&
               share_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)) > 8;
    }},
    // Pieces picked from lists of decoys that are mostly numbers, where they are summed.
    {60222, kind::script_obfuscated, [](const RuleView& v) {
        return is_list_picker(v, 10000, 16000) && !is_quoted_list_picker(v) && v.bytes('.') < 20 &&
               v.bytes(')') < 30 && percent_of_histogram(v, v.bytes("[]")) > 2 && percent_of_histogram(v, v.bytes(',')) > 10 &&
               !v.has(w::object) && v.counts(w::function, 1, 3) &&
               between(v.patterns(PUNCT_UNBRACKET_OPEN), 8, 16) && per_mille_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) > 5 &&
               per_mille_of_length(v, v.patterns(PUNCT_UNBRACKET_PLUS)) > 5 && per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_BRACKET)) > 2 &&
               per_mille_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)) > 5 && per_mille_of_length(v, v.patterns(PUNCT_PLUS_BRACKET)) > 2 &&
               per_mille_of_length(v, v.patterns(PUNCT_UNBRACKET_BRACKET)) > 3;
    }},
    // A new Function inside a test, followed by half a script of lists.
    {20362, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 2048, 32768) || v.digits >= 1024 || v.punctuation <= v.length / 4) {
            return false;
        }
        const i32 lists = v.bytes('[');
        const Pos run = v.seq(30, {w::if_blank_paren, w::new_function});
        return v.counts({{w::var_blank, 1, lists - 1},
                         {w::activexobject, 1},
                         {w::new_function, 0, 4},
                         {w::function, 0, 4}}) &&
               between(v.bytes('='), lists / 12, lists / 4) &&
               v.first(w::if_blank_paren, run) - run > v.length / 2 &&
               !is_alnum(stats_get_top_byte(v.histogram));
    }},
    // A small plain downloader that saves a program and runs it.
    {60220, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script(v, 500, 2000, 100) && v.bytes('%') > 0 &&
               v.has_all({w::send, w::savetofile}) &&
               follow(v, {w::wscript, w::fromcharcode, w::readystate, w::adodb, w::responsebody}) &&
               has_whole_words(v, {w::get, w::exe, w::run, w::write, w::shell}) &&
               v.counts(w::function, 2, 9) && v.ifs() < 10 && v.loops() < 5 &&
               (v.length < 800 || v.has_all({w::appdata, w::unset_1707}) || v.bytes('/') > 50);
    }},
    // A packed script written as one evaluated list of character codes.
    {60221, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 65536, 131072, 100)) return false;
        const i32 commas = percent_of_histogram(v, v.bytes(','));
        const Pos decoder = v.first(w::fromcharcode);
        return commas > 20 && percent_of_histogram(v, v.digits) > 2 * commas &&
               each_once(v, {w::fromcharcode, w::eval}) && v.ifs() == 0 && decoder < 30 &&
               codes_spell_packed_script(v, *decoder + 13);
    }},
    // VBScript run from a page: one base64 literal of half the script, then its decoder.
    {20364, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 1024) return false;
        const Pos data =
            v.seq(100, {w::vbscript, w::function_blank, w::var_blank}, v.seq(30, {w::window, w::execscript}));
        const Pos decoder = v.first(w::var_blank, data + 4);
        const Pos gap = decoder - data;
        if (!(gap > v.length / 2)) return false;
        const Pos table = v.seq(40, {w::fromcharcode, w::length}, decoder);
        return table - decoder < 100 && v.has_seq(40, {w::for_, w::charat}, decoder) &&
               between(v.digits, v.length / 12, v.length / 6) &&
               v.first(w::return_, v.first(w::while_, table)) - data > 2000 &&
               between(count_declared_base64(v, data, decoder), gap - 50, gap);
    }},
    // A packed redirect by referrer, put before the first element of a page.
    {20366, kind::html_malicious_page, [](const RuleView& v) {
        if (v.page.element_count() <= 10 || !v.page.first_element().is(TAG_SCRIPT)) return false;
        const Pos packer = v.first(w::eval);
        const Pos split = v.first(w::split, packer);
        if (!(packer < 50) || !between(split - packer, 400, 800)) return false;
        const Pos unpack = v.first(w::regexp, v.seq(200, {w::eval, w::function, w::function, w::return_,
                                                          w::parseint, w::fromcharcode, w::while_}));
        return unpack < split &&
               v.has_all({w::indexof, w::referrer, w::document, w::window, w::location}, unpack, split) &&
               between(v.page.first_script().text.len, 401, 799);
    }},
    // An injected script in hexadecimal escapes that writes a remote script.
    {20368, kind::html_malicious_page, [](const RuleView& v) {
        if (v.page.element_count() <= 10 || !v.counts({{w::write, 0, 9}, {w::script, 2, 8}})) return false;
        const Pos write = v.seq(40, {w::window, w::document, w::write, w::script});
        const Pos window = v.first(w::window, (write - 50).at_least(0));
        return v.seq(80, {w::http, w::script}, write) - write < 100 && window < write &&
               v.at(window + 6) == '[' && has_escaped_window_script(v);
    }},
    // A fetch-and-evaluate loop cut into small functions.
    {20372, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 400, 2048) || !v.has_all({w::msxml2_xmlhttp, w::array})) return false;
        const Pos start = v.first(w::function_blank);
        const Pos end = v.seq(150, {w::activexobject, w::open, w::send, w::catch_});
        const i32 functions = v.count(w::function_blank, start, end);
        return end > v.length - 100 && end - start > v.length / 2 && v.has(w::for_, start, end) &&
               between(functions, 5, 14) && v.count(w::return_, start, end) > functions / 2 &&
               v.seq(50, {w::split, w::join, w::eval, w::function_blank}, start) < end;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_PROFILED_DROPPER_RULES = RULES;

}  // namespace zq
