// Droppers that scatter their telling strings over arrays, variables and junk.
#include "rules_js/array_strings.h"
#include "rules_js/dropper_shapes.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

bool blocks_balanced(const JsRuleView& v) {
    return balanced(v, '(', ')') && balanced(v, '{', '}');
}

bool is_near_line_start(const JsRuleView& v, i32 position) {
    return count_bytes(v.window(position - 9, 9), "\r\n") > 0;
}

// Whether a line after the first begins with an if statement.
bool has_if_line(TextSpan code) {
    while (!code.empty()) {
        code = code.from(text_skip_line(code));
        code = code.from(text_skip_blanks(code));
        if (code.starts_with("if") && code.at(2 + text_skip_blanks(code.from(2))) == '(') return true;
    }
    return false;
}

Pos find_closing_catch(const JsRuleView& v) {
    for (const i32 handler : v.occurrences(w::catch_, v.length - 1024)) {
        if (v.at(handler - 1) != '"' && stands_alone(v, handler, 5) && is_near_line_start(v, handler))
            return handler;
    }
    return {};
}

Pos find_try_of(const JsRuleView& v, Pos handler) {
    for (const i32 attempt : v.occurrences(w::try_, v.length / 2, handler)) {
        if (stands_alone(v, attempt, 3) && between(handler - attempt, 300, 3000) &&
            is_near_line_start(v, attempt))
            return attempt;
    }
    return {};
}

Pos find_object_after_if(const JsRuleView& v, Pos limit) {
    for (Pos object = v.seq(25, {w::var_blank, w::new_blank}); object <= limit;
         object = v.seq(25, {w::var_blank, w::new_blank}, object + 4)) {
        if (!is_letter(v.at(object - 1)) && object >= 201 && object > v.length / 4 &&
            has_if_line(v.window(object - 400, 400)))
            return object;
    }
    return {};
}

Detection spreads_methods_over_arrays(const JsRuleView& v) {
    if (!between(v.length, 2048, 8192) || v.bytes('"') < 101) return {};
    if (!between(v.bytes('"'), v.bytes(','), 5 * v.bytes(','))) return {};
    const Pos end = v.first(w::catch_, v.length - 1024);
    if (!between(v.count(w::var_blank, 0, end), 5, 19) || !between(v.count(w::new_blank, 0, end), 2, 19))
        return {};
    if (!between(v.count(w::this_, 0, end), 1, 9) || !between(v.count(w::try_, 0, end), 1, 9)) return {};
    const Pos handler = find_closing_catch(v);
    const Pos attempt = find_try_of(v, handler);
    const Pos object = find_object_after_if(v, attempt);
    if (!object) return {};

    u8 buffer[1024] = {};
    if (!jsrules_read_array_strings(v.slice(object, attempt), buffer)) return {};
    if (!jsrules_read_array_strings(v.slice(attempt, handler), buffer)) return {};
    const TextSpan gathered(buffer, sizeof buffer);
    if (text_find_byte(gathered, 0) <= 10) return {};
    const i32 methods = count_words_held(
        v, gathered, {w::open, w::write, w::savetofile, w::close, w::send, w::type, w::position});
    if (methods >= 4) return {20189, kind::script_downloader};
    return methods == 3 ? Detection{20189, kind::suspicious_downloader} : Detection{};
}

// The end of a function's head that is followed by an addition to the prototype of strings or objects.
Pos find_prototype_extension(const JsRuleView& v) {
    return v.seq_of(
        20, {{w::function_blank, w::string, w::prototype}, {w::function_blank, w::object, w::prototype}});
}

// Collects the names in sums like `a + b + c` from the last two thirds of the text. Returns the part of `out`
// used.
std::span<TextSpan> collect_added_names(const JsRuleView& v, std::span<TextSpan> out) {
    const i32 start = v.length / 3;
    const i32 end = v.length - 50;
    size_t count = 0;
    bool expect_left = true;
    for (i32 plus = start; plus < end && count < out.size(); ++plus) {
        if (v.text[plus] != '+' || !v.matches(plus - 1, " + ") || !is_name(v.at(plus - 2))) continue;
        if (!is_letter(v.at(plus + 2)) && v.at(plus + 2) != '_') continue;
        if (expect_left) {
            const i32 limit = std::max(start, plus - 50);
            i32 before = plus - 2;
            while (before > limit && is_name(v.at(before))) --before;
            if (before <= limit) continue;
            out[count++] = v.slice(before + 1, plus - 1);
            expect_left = false;
        }
        const TextSpan right = v.slice(plus + 2, std::min(plus + 50, end));
        const i32 length = text_skip_class(right, CC_NAME);
        if (length == right.len || count == out.size()) continue;
        out[count++] = right.first(length);
        expect_left = right[length] == ')' || right[length] == ']' || right[length] == ';';
    }
    return out.first(count);
}

