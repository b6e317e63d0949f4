// Droppers that carry their code or their strings encoded, next to the routine that decodes them.
#include "rules_js/dropper_shapes.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// The name that the eval at `position` is called with; empty when there is none.
TextSpan evaluated_name(const JsRuleView& v, Pos position) {
    return v.at(position + 4) == '(' ? text_find_name_token(v.rest(position + 5)) : TextSpan();
}

// Whether the function at `position` has this name.
bool is_function_named(const JsRuleView& v, i32 position, TextSpan name) {
    const TextSpan head = v.rest(position + 8);
    return text_find_name_token(head.sub(text_skip_byte_run(head, ' '), name.len + 1)) == name;
}

// How many function definitions bear one of the first five names that are passed to eval.
i32 count_evaluated_functions(const JsRuleView& v) {
    i32 names = 0;
    i32 definitions = 0;
    for (const i32 run : v.occurrences(w::eval)) {
        const TextSpan name = evaluated_name(v, run);
        if (name.empty()) continue;
        if (between(name.len, 3, 9)) {
            for (const i32 function : v.occurrences(w::function))
                definitions += is_function_named(v, function, name) ? 1 : 0;
        }
        if (++names == 5) break;
    }
    return definitions;
}

// The first name used as in eval(name(name...
TextSpan find_twice_applied_name(const JsRuleView& v) {
    for (const i32 run : v.occurrences(w::eval)) {
        const TextSpan name = evaluated_name(v, run);
        const i32 end = run + 5 + name.len;
        if (!name.empty() && v.at(end) == '(' && text_find_name_token(v.rest(end + 1)) == name) return name;
    }
    return {};
}

bool evaluates_twice_decoded(const JsRuleView& v) {
    if (!between(v.length, 1024, 8192) || !v.has_all({w::eval, w::function, w::return_})) return false;
    const TextSpan name = find_twice_applied_name(v);
    if (name.empty()) return false;
    for (const i32 function : v.occurrences(w::function)) {
        if (is_function_named(v, function, name))
            return v.has_all({w::fromcharcode, w::push, w::substring, w::charat}, function,
                             v.first(w::return_, function));
    }
    return false;
}

// The word first occurs in the first KiB, where it opens a string that is assigned: a quote stands before it,
// and before that, over any blanks, an '='. The walk back may end at the text's first byte.
bool is_assigned_early(const JsRuleView& v, WordId word) {
    const Pos string = v.first(word);
    if (!between(string, 1, 1023) || !is_quote(v.at(string - 1))) return false;
    i32 before = *string - 2;
    while (before > 0 && is_space(v.at(before))) --before;
    return v.at(before) == '=';
}

bool decodes_base64_in_prototype(const JsRuleView& v) {
    if (!between(v.length, 4096, 20480) || !balanced(v, '[', ']') || !balanced(v, '(', ')')) return false;
    const i32 quotes = v.bytes('"');
    if (quotes <= v.digits || !between(v.digits, 100, v.length / 15)) return false;
    if (!between(v.bytes(','), quotes / 4, quotes / 2) || !v.has(w::abcdefghijklmnopqrstuvwxyz012345))
        return false;
    const Pos start = v.first(w::var_blank);
    const Pos handler = v.first(w::catch_, start);
    if (!(start <= 99 && handler - start > v.length / 2)) return false;
    if (!v.has_all({w::prototype, w::close, w::eval}, start, handler)) return false;
    if (v.count(w::string, start, handler) <= v.count(w::prototype, start, handler)) return false;
    if (!v.has_seq(150, {w::function, w::for_, w::length, w::return_, w::join}, start)) return false;
    const Pos attempt = v.seq(80, {w::function, w::try_}, handler / 2);
    if (!(attempt < handler && handler - attempt < handler / 2)) return false;
    for (Pos from = 0; from < handler;) {
        const Pos method = v.seq(40, {w::string, w::prototype, w::function}, from + 10);
        const Pos end = v.seq(80, {w::fromcharcode, w::return_}, method);
        if (!end) break;
        const i32 strings = v.count(w::string, method + 10, end);
        if (between(end - method, 500, 2048) && strings > 0 &&
            (v.count(w::fromcharcode, method, end) == strings - 1 ||
             v.count(w::fromchar, method, end) > strings)) {
            return true;
        }
        from = method + 1;
    }
    return false;
}

