// Droppers known by the proportions and the layout that their obfuscators leave behind.
#include "rules_js/dropper_shapes.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

bool brackets_balanced(const JsRuleView& v) {
    return balanced(v, '(', ')') && balanced(v, '[', ']');
}

bool computes_character_codes(const JsRuleView& v) {
    if (!between(v.length, 4097, 16383)) return false;
    const i32 functions = v.count(w::function_blank);
    const i32 strings = v.count(w::string);
    if (v.count(w::eval) != 1 || !v.counts(w::return_, 1, 3) || !between(functions, 1, 3)) return false;
    if (strings < 1 || strings + functions >= 5 || v.count(w::fromcharcode) != strings) return false;
    const i32 syntax = v.bytes("][-+(),");
    i32 frequent_letters = 0;
    for (u8 letter = 'a'; letter <= 'z'; ++letter) frequent_letters += v.bytes(letter) > 100 ? 1 : 0;
    return v.bytes(',') + v.digits > v.length / 3 && balanced(v, '(', ')') &&
           v.bytes(',') + 2 * v.bytes('(') > v.length / 10 && syntax > v.length / 3 &&
           between(frequent_letters, 1, 4) && v.digits / 10 + v.digits / 2 > v.letters &&
           syntax + v.digits > v.length - 3000;
}

// The two counts differ in their five lowest bits at most.
bool roughly_balanced(const JsRuleView& v, u8 open, u8 close) {
    return ((v.bytes(open) ^ v.bytes(close)) & 0xffe0) == 0;
}

Detection evaluates_filtered_array(const JsRuleView& v) {
    if (v.length < 4097) return {};
    const i32 number_tests = v.count(w::isnan);
    const i32 functions = v.count(w::function_blank);
    if (!between(number_tests, 1, 2) || v.count(w::isfinite) != number_tests || !v.counts(w::eval, 1, 3))
        return {};
    if (!v.has(w::parsefloat) || !between(functions, 5, 14) || !v.counts(w::return_, 4, functions - 1))
        return {};
    if (!roughly_balanced(v, '[', ']') && !roughly_balanced(v, '(', ')')) return {};

    Pos start = v.seq(200, {w::function, w::eval, w::function});
    if (start > v.length / 2 && start >= 16385) {
        start = v.seq(20, {w::var_blank, w::array});
        if (!(start <= 100)) return {};
    }
    const Pos decoder = v.seq(80, {w::var_blank, w::var_blank, w::function}, start);
    const Pos end = decoder ? decoder : v.seq(25, {w::replace, w::regexp}, start);
    if (!(v.length - end < (decoder ? 1500 : 300) && end - start > v.length / 2)) return {};
    if (v.punctuation <= std::max({v.digits, v.letters, v.length / 3})) return {};
    if (std::max({v.bytes('['), v.bytes('('), v.bytes('"')}) < 1025) return {};

    if (v.digits > v.length / 4 && v.length >= 8193) return {20141, kind::script_downloader};
    const bool of_strings = v.punctuation > v.length / 2 && v.bytes('"') > v.length / 4 &&
                            v.bytes("()") < 100 && v.punctuation > 2 * v.letters && v.length < 16384;
    return of_strings ? Detection{20142, kind::script_downloader} : Detection{};
}

bool reverses_many_strings(const JsRuleView& v) {
    if (!between(v.length, 4097, 8191) || v.bytes('\'') <= v.length / 6 || v.bytes('(') < 101) return false;
    const i32 splits = v.count(w::split);
    if (!between(splits, 21, 49) || v.count(w::reverse) != splits || v.count(w::join) != splits) return false;
    if (!v.has_all({w::string, w::this_bracket})) return false;
    TextSpan head = v.slice(v.first(w::function_blank) + 8, 30);
    while (!head.empty() && !is_letter(head[0])) head = head.from(1);
    const TextSpan name = head.first(text_skip_class(head, CC_NAME));
    if (name.len < 5 || name.len == head.len) return false;
    const Pos use = v.find_bytes(v.length - 2048, 2048, name);
    return v.seq_repeated(8, 30, {w::split, w::reverse, w::join}, use + 10, 10).found();
}