// The double-quoted string within 20 bytes of the first place where `name` stands whole.
TextSpan string_after_name(TextSpan code, TextSpan name) {
    for (Pos hit = find(code, name); hit; hit = hit + 1 + find(code.from(*hit + 1), name)) {
        const i32 end = *hit + name.len;
        if (is_name(code.at(*hit - 1)) || is_name(code.at(end))) continue;
        const TextSpan after = code.sub(end, 20);
        const TextSpan inside = after.from(text_find_byte(after, '"') + 1);
        return inside.first(find(inside, "\"").or_minus_one());
    }
    return {};
}

bool adds_up_named_pieces(const JsRuleView& v) {
    if (!between(v.length, 3072, 8192) || v.digits >= 500 || !between(v.bytes(')'), 40, 300)) return false;
    if (!between(v.bytes(']'), 10, 200) || !between(v.bytes('+'), 40, 300) || !between(v.bytes('='), 60, 250))
        return false;
    if (!between(v.bytes(';'), 20, 200) || !between(v.bytes('"'), 100, 400)) return false;
    const Pos prototype = find_prototype_extension(v);
    if (!v.has_all({w::return_, w::this_}, prototype, prototype + 1024)) return false;
    if (2 * (v.punctuation + v.digits) >= v.letters) return false;

    TextSpan names[128];
    u8 buffer[1024];
    i32 used = 0;
    for (const TextSpan name : collect_added_names(v, names)) {
        const TextSpan piece = string_after_name(v.text.first(v.length - v.length / 3), name);
        if (used + piece.len >= std::ssize(buffer)) continue;
        std::ranges::copy(piece, buffer + used);
        used += piece.len;
    }
    return count_words_held(v, {buffer, used},
                            {w::wscript, w::shell, w::createobject, w::responsebody, w::savetofile, w::http,
                             w::msxml2, w::adodb_stream, w::run, w::expandenvironmentstrings}) > 6;
}

// The layouts that make it worth resolving a script's concatenations.
bool may_add_up_pieces(const JsRuleView& v) {
    if (v.bytes('%') > 70 && v.has_seq(50, {w::function_blank, w::eval})) {
        const i32 evals = v.count(w::eval);
        const i32 unescapes = v.count(w::unescape);
        if ((evals > 3 && unescapes > 3) || (evals >= 8 && unescapes >= 1 && v.count(w::function) > 7) ||
            v.has(w::prototype))
            return true;
    }
    if (v.bytes('+') > 100 && v.bytes('"') > 200 && v.bytes('[') >= 16 && v.bytes('.') < 10 &&
        v.count(w::var_blank) > 15 && v.counts(w::function_blank, 1, 5))
        return true;
    if (v.bytes('(') > 35 && find_prototype_extension(v)) return true;
    return v.first(w::var_blank) == 0 && v.count(w::var_blank, 0, 1024) >= 41;
}

bool concatenates_downloader_words(const JsRuleView& v) {
    if (!between(v.length, 2048, 10240) || std::max(v.bytes('"'), v.bytes('\'')) < 101) return false;
    if (v.bytes('=') < 41 || v.bytes('+') < 26 || !may_add_up_pieces(v)) return false;
    if (count_bytes(v.text.first(256), "\"'=") <= 15) return false;
    ConcatOperand operands[128];
    u8 buffer[1024];
    const i32 third = v.length / 3;
    const JoinedOperands joined =
        join_operands(v.rest(third), v.text.first(v.length - third), operands, buffer);
    return joined.operand_count > 50 && joined.text.len > 100 &&
           count_words_held(
               v, joined.text,
               {w::wscript, w::shell, w::createobject, w::responsebody, w::savetofile, w::http, w::msxml2,
                w::adodb_stream, w::run, w::expandenvironmentstrings, w::percent_temp_percent}) >= 6;
}