Detection decodes_leading_base64(const JsRuleView& v) {
    if (v.length <= 16384 || !v.has(w::var_blank) || !v.has_any({w::eval, w::dot_run}) ||
        !decodes_base64_through_dom(v))
        return {};
    const Pos property = v.whole(w::text, 0, WB_RIGHT);
    if (!(property > v.length - v.length / 5)) return {};
    const TextSpan name = text_find_name_token(v.rest(assigned_value(v, property + 4)));
    if (!between(name.len, 3, 19)) return {};
    const Pos after = v.find_bytes(0, 1024, name) + name.len;
    const i32 scripts = after ? count_pattern(v.rest(after), QUOTED_BASE64_SCRIPT, 1024 - *after) : 0;
    return scripts > 0 ? Detection{60074, kind::script_obfuscated, scripts} : Detection{};
}

bool decrypts_with_repeating_key(const JsRuleView& v) {
    if (!between(v.length, 2049, 8191) || !v.has(w::activexobject)) return false;
    const Pos from_hex =
        v.seq(2048, {w::function, w::length, w::parseint, w::substr, w::fromcharcode, w::return_});
    const Pos decrypt =
        v.seq(2048, {w::function, w::charcodeat, w::length, w::fromcharcode, w::charcodeat, w::return_});
    if (!(from_hex != decrypt)) return false;
    bool remainder = false;
    bool exclusive_or = false;
    for (const i32 code : v.occurrences(w::charcodeat)) {
        const TextSpan expression = v.window(code, 50);
        const i32 percent_sign = text_find_byte(expression, '%');
        const i32 caret = text_find_byte(expression, '^');
        remainder = remainder || percent_sign < caret;
        exclusive_or = exclusive_or || caret < percent_sign;
        if (code + 1 >= std::max(*from_hex, *decrypt)) break;
    }
    return remainder && exclusive_or;
}

bool concatenates_after_global(const JsRuleView& v) {
    if (!between(v.length, 2049, 8191) || v.bytes('+') < 41 || v.bytes('"') < 81) return false;
    if (!v.counts(w::function, 1, 9) || !v.has_any({w::activexobject, w::wscript})) return false;
    Pos global = 0;
    for (i32 pass = 0; pass < 5; ++pass) {
        global = v.first(w::this_, global + 1);
        if (count_byte(v.window(global, 256), '+') <= 15) continue;
        ConcatOperand operands[100];
        u8 buffer[2048];
        const TextSpan joined = join_operands(v.rest(global), v.slice(0, global), operands, buffer).text;
        return joined.len > 512 && count_words_held(v, joined,
                                                    {w::percent_temp_percent, w::dot_exe, w::shell, w::run,
                                                     w::savetofile, w::adodb_stream}) >= 4;
    }
    return false;
}

bool picks_from_long_string(const JsRuleView& v) {
    if (v.length < 2049 || !v.has_all({w::var_blank, w::math}) || !v.has_any({w::charat, w::charcodeat}))
        return false;
    const bool random_name = v.has_seq(50, {w::charat, w::floor, w::random}) &&
                             v.has_seq(100, {w::function, w::return_, w::expandenvironmentstrings}) &&
                             v.has(w::split);
    if (!random_name &&
        !(v.has_seq(50, {w::charcodeat, w::floor, w::length}) && v.has_all({w::eval, w::fromcharcode})))
        return false;
    for (const i32 declaration : v.occurrences(w::var_blank, 0, 1023)) {
        if (text_parse_name_value(v.rest(declaration + 4)).value.len > 1024) return true;
    }
    const Pos start = v.first(w::var_blank);
    const TextSpan head = v.window(start, 30);
    return count_bytes(head, "\"'") > 0 && count_byte(head, '=') == 1 && count_byte(head, '[') == 1 &&
           v.first(w::http, start) - start < 1024;
}