Detection indexes_global_object(const JsRuleView& v) {
    if (!between(v.size, 2001, 4999) || !brackets_balanced(v) || v.bytes("<>") != 0) return {};
    if (!between(v.bytes('.'), 5, 9) || !between(v.bytes('['), 11, 19)) return {};
    const Pos global = v.first(w::this_);
    if (!(global <= 19) || v.count(w::function, global) != 1 || v.has(w::function_blank, global)) return {};
    if (v.digits >= 500 || v.letters <= v.length / 4 || v.letters >= v.length / 2) return {};
    if (v.letters >= v.punctuation + v.digits) return {};
    const i32 quotes = v.bytes('\'');
    const i32 calls = v.bytes('(');
    const i32 joins = v.bytes('+');
    if (between(quotes, 701, 899) && between(calls, 141, 179) && between(joins, calls - 19, calls + 19) &&
        between(v.digits, 201, 399)) {
        return {20153, kind::suspicious_downloader};
    }
    const bool fewer_calls = between(quotes, 601, 799) && between(calls, 71, 99) &&
                             between(joins, 101, 2 * calls - 1) && between(v.digits, 121, 249);
    return fewer_calls ? Detection{20157, kind::suspicious_downloader} : Detection{};
}

// Whether `[name]` occurs in the text.
bool is_used_as_index(TextSpan text, TextSpan name) {
    for (i32 i = 0; i + name.len + 1 < text.len; ++i) {
        if (text[i] == '[' && text[i + name.len + 1] == ']' && text.sub(i + 1, name.len) == name) return true;
    }
    return false;
}

Detection runs_pieces_through_alias(const JsRuleView& v) {
    const i32 declarations = v.count(w::var_blank);
    const Pos start = v.first(w::var_blank);
    if (!(start <= 9) || (declarations > 16 && declarations <= v.length / 25)) return {};
    if (!between(v.bytes('+'), v.length / 24, v.length / 8)) return {};
    if (!between(v.bytes('\''), v.length / 10, v.length / 4) || v.bytes('=') <= v.length / 21) return {};
    if (v.punctuation <= 2 * v.digits - 300 || v.punctuation <= v.length / 4) return {};
    const EvalAlias alias = find_eval_alias(v, start);
    if (!alias) return {};

    const TextSpan name = alias.name;
    const bool usual_length = between(v.length, 1024, 4096) || between(v.length, 7000, 12000);
    if (usual_length && contains(v.text.last(20), name)) return {20159, kind::script_downloader};
    const Pos after = v.position_of(name) + 4;
    const Pos again = v.find_bytes(after, v.length - 6 - after, name);
    if (v.at(again - 1) == '[' && v.at(again + name.len) == ']') return {20178, kind::script_downloader};
    if (v.length > 1024 && is_called_in_tail(v, name, 1024)) return {20207, kind::script_downloader};
    return is_used_as_index(v.slice(alias.position + 4, v.length - 1), name)
               ? Detection{20178, kind::script_downloader}
               : Detection{};
}

// One obfuscator's names all have this length and begin with 'a'.
constexpr i32 GENERATED_NAME_LENGTH = 9;

TextSpan generated_name_before(const JsRuleView& v, i32 end) {
    const i32 start = end - GENERATED_NAME_LENGTH;
    return v.at(start) == 'a' ? v.slice(start, end) : TextSpan();
}

// The first generated name that is indexed with a string after `from` is next used four times in that way.
bool indexes_generated_name(const JsRuleView& v, i32 from) {
    TextSpan name;
    for (i32 i = from; i < from + 1024 && name.empty(); ++i) {
        if (v.matches(i, "['")) name = generated_name_before(v, i);
    }
    Pos use = v.position_of(name) + name.len;
    if (!(v.length - use >= 1025)) return false;
    for (i32 i = 0; i < 4; ++i) {
        use = v.find_bytes(use + name.len, v.length, name);
        if (!(v.length - use >= 21) || v.at(use + name.len) != '[') return false;
    }
    return true;
}