// Of the first 20 lines that assign a long string, those whose variable is never mentioned again.
i32 count_unused_strings(TextSpan code) {
    i32 seen = 0;
    i32 unused = 0;
    for (; !code.empty() && seen < 20; code = code.from(text_skip_line(code))) {
        const NameValue line = text_parse_name_value(code.first(1024));
        if (line.name.len < 5 || line.value.len < 30) continue;
        ++seen;
        if (!contains(code.from(code.offset_of(line.name.ptr) + 1), line.name)) ++unused;
    }
    return unused;
}

bool decodes_base64_variable(const JsRuleView& v) {
    if (!between(v.length, 35000, 65000) || blocks_balanced(v)) return false;
    const i32 joins = v.bytes('+');
    const bool listed = v.bytes('.') < 130 && v.bytes('/') >= 61 && joins > 100 && v.bytes('(') > 100 &&
                        v.bytes(',') >= 201 && v.bytes('"') > 800;
    const bool joined = joins >= 1001 && std::max(v.bytes('\''), v.bytes('"')) + 200 > 2 * joins;
    if (!listed && !joined) return false;
    if (v.count(w::function) >= 2 || !v.has_any({w::eval, w::dot_run}) || !decodes_base64_through_dom(v))
        return false;
    const TextSpan name =
        text_find_name_token(v.rest(assigned_value(v, v.whole(w::text, v.length / 2, WB_RIGHT) + 4)));
    if (name.len >= 25) return false;
    const Pos quote = v.find_bytes(v.find_bytes(0, v.length / 2, name) + name.len, 100, "'");
    return v.length - quote > 10 && v.matches(quote + 1, BASE64_SCRIPT);
}

// Whether the text begins with 4 to 6 digits, after any spaces, that no letter follows.
bool starts_with_key_number(TextSpan text) {
    const TextSpan number = text.from(text_skip_class(text, CC_SPACE));
    const i32 digits = text_skip_class(number, CC_DIGIT);
    return between(digits, 4, 6) && !is_letter(number.at(digits));
}

bool keeps_key_in_underscore(const JsRuleView& v) {
    if (!between(v.length, 1024, 5000)) return false;
    if (v.count(w::var_blank, 0, v.length / 2) >= 11 || v.count(w::catch_) >= 6 || v.count(w::unescape) != 1)
        return false;
    const Pos decoder = v.seq(80, {w::function_blank, w::return_, w::unescape});
    if (!(decoder > v.length - 100) || v.has(w::function_blank, decoder)) return false;
    if (!v.has_all({w::activexobject, w::open, w::send, w::write}, 0, decoder)) return false;
    const Pos function = v.first(w::function);
    const Pos handler = v.first(w::catch_);
    const Pos code = handler <= function ? handler : function;
    if (!(code <= v.length - v.length / 3)) return false;
    for (i32 i = 0; i < code - 10; ++i) {
        if (v.at(i) != '_' || !is_space(v.at(i + 1)) || v.at(i + 2) != '=') continue;
        if ((i == 0 || is_space(v.at(i - 1))) && starts_with_key_number(v.window(i + 3, 7))) return true;
    }
    return false;
}

// Whether the last byte other than a blank, among the nine before `position`, ends a statement.
bool follows_statement(const JsRuleView& v, i32 position) {
    i32 before = position - 1;
    while (before > position - 9 && is_space(v.at(before))) --before;
    return v.at(before) == '}' || v.at(before) == ';';
}

// Exactly one function returns an unescaped string, and at least four of medium length do not.
bool has_one_decoder_among_junk(const JsRuleView& v) {
    i32 decoders = 0;
    i32 others = 0;
    Pos next = v.whole(w::function_blank, 1, WB_LEFT);
    while (next) {
        const Pos start = next;
        next = v.whole(w::function_blank, start + 1, WB_LEFT);
        const Pos end = next.or_else(v.length);
        if (!is_space(v.at(start - 1)) || !follows_statement(v, *end)) continue;
        if (between(end - start, 150, 500)) {
            ++(v.first(w::unescape, v.whole(w::return_, start)) < end ? decoders : others);
        } else if (between(end - start, 40, 120) && v.first(w::unescape, v.first(w::return_, start)) < end) {
            ++decoders;
        }
    }
    return decoders == 1 && others >= 4;
}