// Of the 30 lines after the first, those that are comments.
i32 count_leading_comments(TextSpan code) {
    i32 comments = 0;
    for (i32 line = 0; line < 30; ++line) {
        code = code.from(text_skip_line(code));
        if (code.len >= 3 && code.starts_with("//")) ++comments;
    }
    return comments;
}

bool spells_with_tiny_strings(const JsRuleView& v, Pos from) {
    i32 single = 0;
    i32 tiny = 0;
    i32 added = 0;
    for (const TextSpan string : quoted_strings(v.slice(from, 1024))) {
        const Pos quote = v.position_of(string) - 1;
        if (string.len == 1) ++single;
        if (string.len < 4) ++tiny;
        if (v.at(quote - 1) == '+' || v.matches(quote - 2, "+ ")) ++added;
    }
    return single >= 7 || (single >= 4 && added > 3) || (tiny >= 5 && added >= 2);
}

// Of the first 29 declarations, those in the first third that assign five or more letters and nothing else.
i32 count_letter_strings(const JsRuleView& v) {
    i32 seen = 0;
    i32 strings = 0;
    for (const i32 declaration : v.occurrences(w::var_blank, 0, v.length / 3 - 1)) {
        const TextSpan value = text_parse_name_value(v.rest(declaration + 4)).value;
        if (value.len >= 5 && text_skip_class(value, CC_LETTER) == value.len) ++strings;
        if (++seen == 29) break;
    }
    return strings;
}

bool appends_to_one_variable(const JsRuleView& v) {
    const i32 assignments = v.bytes('=');
    if (!between(v.length, 8192, 131072) || assignments < 501 || v.bytes('+') < 501) return false;
    if (std::max(v.bytes('\''), v.bytes('"')) <= assignments || v.has(w::function)) return false;
    const Pos append = find_pattern(v.text.first(162), "+=Q");
    if (!append) return false;
    i32 start = *append;
    while (start > 1 && is_name(v.at(start - 1))) --start;
    const TextSpan name = v.slice(start, append);
    if (!between(name.len, 3, 10)) return false;
    const TextSpan head = v.slice(1, 4096);
    i32 appends = 0;
    for (i32 i = name.len; i < head.len; ++i) {
        if (head[i] == '+' && matches_at(head, i, "+=Q") && head.first(i).ends_with(name)) ++appends;
    }
    return appends >= 40;
}

bool evaluates_function_in_string(const JsRuleView& v) {
    if (!between(v.length, 65536, 262144)) return false;
    const Pos loop = v.seq(30, {w::eval, w::function, w::for_});
    if (!(loop < 1024 || loop > v.length - 1024) || v.count(w::eval) >= 5) return false;
    if (!v.has_seq(40, {w::substr, w::length, w::substr}) || !v.has_all({w::charcodeat, w::charat}))
        return false;
    bool passed = false;
    bool assigned = false;
    i32 quoted = 0;
    for (const i32 function : v.occurrences(w::function, 2)) {
        const u8 after = v.at(function + 8);
        passed = passed || v.at(function - 1) == '(';
        assigned = assigned || v.at(function - 1) == '=';
        if (function > 2 && v.matches(function - 2, "(\"") && (after == ' ' || after == '(')) ++quoted;
    }
    return passed && assigned && quoted == 1;
}