bool builds_objects_from_generated_name(const JsRuleView& v) {
    if (!between(v.length, 4096, 8192)) return false;
    const Pos global = v.first(w::this_);
    const Pos attempt = v.first(w::try_, global);
    const Pos handler = v.first(w::catch_, global);
    if (!between(global, 10, 50) || !(attempt > v.length / 2 && handler - global >= 4097)) return false;
    if (!between(handler - attempt, v.length / 6, v.length / 3) || !brackets_balanced(v)) return false;
    if (!between(v.bytes('\''), v.length / 6, v.length / 4) || !between(v.bytes('['), 10, 20)) return false;
    if (v.bytes("<>") > 5 || !v.counts(w::catch_, 1, 3) || v.count(w::try_) != v.count(w::catch_))
        return false;
    if (!between(v.digits, 300, v.length / 8) || v.punctuation <= v.length / 3) return false;
    if (!between(v.letters, v.length / 4, v.punctuation)) return false;

    TextSpan name;
    for (i32 i = *global; i >= 10 && name.empty(); --i) {
        if (v.at(i) == '=') name = generated_name_before(v, i);
    }
    Pos creation = global;
    for (i32 i = 0; i < 3; ++i) {
        creation = v.first(w::new_blank, creation + 4);
        if (!(creation + 20 < handler) || !contains(v.window(creation, 20), name)) return false;
    }
    return creation >= 1025 && indexes_generated_name(v, *creation);
}

bool decodes_one_long_string(const JsRuleView& v) {
    if (!between(v.length, 1024, 5120)) return false;
    const Pos start = v.seq(40, {w::var_blank, w::var_blank});
    const Pos run = v.first(w::eval);
    const Pos loop = v.first(w::for_);
    if (!(start <= 49 && run - start > 1024 && between(loop, run - 500, run))) return false;
    const Pos decode = v.seq(100, {w::length, w::fromcharcode, w::charcodeat}, loop);
    if (!(decode < run && between(v.first(w::length, decode), run - 100, run))) return false;
    const i32 content = *start + text_find_byte(v.raw.from(*start), '\'') + 1;
    const Pos close = content + find(v.raw.from(content), "'");
    return close > v.raw.len - 500;
}

Detection picks_characters_by_prototype(const JsRuleView& v) {
    if (v.size < 6001 || !between(v.length, v.size - 1024, 10240)) return {};
    const Pos handler = v.first(w::catch_);
    if (!(handler > v.length - 200) || !brackets_balanced(v) || v.bytes("<>") > 10) return {};
    if (!between(v.bytes('.'), 80, 200) || !between(v.bytes('['), 10, 30)) return {};
    if (!between(v.digits, 200, v.length / 10) || v.punctuation <= v.length / 4) return {};
    if (!between(v.bytes('\''), v.length / 10, v.length / 6)) return {};
    const i32 named = v.count(w::function_blank);
    if (!between(v.count(w::this_, 0, handler), 1, 4) || !between(named, 1, 5) ||
        v.count(w::function) < named)
        return {};
    if (!v.has_seq(80, {w::function, w::string, w::prototype, w::return_, w::charat}))
        return {20167, kind::suspicious_downloader};
    return {v.count(w::function) > named ? 20167u : 20176u, kind::script_downloader};
}

bool downloads_in_plain_sight(const JsRuleView& v) {
    if (!between(v.length, 500, 3000)) return false;
    const Pos start = v.first(w::var_blank);
    const Pos handler = v.first(w::catch_, start);
    if (!(start <= 49 && handler - start > v.length - 300)) return false;
    if (v.count(w::activexobject, start, handler) != 1 || v.count(w::wscript_shell, start, handler) != 1)
        return false;
    if (!v.has_all({w::dot_exe, w::run, w::send}, start, handler)) return false;
    Pos open = start;
    for (i32 pass = 0; pass < 3; ++pass) {
        open = v.first(w::open, open + 1);
        const Pos write = v.first(w::write, open);
        const Pos save = v.first(w::savetofile, write);
        if (is_letter(v.at(open - 1)) || is_letter(v.at(write - 1)) || is_letter(v.at(save - 1))) continue;
        if (save < handler && between(save - open, 80, 300)) return true;
    }
    return false;
}