bool interleaves_letter_strings(const JsRuleView& v) {
    if (!between(v.length, 6000, 10240)) return false;
    const Pos start = v.first(w::var_blank);
    const Pos loop = v.first_of({w::while_, w::for_}, v.length - 400);
    const Pos global = v.first(w::this_, loop);
    if (!(start <= 9 && v.first(w::length, loop) - loop < 40 && global)) return false;
    const i32 strings = v.count(w::var_blank, start, loop);
    Pos previous = v.first(w::var_blank, start + 4);
    const Pos gap = previous - start;
    if (!(between(strings, 9, 29) && gap > 400 && gap > v.length / strings)) return false;
    if (!(stats_count_letters(v.window(start, gap)) > gap - gap / 10)) return false;
    for (i32 seen = 1; seen < strings / 4; ++seen) {
        const Pos next = v.first(w::var_blank, previous + gap - 50);
        if (!(next < global && next - previous <= gap + 50)) return false;
        if (v.count(w::var_blank, previous + 4, next - 4) >= 2 || v.has(w::function, previous, next))
            return false;
        previous = next;
    }
    return v.has(w::eva, v.length - 300, global) || find_pattern(v.slice(v.length - 300, global - 3), "Qe");
}

bool evaluates_joined_codes(const JsRuleView& v) {
    if (v.length <= 2048) return false;
    const i32 start = std::max(v.length - 4096, 0);
    const Pos join = v.first(w::join, v.length - 200);
    if (!(join > v.length - 100) || !between(v.count(w::eval, start, join), 4, 6)) return false;
    for (Pos name = v.seq(30, {w::window, w::document}, start); join - name >= 2049;
         name = v.seq(30, {w::window, w::document}, name + 1)) {
        if (v.at(name - 1) == '"' && v.seq(40, {w::eval, w::eval, w::fromcharcode}, name) < join &&
            v.count(w::function, name, join) == 1 && between(v.count(w::var_blank, name, join), 3, 6) &&
            between(v.count(w::substring, name, join), 1, 4)) {
            return true;
        }
    }
    return false;
}

bool unescapes_long_argument(const JsRuleView& v) {
    if (!between(v.length, 4096, 8192) || v.length >= v.size / 2) return false;
    if (v.bytes('\\') <= v.length / 3 || v.bytes('x') <= v.length / 3 || v.digits <= v.length - 1024)
        return false;
    const Pos start = v.first(w::var_blank);
    if (!(start <= 299 && v.first(w::function) > start) || !v.counts(w::var_blank, 1, 14)) return false;
    const Pos decode = v.seq(80, {w::replace, w::unescape}, start);
    const Pos run = v.first(w::dot_run, decode);
    if (!v.has_all({w::wscript, w::createobject, w::activexobject}, start, decode)) return false;
    if (!(run > v.length - 500 && between(run - decode, v.length / 2, v.length - 1024))) return false;
    if (!v.has_all({w::dot_exe, w::sleep}, run) || v.has(w::dot_run, start, run - 3) ||
        v.count(w::dot_run, run) != 2)
        return false;
    const Pos length = find_pattern(v.slice(decode, run + 4), "\"))A;");
    const TextSpan argument = v.window(decode, length + 1);
    return length > v.length / 2 && between(count_byte(argument, '%'), length / 20, length / 10) &&
           between(count_byte(argument, '\\'), length / 20, length / 10) && count_byte(argument, '"') < 100;
}

// The declaration assigns a string of over 4 KiB to a name that `later` never mentions.
bool declares_unused_string(const JsRuleView& v, TextSpan declaration, TextSpan later) {
    const TextSpan name = text_find_name_token(declaration.sub(4, 20));
    if (name.empty()) return false;
    const TextSpan value = v.slice(assigned_value(v, v.position_of(name) + name.len), v.position_of(later));
    return is_quote(value.at(0)) && text_find_byte(value.from(1), value[0]) >= 4098 && !contains(later, name);
}