bool spells_code_with_stride(const JsRuleView& v) {
    if (!between(v.length, 1024, 5120)) return false;
    const Pos start = v.first(w::var_blank);
    const Pos global = v.first(w::this_);
    if (!(start <= 49 && global - start >= 1025)) return false;
    if (!between(v.first_of({w::while_, w::for_}), global - 500, global)) return false;
    const Pos first = v.find_bytes(start, 51 - start, "'f") + 1;
    // The code opens with a function, whose first three letters give the stride away.
    for (i32 stride = 1; first + stride < 50; ++stride) {
        if (v.at(first + stride) != 'u' || v.at(first + 2 * stride) != 'n') continue;
        constexpr i32 SAMPLE_LENGTH = 200;
        if (first + (SAMPLE_LENGTH - 1) * stride >= v.length / 2) return false;
        u8 sample[SAMPLE_LENGTH];
        for (i32 i = 0; i < SAMPLE_LENGTH; ++i) sample[i] = v.at(first + i * stride);
        return v.holds_all({sample, SAMPLE_LENGTH}, {w::function, w::activexobject, w::wscript});
    }
    return false;
}

// The functions that declare over 4 KiB of data and return it decoded from base64.
i32 count_base64_functions(const JsRuleView& v) {
    i32 functions = 0;
    for (Pos data = v.seq(40, {w::function_blank, w::var_blank}); data;) {
        const Pos next = v.first(w::var_blank, data + 1);
        const Pos result = v.first(w::return_, data);
        const bool decodes =
            next - data > 4096 && between(result - next, 1, 1023) && v.has(w::base64, next, result);
        if (decodes) ++functions;
        data = v.seq(40, {w::function_blank, w::var_blank}, decodes ? result : data + 1);
    }
    return functions;
}