Detection escapes_strings_for_prototype(const JsRuleView& v) {
    if (!between(v.length, 1024, 4096) || !between(v.length, v.size / 4, v.size / 2 + 2048)) return {};
    const Pos handler = v.first(w::catch_);
    if (!(handler > v.length - 200) || !brackets_balanced(v) || v.bytes("<>") > 10 || v.bytes('\'') > 10)
        return {};
    const i32 named = v.count(w::function_blank);
    const i32 anonymous = v.count(w::function) - named;
    if (!between(v.count(w::this_, 0, handler), 1, 7) || !between(named, 1, 5) || anonymous < 0) return {};
    const Pos method = v.seq(80, {w::function, w::string, w::prototype, w::return_});
    if (!method || v.has_seq(80, {w::function, w::string, w::prototype, w::return_}, method)) return {};

    const i32 escapes = v.bytes('u');
    const i32 indexes = v.bytes('[');
    const i32 calls = v.bytes('(');
    if (between(v.length, v.size / 3, v.size) && between(v.digits, v.size / 5, v.size / 2) &&
        between(v.bytes('0'), escapes, 2 * escapes + 100) && between(escapes - v.bytes('\\'), -50, 50) &&
        v.punctuation > v.length / 3 && anonymous <= 2 && between(indexes, 25, 200)) {
        return {20182, kind::script_downloader};
    }
    if (v.length > v.size - 100 && between(v.digits, v.bytes('+') - 10, 2 * calls) &&
        v.punctuation > v.length / 4 && anonymous <= 4 && between(indexes, 25, 150) &&
        between(calls, 70, 200) && between(calls, indexes, v.bytes('"') + 20)) {
        return {20184, kind::script_downloader};
    }
    return {20182, kind::suspicious_downloader};
}

bool evaluates_hex_string(const JsRuleView& v) {
    if (v.length < 2049) return false;
    const Pos run = v.first(w::eval, v.length - 100);
    const Pos loop = v.first(w::for_, v.length - 1024);
    if (!(v.length - run < 100 && between(run - loop, 100, 300))) return false;
    if (!v.has_seq(40, {w::eval, w::string, w::fromcharcode}, run)) return false;
    if (!v.has_all({w::length, w::substr}, loop, run) || v.count(w::parseint, loop, run) != 1) return false;
    const Pos close = v.find_bytes(loop - 5, 5, "\"");
    if (!(close >= 1025)) return false;
    const TextSpan before = v.text.first(*close).last(3000);
    i32 open = before.len - 1;
    while (is_hex_digit(before.at(open))) --open;
    if (before.at(open) != '"') return false;
    const Pos start = (v.position_of(before) + open - 50).at_least(0);
    return between(run - start, 2000, 3000) &&
           v.has_seq(40, {w::function_paren, w::var_blank, w::var_blank}, start);
}

bool downloads_in_last_try_block(const JsRuleView& v) {
    if (!between(v.length, 2048, 4096)) return false;
    const Pos run = v.first(w::run);
    const Pos handler = v.first(w::catch_, v.length - 500);
    if (!(handler > v.length - 200 && handler - run > v.length / 2) || !v.has(w::this_, run, handler))
        return false;
    if (!(v.first(w::send, v.first(w::open, v.first(w::try_, run))) < handler)) return false;
    i32 at_line_start = 0;
    for (const i32 declaration : v.occurrences(w::var_blank, 0, handler - 1)) {
        const u8 before = v.at(declaration - 1);
        if (before == '\n' || before == '\r') ++at_line_start;
    }
    if (!between(at_line_start, 4, 8) || v.count(w::var_blank, 0, handler) <= at_line_start) return false;
    return std::ranges::any_of(v.occurrences(w::try_, v.length - 1024, handler - 200), [&](i32 attempt) {
        return !v.has(w::catch_, attempt, handler - 10) && v.count(w::exe, attempt, handler) == 1 &&
               v.count(w::send, attempt, handler) == 1;
    });
}

// The function without arguments, called in place, that declares 11 to 39 variables before `end`.
Pos find_wrapper_function(const JsRuleView& v, Pos end) {
    for (const i32 start : v.occurrences(w::function, (end > 4096 ? v.length - 3000 : 0) + 8)) {
        const u8 before = v.at(start - 1);
        if ((before != '(' && before != '!') || is_letter(v.at(start - 2)) || is_letter(v.at(start + 8)))
            continue;
        if (!between(v.count(w::var_blank, start, end), 11, 39)) continue;
        const i32 spaces = text_skip_byte_run(v.window(start + 8, 12), ' ');
        const u8 open = v.at(start + 8 + spaces);
        return spaces < 12 && open != '{' && v.at(start + 9 + spaces) == open + 1 ? Pos(start) : Pos();
    }
    return {};
}