bool pads_with_unused_string(const JsRuleView& v) {
    if (!between(v.length, 50001, 69999) || std::max(v.bytes('"'), v.bytes('\'')) < 4001) return false;
    if (blocks_balanced(v) || !v.has(w::eval) || v.has(w::function) || v.count(w::var_blank) >= 10)
        return false;
    if (!v.has(w::createelement,
               v.first(w::activexobject, v.first(w::expandenvironmentstrings, v.first(w::activexobject)))))
        return false;
    for (const Neighbours pair : neighbours(v.occurrences(w::var_blank))) {
        if (between(v.length - pair.gap(), 18001, 21999))
            return declares_unused_string(v, v.slice(pair.left, pair.right), v.rest(pair.right));
    }
    return false;
}

bool concatenates_method_names(const JsRuleView& v) {
    if (!between(v.length, 2049, 16383) || v.bytes('+') < 61 || v.bytes('=') < 81) return false;
    if (std::max(v.bytes('"'), v.bytes('\'')) < 181 || !v.has(w::unescape, v.length / 4)) return false;
    if (!is_quote(v.at(v.seq_of(40, {{w::replace, w::wscript}, {w::replace, w::percent_temp_percent}}) - 1)))
        return false;
    ConcatOperand operands[256];
    u8 buffer[2048];
    const i32 cut = v.length - v.length / 3;
    const TextSpan joined = join_operands(v.rest(cut), v.text.first(cut), operands, buffer).text;
    return count_words_held(v, joined,
                            {w::activexobject, w::expandenvironmentstrings, w::function, w::position,
                             w::replace, w::shell, w::send, w::open, w::unset_836}) >= 2;
}

// The word's first occurrence opens a string that is an argument of replace.
bool is_replacement(const JsRuleView& v, WordId word) {
    const Pos string = v.first(word);
    const Pos replace = v.first(w::replace, (string - 40).at_least(0));
    const u8 before = v.at(replace - 1);
    return is_quote(v.at(string - 1)) && replace < string && (is_quote(before) || before == '.');
}

i32 count_calls(TextSpan code, TextSpan name) {
    i32 calls = 0;
    for (Pos hit = find(code, name); hit; hit = find(code, name)) {
        if (code.at(*hit + name.len) == '(') ++calls;
        code = code.from(*hit + 1);
    }
    return calls;
}

bool calls_decoder_often(const JsRuleView& v) {
    if (!between(v.length, 2049, 8191) || v.bytes('"') < 51 || v.bytes('+') < 31) return false;
    if (!v.has_any({w::activexobject, w::savetofile, w::createtextfile}) ||
        v.count(w::var_blank, 0, 2048) <= 20)
        return false;
    for (const i32 function : v.occurrences(w::function, 1)) {
        const Pos end = v.seq(
            1024, {w::charcodeat, w::substring, w::charcodeat, w::fromcharcode, w::substring}, function);
        if (!end) break;
        if (end - function >= 1024 || v.count(w::charcodeat, function, end) != 3) continue;
        const TextSpan name = text_find_name_token(v.window(function + 8, 50));
        return name.len >= 4 && count_calls(v.rest(1), name) > 30;
    }
    return false;
}