// clang-format off
constexpr JsRule RULES[] = {
    // The results of the script's own functions are evaluated, and its data are strings of numbers.
    {60071, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 1025, 16383) || v.digits < 501) return false;
        return v.bytes('+') >= 21 && v.bytes('-') >= 21 && std::max(v.bytes('"'), v.bytes('\'')) >= 51 &&
               v.count(w::eval) > 1 && v.count(w::var_blank) > 40 && v.count(w::function) > 20 &&
               count_evaluated_functions(v) >= 2 &&
               count_pattern(v.slice(v.length / 2, v.length - 1), "Q0D") > 15;
    }},
    // A decoder applied twice, with the result evaluated.
    {60072, kind::script_obfuscated, evaluates_twice_decoded},
    // A long script that opens by putting a downloader's words into variables.
    {60073, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 16384) return false;
        const WordId telling[] = {w::msxml2,
                                  w::percent_temp_percent,
                                  w::wscript,
                                  w::adodb_stream,
                                  w::expandenvironmentstrings,
                                  w::fromcharcode,
                                  w::savetofile,
                                  w::readystate,
                                  w::responsebody,
                                  w::dot_exe};
        return std::ranges::count_if(telling, [&](WordId word) { return is_assigned_early(v, word); }) >= 4;
    }},
    // A base64 decoder added to strings, through which a downloader gets its words.
    {20209, kind::script_downloader, decodes_base64_in_prototype},
    // A script in base64 at the top, handed to an XML element near the end (60074).
    {decodes_leading_base64},
    // Strings in hexadecimal, decrypted by exclusive or with a repeating key.
    {60075, kind::script_obfuscated, decrypts_with_repeating_key},
    // Reversed strings and a downloader's words, assigned under conditional compilation.
    {60077, kind::script_obfuscated, [](const JsRuleView& v) {
        const Pos start = v.first(w::at_if);
        const Pos end = v.first(w::at_end, start);
        const i32 splits = v.count(w::split, start, end);
        if (splits < 3 || v.count(w::reverse, start, end) != splits ||
            v.count(w::join, start, end) != splits) {
            return false;
        }
        i32 assigned = 0;
        for (const WordId word : {w::percent_temp_percent, w::wscript, w::createobject, w::adodb}) {
            const Pos string = v.first(word, start);
            if (string < end && text_is_attribute_value_start(v.rest(start), *(string - start))) ++assigned;
        }
        return assigned >= 2;
    }},
    // A downloader added up from variables inside an index of the global object.
    {60078, kind::script_obfuscated, concatenates_after_global},
    // Three or more long strings at the top, and a regular expression object made in a try block.
    {60079, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 8193, 32767)) return false;
        const Pos end =
            v.seq(1024, {w::try_, w::wscript, w::createobject, w::vbscript, w::regexp, w::catch_});
        const std::span<const i32> declarations = v.occurrences(w::var_blank);
        return declarations.size() >= 3 && std::ranges::all_of(declarations.first(3), [&](i32 declaration) {
                   return text_parse_name_value(v.slice(declaration + 4, end)).value.len >= 1024;
               });
    }},
    // A hand-written UTF-8 decoder among strings that are taken apart as stacks.
    {60080, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 16384) || !v.counts(w::pop, 1, 4) || v.count(w::split) >= 5) {
            return false;
        }
        if (!v.has_seq(60, {w::this_, w::split, w::join}) && !v.has_seq(6, {w::this_, w::replace})) {
            return false;
        }
        return v.has_seq(50, {w::pop, w::split}) && v.has(w::shift) &&
               std::ranges::any_of(v.occurrences(w::fromcharcode, 1), [&](i32 call) {
                   const TextSpan bits = v.window(call, 40);
                   return count_byte(bits, '&') == 1 && count_byte(bits, '<') == 2 &&
                          count_byte(bits, '|') == 1;
               });
    }},
    // A long string or a list of addresses at the top, with a decoder or a maker of random file names.
    {60081, kind::script_obfuscated, picks_from_long_string},
    // A very long string, reversed and evaluated under conditional compilation.
    {60082, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 8192 || !v.has(w::at_cc_on)) return false;
        if (!v.has_seq(100, {w::split, w::reverse, w::join}) &&
            !v.has_seq(50, {w::push, w::charat, w::join})) {
            return false;
        }
        const Pos run = v.first(w::eval);
        const Pos start = v.first(w::var_blank);
        const TextSpan name = evaluated_name(v, run);
        if (!(between(name.len, 3, 19) && run > start + 4096)) return false;
        const NameValue declared = text_parse_name_value(v.slice(start + 4, run));
        return declared.value.len >= 4097 && name.starts_with(declared.name);
    }},
    // VBScript kept in comment lines and run through a script control.
    {60083, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 65536 || v.bytes('/') <= 80) return false;
        const Pos language =
            v.seq(30, {w::language, w::vbscript}, v.seq(80, {w::wscript, w::createobject, w::scriptcontrol}));
        return v.has_seq(30, {w::addobject, w::wscript}, v.first(w::timeout, language)) &&
               count_leading_comments(v.text) >= 20;
    }},
    // A decoder spelled letter by letter, followed by strings of encrypted numbers.
    {60085, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 2049, 8191)) return false;
        const Pos function = v.first(w::function);
        return between(v.bytes('%'), 1, 3) && between(v.bytes('^'), 1, 3) && between(v.bytes('\\'), 2, 10) &&
               between(v.bytes('0'), 257, 1023) && v.count(w::function) >= 2 && v.count(w::var_blank) >= 51 &&
               v.has(w::catch_) && function <= 49 && spells_with_tiny_strings(v, function) &&
               quoted_strings(v.rest(1)).count(
                   [](TextSpan text) { return text.len >= 9 && text[0] == '0'; }) > 16;
    }},
    // Strings encoded as letters, their decoder, and a command run at the end.
    {60086, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 4096 || !v.has(w::activexobject)) return false;
        const Pos decoder = v.seq(
            1024, {w::charcodeat, w::substring, w::length, w::charcodeat, w::fromcharcode, w::substring});
        return v.first(w::dot_exec, decoder) > v.length - 1024 && count_letter_strings(v) >= 16;
    }},
    // No function at all, only hundreds of pieces appended to one variable.
    {60087, kind::script_obfuscated, appends_to_one_variable},
    // Names glued from the last operands of comma expressions, each a run of decoy words.
    {20211, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384)) return false;
        return v.counts({{w::quote_plus_paren_quote, 5}, {w::quote_comma_quote, 40},
                         {w::string_prototype_dot, 1}}) &&
               v.whole(w::this_) &&
               v.has_seq(60, {w::quote_plus_paren_quote, w::quote_comma_quote, w::quote_comma_quote,
                              w::quote_comma_quote});
    }},
    // Pushes a base64 alphabet letter by letter, decodes a second script into a file and starts it.
    {60088, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 16384)) return false;
        return v.has_all({w::activexobject, w::fromcharcode, w::dot_split, w::dot_join}) &&
               v.counts(w::dot_push_paren_quote, 40, 200) &&
               v.has_seq(100, {w::dot_push_paren_quote, w::dot_push_paren_quote}) &&
               v.has_seq(200, {w::return_, w::activexobject}) && v.has_seq(200, {w::function, w::indexof}) &&
               v.has_seq(200, {w::function, w::charat}) && v.has_seq(100, {w::return_, w::fromcharcode}) &&
               v.has_seq(500, {w::createtextfile, w::write}) && v.has_seq(200, {w::write, w::close});
    }},
    // Numbers matched out of a string, decrypted by exclusive or and made into a function.
    {60091, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.bytes('=') <= 50 || !between(v.bytes('+') - v.bytes('='), -20, 20)) return false;
        const Pos decode = v.first(w::fromcharcode);
        return v.has_all({w::match, w::new_function}) && v.has_seq(10, {w::return_, w::parseint}) &&
               contains(v.window(decode, 60), "^") && contains(v.window(decode - 20, 21), "+=");
    }},
    // The head of a function in a long first string, with junk to be split out of it.
    {60093, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || !v.has(w::dictionary) || !v.has_seq(30, {w::split, w::join})) {
            return false;
        }
        if (!(v.first(w::var_blank) == 0 && v.first(w::activexobject) > 2048)) return false;
        const TextSpan code = text_find_quoted_string(v.rest(find_pattern(v.text.first(21), "Qf")));
        return code.len > 256 && contains(code, "(") && count_byte(code, '{') == 1;
    }},
    // A large encrypted script whose decoder evaluates one function given as a string.
    {60094, kind::script_obfuscated, evaluates_function_in_string},
    // A script in base64 that opens an array and fills most of the file.
    {60095, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.length <= 16384 || !decodes_base64_through_dom(v)) return false;
        if (!(v.first(w::var_blank) == 0 && v.has_seq(10, {w::eval, w::function}) &&
              v.has_seq(40, {w::replace, w::return_}))) {
            return false;
        }
        const Pos quote = v.find_bytes(0, 50, "[") + 1;
        return v.matches(quote, QUOTED_BASE64_SCRIPT) &&
               text_find_quoted_string(v.rest(quote)).len > i64{85} * v.length / 100;
    }},
    // Joins hundreds of short quoted pieces and hands the result to the evaluator in the last lines.
    {20215, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384) || v.bytes('(') < 101 || !balanced(v, '(', ')') ||
            v.bytes('\'') <= v.length / 5 || v.bytes(",+") <= v.length / 10)
            return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, v.length - 300);
        return run - start > v.length / 2 && v.count(w::function, start, run) < 10 &&
               v.has_none({w::document}, start, run) && v.has(w::dot_join, start, run);
    }},
    // A downloader spelled by every n-th byte of a string.
    {20216, kind::script_downloader, spells_code_with_stride},
    // Appends runs of digits to one string, then decodes them to characters and evaluates those.
    {20217, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 2000, 6000)) return false;
        const i32 joins = v.bytes('+');
        if (!between(v.bytes('='), joins, joins + 20) || !between(v.bytes('\''), 2 * joins, 2 * joins + 20) ||
            v.digits < 1025 || 2 * v.digits <= v.letters)
            return false;
        const Pos start = v.first(w::plus_eq_blank_apostrophe);
        const Pos decode = v.first(w::fromcharcode, start);
        const Pos run = v.first(w::eval, (decode - 300).at_least(0));
        return run - decode < 500 && v.count(w::plus_eq_blank_apostrophe, start, decode) >= 20 &&
               v.has(w::substr, start);
    }},
    // Thousands of short quoted pieces that are put together and evaluated in the last lines.
    {20218, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 50000, 65536) || v.bytes('\'') <= v.length / 10 || v.bytes("\">") != 0 ||
            v.digits <= v.length / 10 || v.punctuation <= 2 * v.digits)
            return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, v.length - 500);
        return run - start > v.length / 2 && v.count(w::function, start, run) < 10 &&
               v.has_none({w::document}, start, run);
    }},
    // Carries a large program spelt in letters, which the code after it decodes, writes to disk and starts.
    {20219, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 512000, 1048576) || v.letters <= v.length - 65536) return false;
        const Pos start = v.first(w::var_blank);
        const Pos code = v.first(w::var_blank, v.length / 2);
        const Pos save = v.first(w::savetofile, v.first(w::fromcharcode, code));
        return v.count(w::function, start, code) < 10 && v.has(w::dot_run, save);
    }},
    // A long list of tiny strings, put in order by a method added to strings.
    {20220, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 16384)) return false;
        const i32 quotes = v.bytes('\'');
        return v.count(w::var_blank) < 3 && v.count(w::catch_) < 3 && v.count(w::function_blank) < 3 &&
               v.first(w::catch_) > v.length - 2048 && v.counts(w::charat, 1, 2) &&
               v.counts(w::while_, 1, 2) && v.counts(w::return_, 1, 2) && v.counts(w::floor, 1, 2) &&
               v.has_seq(50, {w::function, w::string, w::prototype}) && balanced(v, '(', ')') &&
               quotes > v.length / 10 && between(v.digits, v.length / 12, v.length / 6) &&
               between(v.bytes(','), quotes / 4, quotes / 2) && v.letters > 3 * v.digits &&
               v.punctuation > v.letters && v.punctuation > v.length / 3 &&
               between(stats_get_top_byte(v.histogram), '\'', '/');
    }},
    // A program in base64 with no function in it, then code that makes an automation object, finds a folder
    // for the program and calls methods by computed names.
    {60097, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 262144) || percent_of_length(v, v.digits) <= 10 ||
            percent_of_length(v, v.letters) <= 70)
            return false;
        const Pos program = v.first(w::tvqqaamaaaaeaaaa);
        const Pos code = v.first(w::var_blank, v.length / 3);
        const Pos drop = v.first(w::expandenvironmentstrings, code);
        return drop - program > 32768 && v.count(w::function, program, code) == 0 &&
               v.has(w::activexobject, code, drop) && v.count(w::unbracket_paren_close, code) >= 5;
    }},
    // Two functions that each hold a large file in base64.
    {60098, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 131072)) return false;
        const Pos marker = v.seq(10, {w::aes_ctr, w::dot_decrypt});
        return v.first(w::return_, marker) - marker < 100 && count_base64_functions(v) == 2;
    }},
    // Strings appended from the first line on, and made into a function by the last.
    {60101, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 16384)) return false;
        const Pos decoder = v.first(w::var_blank, v.length / 2);
        return v.length - decoder < 1024 && v.has(w::while_, decoder) &&
               v.has_seq(10, {w::new_blank, w::function}, decoder) &&
               find_pattern(v.text.first(1024), "+=_Q") <= 100 && count_pattern(v.text, "+=_Q", 1021) > 20 &&
               percent_of_punctuation(v, v.bytes('+')) > 10 && percent_of_punctuation(v, v.bytes('=')) > 10 &&
               percent_of_punctuation(v, v.quotes()) > 25;
    }},
};
// clang-format on

}  // namespace

constinit const JsRuleTable JS_ENCODED_PAYLOAD_RULES = RULES;

}  // namespace zq