bool opens_and_sends(const JsRuleView& v, Pos from, Pos end) {
    Pos call = from;
    for (i32 pass = 0; pass < 3; ++pass) {
        call = v.first(w::open, call + 1);
        if (v.at(call - 1) != '.') continue;
        call = v.first(w::send, call);
        if (v.at(call - 1) == '.' && call < end) return true;
    }
    return false;
}

Detection downloads_in_wrapper_function(const JsRuleView& v) {
    if (!between(v.length, 3000, 8192)) return {};
    const Pos end = v.seq(80, {w::finally, w::close, w::catch_}, v.length - 300);
    if (!(end >= 2049 && end > v.length - 200)) return {};
    const i32 functions = v.count(w::function, 0, end);
    if (functions < 2 || !between(v.count(w::return_, 0, end), 1, functions + 4)) return {};
    if (!v.has(w::math, end) || !v.has(w::wscript, 0, end) ||
        !v.has_seq(30, {w::var_blank, w::pow}, end - 2048))
        return {};
    const Pos wrapper = find_wrapper_function(v, end);
    const Pos loop = v.seq(130, {w::for_, w::length, w::try_, w::var_blank}, wrapper);
    const i32 variables = v.count(w::var_blank, wrapper, loop);
    if (!between(end - loop, 400, 2048) || !between(variables, 9, 39)) return {};
    if (!between(loop - wrapper, 500, 3000) || !opens_and_sends(v, loop, end)) return {};

    const TextSpan declarations = v.slice(wrapper, loop);
    const ByteHistogram bytes = histogram_of(declarations);
    const i32 digits = stats_get_digit_count(bytes);
    const bool one_call_each = bytes['['] == bytes[']'] && bytes['\''] == bytes['"'] &&
                               between(bytes[';'] - bytes['('], -3, 5) &&
                               between(bytes[';'] - variables, -3, 3);
    if (one_call_each && between(digits, 20, 150) && between(bytes['='], variables, 3 * variables))
        return {20186, kind::script_downloader};
    if (one_call_each && between(digits, declarations.len / 5, declarations.len / 2) &&
        between(bytes['='] - variables, -2, 3)) {
        return {20187, kind::script_downloader};
    }
    return {20174, kind::suspicious_downloader};
}

// The first try statement in the last fifth of the text that lies beyond `after`.
Pos find_late_try(const JsRuleView& v, i32 after) {
    for (const i32 attempt : v.occurrences(w::try_, std::max(v.length - v.length / 5, after) + 1)) {
        const u8 before = v.at(attempt - 1);
        if ((before <= ' ' || before == ';') && attempt + 3 < v.length && v.at(attempt + 3) <= '{')
            return attempt;
    }
    return {};
}

bool calls_own_string_method(const JsRuleView& v) {
    if (!between(v.length, 4096, 7168) || v.letters <= v.length / 2 || v.punctuation <= v.length / 6)
        return false;
    const i32 assignments = v.bytes('=');
    if (v.bytes('+') <= 50 || assignments <= 80 || assignments <= std::min(v.bytes('"'), v.bytes('\'')) / 2)
        return false;
    if (v.bytes('(') <= 100 || v.bytes('[') < 21 || !brackets_balanced(v)) return false;
    const Pos prototype = v.seq(20, {w::function_blank, w::string, w::prototype});
    const Pos result = v.first(w::return_, prototype);
    if (!(prototype >= 1 && prototype < v.length / 2 && result - prototype < 50)) return false;
    if (!v.has(w::while_, result) || !v.has(w::catch_, v.length / 100)) return false;

    const Pos attempt = find_late_try(v, *prototype);
    const TextSpan statement = v.window(attempt + 3 + find_pattern(v.window(attempt + 3, 47), "L"), 100);
    if (count_bytes(statement, "[]") < 2 || count_bytes(statement, "()") < 2) return false;
    const Pos open = v.find_bytes(prototype + 11, result - prototype - 11, "(");
    if (!contains(v.rest(attempt), v.slice(prototype + 10, open + 1))) return false;

    const TextSpan variable = v.text.first(text_skip_class(v.text, CC_LETTER));
    if (!between(variable.len, 4, 29)) return false;
    const Pos use = v.find_bytes(prototype, v.length, variable);
    return use > 3 && contains(v.window(use - 3, variable.len + 6), "+");
}