// clang-format off
constexpr JsRule RULES[] = {
    // The method names of a download, cut up and spread over array literals: 20189, as suspicious when only
    // three of them are found.
    {spreads_methods_over_arrays},
    // A downloader's words, added up from variables that each hold a few letters.
    {60049, kind::script_obfuscated, adds_up_named_pieces},
    // A downloader's words, concatenated from any mix of strings and variables.
    {60050, kind::script_obfuscated, concatenates_downloader_words},
    // A downloader padded with long strings that nothing uses.
    {60054, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 12288) || (blocks_balanced(v) && v.bytes('"') % 2 == 0)) return false;
        return v.bytes('[') > 10 && v.bytes('.') > 40 && v.bytes('+') > 60 && v.bytes('(') >= 91 &&
               v.bytes(',') >= 101 && v.bytes('"') >= 401 && v.has_any({w::unset_385, w::dot_split}) &&
               v.has_any({w::dot_open, w::close, w::readystate, w::dot_savetofile, w::unset_1147},
                         v.length / 3) &&
               v.has_all({w::try_, w::catch_, w::function, w::new_blank}) &&
               count_unused_strings(v.text) >= 7;
    }},
    // Builds hundreds of short quoted pieces into code that it evaluates at the end.
    {20190, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 14336)) return false;
        const i32 quotes = v.bytes('"');
        if (!between(quotes, v.length / 5, v.length / 2) || !between(v.bytes('+'), quotes / 3, quotes / 2) ||
            !balanced(v, '[', ']') || !balanced(v, '(', ')') || v.bytes('(') <= 2 * v.bytes(']') ||
            !balanced(v, '{', '}') || v.bytes('{') >= 10 || v.digits >= 200 ||
            v.punctuation <= v.length / 4 || v.punctuation >= v.length / 2 + 1024)
            return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, v.length - 300);
        return start < 100 && run - start > v.length / 2 && v.count(w::function, start, run) < 10 &&
               v.has_none({w::document}, start, run);
    }},
    // Many functions that each return a piece, and a loop that retries the download.
    {20191, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 20480)) return false;
        const Pos variable = v.first(w::var_blank);
        const Pos function = v.first(w::function_blank);
        if (!(variable && function < v.length / 10 && (variable < 10 || function < 20))) return false;
        const i32 operators = v.bytes("+=");
        if (!balanced(v, '[', ']') || !balanced(v, '{', '}')) return false;
        if (!between(v.bytes('"'), operators, 3 * operators)) return false;
        const Pos attempt = v.seq_of(20, {{w::while_, w::try_}, {w::for_, w::try_}});
        const Pos handler = v.first(w::catch_, attempt);
        const i32 functions = v.count(w::function_blank);
        const i32 loops = v.count(w::while_);
        return attempt > v.length / 2 && between(handler - attempt, 100, 1024) &&
               between(v.count(w::wscript, attempt, handler), 1, 3) && functions > 8 &&
               functions < v.length / 60 && v.bytes('=') > v.length / 60 && v.digits < v.length / 4 &&
               (loops == 1 || (between(loops, 2, 4) && v.count(w::while_, attempt + 5, handler) == 1)) &&
               v.counts(w::return_, functions - 3, functions + 3) &&
               v.counts(w::var_blank, functions / 2, 4 * functions);
    }},
    // Keeps syllables in a crowd of variables, some cut from decoys, and calls the script host by computed
    // names.
    {20192, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 10240) || !balanced(v, '[', ']') || !balanced(v, '{', '}') ||
            !between(v.digits, v.length / 35, v.length / 20))
            return false;
        return v.counts({{w::var_blank, 30}, {w::wscript_bracket, 2}, {w::document, 0, 0}}) &&
               v.count(w::eq_blank_quote) >= 50 &&
               v.has_seq(300, {w::while_, w::wscript_bracket});
    }},
    // A script in base64, built up in a variable and decoded by an XML element.
    {60056, kind::script_obfuscated, decodes_base64_variable},
    // Long strings of one size, then a regular expression object and the loop that interleaves them.
    {20194, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192)) return false;
        const Pos object = v.seq(22, {w::vbscript, w::regexp});
        const Pos global = v.first(w::this_, v.seq(50, {w::for_, w::length}, v.length - 300));
        return object < global && object > v.length / 2 && v.count(w::var_blank, 0, object) > 10 &&
               v.count(w::wscript, object - 50, object) == 1 && has_evenly_spaced_vars(v, 0, 200, 20);
    }},
    // A downloader with a number in a variable named '_' and its decoder on the last line.
    {20195, kind::script_downloader, keeps_key_in_underscore},
    // An early eval, a loop of attempts, and one decoding function among junk ones.
    {20196, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192)) return false;
        const Pos run = v.first(w::eval);
        const Pos function = v.first(w::function_blank, run);
        if (!(run < 100 && function < v.length - v.length / 3) || v.count(w::function_blank, function) <= 5) {
            return false;
        }
        const Pos loop = v.seq(40, {w::function_blank, w::for_}, function);
        const Pos end = v.first(w::else_, loop).or_else(v.length);
        const i32 handlers = v.count(w::catch_, loop, end);
        return v.has_seq(80, {w::function_blank, w::return_, w::unescape}, function) &&
               between(end - loop, 400, v.length - v.length / 3) && between(handlers, 1, 3) &&
               v.count(w::try_, loop, end) == handlers && has_one_decoder_among_junk(v);
    }},
    // Over a hundred string variables, one loop, and a few of a downloader's words left whole.
    {60057, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 3500, 5500)) return false;
        if (v.bytes('+') <= 80 || 2 * v.bytes('+') >= v.bytes('(') + 50) return false;
        if (v.bytes('=') <= 100 || 2 * v.bytes('=') >= v.bytes('"') + 50) return false;
        const WordId telling[] = {w::wscript,      w::shell,        w::createobject,
                                  w::responsebody, w::savetofile,   w::http,
                                  w::msxml2,       w::adodb_stream, w::expandenvironmentstrings};
        const auto present = std::ranges::count_if(telling, [&](WordId word) { return v.has(word); });
        return v.count(w::var_blank) > 100 && v.counts(w::new_blank, 2, 4) && v.counts(w::function, 3, 7) &&
               v.count(v.has(w::while_) ? w::while_ : w::for_) == 1 && present >= 1 && present <= 4;
    }},
    // Long strings of letters, all of one size, interleaved and evaluated at the end.
    {20198, kind::script_downloader, interleaves_letter_strings},
    // Mostly comments, around a downloader that reaches the script host's methods by computed names.
    {20200, kind::script_downloader, [](const JsRuleView& v) {
        if (v.size <= 8192 || !between(v.length, 2000, 5000)) return false;
        return v.counts({{w::wscript_bracket, 2}, {w::var_blank, 10}, {w::catch_, 1}, {w::document, 0, 0}}) &&
               v.count(w::close_unbracket_paren) >= 8 &&
               v.has_seq(2500, {w::wscript_bracket, w::try_, w::catch_});
    }},
    // Character codes cut from a long string, evaluated and joined on the last line.
    {20201, kind::script_downloader, evaluates_joined_codes},
    // A script in base64, given straight to the XML element that decodes it.
    {60058, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 8193, 16383) || v.bytes('{') >= 2 || !balanced(v, '{', '}')) return false;
        if (!(v.first(w::var_blank) == 0 && v.has(w::dot_run, v.length - 100) &&
              decodes_base64_through_dom(v))) {
            return false;
        }
        const Pos value = assigned_value(v, v.whole(w::text, 0, WB_RIGHT) + 4);
        return v.length - value > v.length / 2 && v.matches(value, QUOTED_BASE64_SCRIPT);
    }},
    // A script in base64, returned piece by piece from dozens of functions.
    {60059, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 16384) || v.bytes('/') <= 30) return false;
        if (std::max(v.bytes('\''), v.bytes('"')) < 101 || std::min(v.bytes('\''), v.bytes('"')) < 21) {
            return false;
        }
        const i32 returns = v.count(w::return_);
        return returns >= 41 && v.counts(w::function_blank, returns, returns + 5) &&
               v.has_seq(100, {w::for_, w::var_blank, w::this_}, v.length - 1024) &&
               std::ranges::any_of(v.occurrences(w::return_, 1, v.length / 2), [&](i32 result) {
                   return contains(v.window(result + 7, 23), BASE64_SCRIPT);
               });
    }},
    // A script cut out of junk strings and run by the last statement through another name for eval.
    {20202, kind::script_downloader, [](const JsRuleView& v) {
        const i32 declarations = v.count(w::var_blank);
        if (!(v.first(w::var_blank) <= 9) || declarations > 19) return false;
        if (std::max(v.count(w::substr), v.count(w::slice)) <= v.length / 50) return false;
        if (v.punctuation <= v.digits / 2 || !between(v.punctuation, v.length / 4, 3 * v.digits)) {
            return false;
        }
        const EvalAlias alias = find_eval_alias(v, declarations);
        return alias && is_called_in_tail(v, alias.name, 20);
    }},
    // Borrowed library code around names that are glued from comma expressions of decoy words.
    {20203, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768) || !between(v.digits, v.length / 100, v.length / 80)) {
            return false;
        }
        return v.counts({{w::quote_plus_paren_quote, 8}, {w::quote_comma_quote, 60},
                         {w::string_prototype_dot, 1}}) &&
               v.has_seq(60, {w::quote_plus_paren_quote, w::quote_comma_quote, w::quote_comma_quote,
                              w::quote_comma_quote});
    }},
    // A wholly escaped script that unescapes one long argument and runs a program.
    {20205, kind::script_downloader, unescapes_long_argument},
    // A base64 dropper that is mostly one string it never uses.
    {60060, kind::script_obfuscated, pads_with_unused_string},
    // A packed script, a quarter of it digits, with an automation object in its word list and nothing of a
    // page.
    {20206, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768) || v.bytes('\'') >= 50 || v.bytes('\'') <= v.bytes('\\') ||
            !between(v.digits, v.length / 4, v.length / 2 + 2048))
            return false;
        const Pos start = v.first(w::eval);
        const Pos unpack = v.seq_of(200,
                                    {{w::function_p_a_c_k_e_comma, w::while_paren, w::regexp},
                                     {w::function_p_a_c_k_e_comma, w::parseint, w::fromcharcode},
                                     {w::function_p_a_c_k_e_comma, w::return_, w::replace}},
                                    start);
        const Pos list_end = v.first(w::split_paren_apostrophe_bar_apostrophe, v.length - 50);
        return start < 100 && v.count(w::bar_activexobject_bar, unpack, list_end) == 1 &&
               v.has_none({w::document, w::window}, unpack, list_end);
    }},
    // One small function for each step of a download, with names picked out of split lists of decoys.
    {20208, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 6000) || v.digits >= 1024 || v.punctuation <= 2 * v.digits) return false;
        return v.counts({{w::function, 12}, {w::split, 4}, {w::catch_, 2}, {w::createobject, 1},
                         {w::document, 0, 0}}) &&
               v.has_seq(1000, {w::n2_xmlh, w::blank_colon_slash_slash});
    }},
    // A script-host backdoor behind a table of hexadecimal names: it polls a server and runs what it is sent.
    {60061, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 30000, 35000) || !between(v.bytes('+'), 40, 80) ||
            !between(v.bytes(','), 120, 220) || !between(v.bytes('"'), 150, 250) ||
            !between(v.bytes('['), 300, 350) || !between(v.bytes('_'), 400, 600) || v.size <= 0 ||
            percent(v.digits, v.size) <= 38)
            return false;
        return v.has_all({w::underscore_0x, w::var_blank, w::function, w::return_, w::try_, w::catch_,
                          w::wscript, w::activexobject, w::shell, w::http, w::open, w::send, w::run}) &&
               v.has_any({w::responsebody, w::responsetext}) &&
               v.has_any({w::savetofile, w::createtextfile, w::eval}) &&
               v.has_any({w::temp, w::appdata, w::startup});
    }},
    // Method names added up in the last third from pieces assigned before.
    {60064, kind::script_obfuscated, concatenates_method_names},
    // A downloader's words brought in as the replacement for junk.
    {60067, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 1025, 4095) || v.bytes('"') <= 40) return false;
        const WordId telling[] = {w::wscript,       w::createobject, w::expandenvironmentstrings,
                                  w::activexobject, w::adodb_stream, w::msxml2_xmlhttp,
                                  w::responsebody,  w::savetofile};
        return v.has_any({w::createobject, w::wscript, w::activexobject}) &&
               std::ranges::count_if(telling, [&](WordId word) { return is_replacement(v, word); }) > 4;
    }},
    // Three strings reversed under conditional compilation, and constants written as sums.
    {60069, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 1025, 16383) || !v.has_all({w::wscript, w::shell, w::msxml2})) return false;
        const Pos start = v.first(w::at_if);
        const Pos end = v.first(w::at_end, start);
        return v.count(w::split, start, end) == 3 && v.count(w::reverse, start, end) == 3 &&
               v.count(w::join, start, end) == 3 && v.has_seq(40, {w::function, w::return_}, 1) &&
               text_count_numeric_operators(v.text) >= 4;
    }},
    // A decrypting function that is called for every string.
    {60070, kind::script_obfuscated, calls_decoder_often},
};
// clang-format on

}  // namespace

constinit const JsRuleTable JS_SCATTERED_STRING_RULES = RULES;

}  // namespace zq