// clang-format off
constexpr JsRule RULES[] = {
    // Character codes given as sums, with only a handful of names among them.
    {20136, kind::script_downloader, computes_character_codes},
    // Shuffles a string back into a table of names and calls automation objects through the table.
    {20138, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 501, 4095)) return false;
        const Pos shuffle = v.seq(300, {w::charat, w::fromcharcode, w::dot_split_1_quote_close});
        const Pos object = v.first(w::new_activexobject, shuffle);
        return object - shuffle > 100 && v.count(w::dot_split, shuffle, object) >= 2 &&
               v.count(w::unbracket_unbracket_paren, object) >= 5 && !v.has(w::document, shuffle);
    }},
    // Spells its code with a thousand short literals pushed onto a list, and evaluates the result.
    {20140, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16385, 19999) || v.bytes('"') <= v.length / 10 || v.bytes('(') < 1001 ||
            v.bytes('(') <= v.bytes('.') || v.punctuation <= v.length / 3)
            return false;
        const Pos decoder = v.first(w::fromcharcode);
        const Pos run = v.first(w::eval, decoder);
        return run - decoder < 1000 && v.count(w::function, decoder, run) < 20 &&
               v.count(w::dot_push_paren_quote, run) > 800;
    }},
    // A table of quoted numbers, followed by the short loop that decodes and evaluates it.
    {60039, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32769, 65535) || v.bytes('\'') <= v.bytes('"') || v.bytes('"') < 2049 ||
            2 * v.letters >= v.digits || 2 * v.letters >= v.punctuation || v.digits <= v.length / 3)
            return false;
        const Pos decoder = v.first(w::function, v.length - 2048);
        const Pos end = decoder + 1024;
        return v.has_all({w::function, w::var_blank, w::for_, w::length, w::parseint, w::string,
                          w::fromcharcode, w::return_, w::eval},
                         decoder, end);
    }},
    // Straight-line code that decodes a long literal through a base64 element, saves it and runs it.
    {60040, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 8193, 16383) || v.bytes('{') >= 2 || !balanced(v, '{', '}')) return false;
        if (!(v.first(w::var_blank) <= 1)) return false;
        const Pos tail = v.first(w::activexobject, v.length - 1500);
        return v.has_all({w::wscript, w::shell, w::expandenvironmentstrings, w::createelement,
                          w::nodetypedvalue, w::base64, w::text, w::adodb, w::type, w::open, w::write,
                          w::savetofile, w::close, w::dot_run},
                         tail) &&
               v.count(w::activexobject, tail) == 3;
    }},
    // A long array of numbers (20141) or strings (20142), sifted with number tests and evaluated.
    {evaluates_filtered_array},
    // A snippet that sends only visitors who come from a search engine on to a traffic distributor.
    {20144, kind::html_malicious_page, [](const JsRuleView& v) {
        if (v.length >= 1024) return false;
        const Pos referrer = v.first(w::document_referrer);
        const Pos target = v.first(w::slash_tds_slash, referrer);
        return target - referrer < 800 && v.has_all({w::indexof, w::google, w::yahoo}, referrer, target) &&
               v.has(w::location, referrer);
    }},
    // Dozens of strings that are split, reversed and joined.
    {20147, kind::script_downloader, reverses_many_strings},
    // Picks its names out of split lists of decoys, makes a folder and tries a list of addresses in a loop.
    {20151, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2049, 4095)) return false;
        const Pos request = v.first(w::n2_xmlh);
        const Pos scheme = v.first(w::blank_colon_slash_slash, request);
        return scheme - request < 1000 && v.has(w::while_, request, scheme) &&
               v.has(w::dot_split, request, scheme) && v.count(w::catch_, scheme) >= 1;
    }},
    // Long strings of one size, interleaved by a loop at the end with the help of a dictionary object.
    {20152, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1501, 5499)) return false;
        const Pos dictionary = v.seq(22, {w::scripting, w::dictionary});
        const Pos loop = v.seq(60, {w::while_, w::charat}, v.length - 200)
                             .or_else(v.seq(50, {w::for_, w::length}, v.length - 300));
        const Pos global = v.first(w::this_, loop);
        const Pos object = v.first(w::activexobject);
        return dictionary < global && object < global && v.counts(w::activexobject, 1, 3) &&
               v.count(w::var_blank, 0, object) > 4 &&
               has_evenly_spaced_vars(v, dictionary > 100 ? 0 : dictionary, 200, 20);
    }},
    // Every name spelled from quoted pieces and looked up in the global object: 20153, or 20157 with fewer
    // calls.
    {indexes_global_object},
    // One declaration of dozens of shuffled scraps of code and an alias of eval, which is given their sum.
    {20154, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1501, 2999) || v.bytes('+') <= v.length / 12 || v.bytes('+') >= v.length / 8 ||
            v.bytes('\'') <= v.length / 8 || v.bytes('\'') >= v.length / 4 || v.punctuation <= v.digits ||
            v.punctuation <= v.letters || v.punctuation <= v.length / 3)
            return false;
        const Pos start = v.first(w::var_blank);
        const Pos alias = v.first(w::eq_eval, start);
        return start < 100 && v.length - alias > 100 && !v.has(w::document, start);
    }},
    // A packed script whose word list holds an automation object among strings enciphered as digits.
    {20155, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 6001, 10239) || v.digits <= v.length / 2) return false;
        const Pos packer = v.first(w::function_p_a_c_k_e_comma);
        const Pos object = v.first(w::bar_activexobject_bar, packer);
        return packer < 100 && v.length - v.first(w::split_paren_apostrophe_bar_apostrophe, object) < 50 &&
               !v.has(w::document, packer);
    }},
    // Long strings of one size, interleaved by a loop at the end after a regular expression object is made.
    {20156, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 6001, 8191)) return false;
        const Pos loop = v.seq(100, {w::for_, w::length, w::var_blank, w::this_}, v.length - 100);
        const Pos object = v.first(w::activexobject);
        const i32 objects = v.count(w::activexobject);
        const Pos start = v.seq(22, {w::vbscript, w::regexp});
        return v.seq(18, {w::vbscript, w::regexp}) > v.length / 2 && object > v.length / 2 &&
               between(objects, 1, 3) && v.count(w::catch_, object) == objects &&
               v.count(w::var_blank, 0, object) > 10 &&
               has_evenly_spaced_vars(v, start > 100 ? 0 : start, 400, 50, loop);
    }},
    // A script added up from short pieces and run through another name for eval: 20159 when the name ends the
    // script, 20178 when it is used as an index, 20207 when it is called near the end.
    {runs_pieces_through_alias},
    // Objects made from a generated name for the global object and used only through string indexes.
    {20160, kind::script_downloader, builds_objects_from_generated_name},
    // Comma expressions whose last operand gives one letter through a method added to all strings.
    {20162, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192) || !balanced(v, '(', ')') || v.bytes("<>") != 0 ||
            !balanced(v, '[', ']') || !between(v.bytes('.'), 80, 200) || !between(v.bytes('['), 10, 30) ||
            !between(v.digits, 200, 400) || !between(v.bytes('\''), 1024, 2048) ||
            v.punctuation <= v.length / 3)
            return false;
        return v.counts({{w::apostrophe_blank_plus_blank, 40}, {w::new_blank, 2, 8}, {w::catch_, 1, 4}}) &&
               v.has_seq(120, {w::string_prototype_dot, w::return_, w::this_});
    }},
    // One string that fills the file, decoded by a loop and evaluated.
    {20163, kind::script_downloader, decodes_one_long_string},
    // Puts the letters of each block of a literal back in order and evaluates it without naming the call.
    {20164, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 500, 2000)) return false;
        const Pos run = v.seq(60, {w::eval, w::this_bracket}, v.length - 120);
        return run &&
               v.counts({{w::for_, 2, 5}, {w::charat, 1, 4}, {w::dot_join, 1, 3}, {w::substr, 1, 2}}) &&
               !v.has(w::document) && v.has_seq(400, {w::substr, w::charat, w::dot_join});
    }},
    // Soon makes objects whose names are spelt with a letter-picking method that it adds to all strings.
    {20165, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192) || !balanced(v, '(', ')') || !balanced(v, '[', ']') ||
            v.bytes("<>") > 10 || !between(v.bytes('.'), 80, 200) || !between(v.bytes('['), 10, 30) ||
            !between(v.digits, 200, v.length / 10) || !between(v.bytes('\''), v.length / 10, v.length / 6) ||
            v.punctuation <= v.length / 4)
            return false;
        const Pos glue = v.first(w::apostrophe_blank_plus_blank);
        return between(v.first(w::new_blank, glue) - glue, v.length / 14, v.length / 8) &&
               v.counts({{w::apostrophe_blank_plus_blank, 30}, {w::new_blank, 2, 8}, {w::catch_, 1, 4}}) &&
               v.has_seq(120, {w::string_prototype_dot, w::return_, w::this_});
    }},
    // Object and method names glued from dozens of comma expressions of decoy strings.
    {20166, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 4096)) return false;
        const Pos glue = v.first(w::apostrophe_blank_plus_blank);
        const Pos handler = v.first(w::catch_, v.length - 400);
        return glue < 400 && v.count(w::apostrophe_blank_plus_blank, glue, handler) >= 20 &&
               v.count(w::new_blank, glue, handler) >= 2 &&
               v.count(w::apostrophe_comma_blank, glue, handler) >= 40 &&
               v.count(w::apostrophe_unbracket_paren, glue, handler) >= 5;
    }},
    // Names spelled through a method added to strings that picks one character: 20167, or 20176 when every
    // function has a name.
    {picks_characters_by_prototype},
    // A small script that fetches a program, saves it and runs it.
    {20172, kind::script_downloader, downloads_in_plain_sight},
    // A small script packed once, whose word list names an automation object and nothing of a page.
    {20188, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2000, 6000)) return false;
        return v.counts({{w::function_p_a_c_k_e_comma, 1, 1}, {w::bar_activexobject_bar, 1, 1},
                         {w::document, 0, 0}, {w::window, 0, 0}}) &&
               v.has_seq(20, {w::eval, w::function_p_a_c_k_e_comma});
    }},
    // Has the shell start a hidden PowerShell that downloads a program.
    {20179, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2000, 3000)) return false;
        const Pos command = v.first(w::powershell);
        const Pos download = v.seq(100, {w::webclient, w::downloadfile}, command);
        return download - command < 400 && v.has(w::hidden, command, download) &&
               v.has(w::dot_exe, download, download + 400);
    }},
    // A compressed wrapper that evaluates a second layer, which unshuffles and evaluates a third.
    {20180, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 500, 4096)) return false;
        const Pos outer = v.seq(10, {w::eval, w::paren_function_paren});
        const Pos expand = v.seq(40, {w::arguments, w::dot_split_paren_apostrophe_tilde_apostrophe}, outer);
        const Pos inner = v.seq(200, {w::string_fromcharcode_127_close, w::eval}, expand);
        return outer < 20 && inner - expand < 2000 && v.count(w::charcodeat, expand, inner) >= 2;
    }},
    // Escaped (20182) or split (20184) names passed through a single method added to strings; 20182 as
    // suspicious when they are neither.
    {escapes_strings_for_prototype},
    // A string of hexadecimal digits, decoded and evaluated by the last lines.
    {20183, kind::script_downloader, evaluates_hex_string},
    // A program requested in the last try block, after the code that runs it.
    {20185, kind::script_downloader, downloads_in_last_try_block},
    // A wrapper function that decodes its strings into variables, then tries a list of addresses: 20186 or
    // 20187 by the shape of its declarations, else 20174 as suspicious.
    {downloads_in_wrapper_function},
    // A method added to strings near the top and called in the last try block.
    {60045, kind::script_obfuscated, calls_own_string_method},
};
// clang-format on

}  // namespace

constinit const JsRuleTable JS_OBFUSCATED_DROPPER_RULES = RULES;

}  // namespace zq
