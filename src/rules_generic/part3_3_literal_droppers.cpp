// Downloaders that wrap their code in one literal, and families known by their counts of words.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// The function at this position opens the contents of an assigned string: = '(function
bool opens_assigned_code(const RuleView& v, Pos function) {
    return function >= 6 && (v.matches(function - 3, "=Q(") || v.matches(function - 4, "= Q("));
}

// typeof, string and constructor at the end: code that is run through a string's constructor.
bool runs_through_constructor(const RuleView& v, i32 tail) {
    return std::ranges::all_of(WordList{w::typeof_, w::string, w::constructor},
                               [&](WordId word) { return v.whole(word, v.length - tail).found(); });
}

bool ends_with_call(const RuleView& v) {
    return contains(v.text.last(10), ")()");
}

// The first literal of at least `length` bytes in a script that does not begin with a quote.
TextSpan wrapped_code(const RuleView& v, i32 length) {
    return is_quote(v.at(0)) ? TextSpan() : first_long_string(v.rest(1), length);
}

bool has_long_literal(TextSpan text, i32 longer_than) {
    return !first_long_string(text, longer_than + 1).empty();
}

// Whether a literal of the text stands between these two bytes, the first of them not the text's first.
bool is_framed(TextSpan text, TextSpan literal, u8 before, u8 after) {
    const i32 start = text.offset_of(literal.ptr);
    return start > 2 && text[start - 2] == before && text.at(start + literal.len + 1) == after;
}

// Some 150 to 350 arrays of pieces, and computed calls in the last lines.
bool joins_array_cells(const RuleView& v) {
    return count_byte(v.window(v.length - 500, 499), '=') > 3 && count_pattern(v.text.last(500), "](") > 3 &&
           v.has_patterns({{PUNCT_UNBRACKET_OPEN, 10, 20},
                           {PUNCT_BRACKET_QUOTE, 150, 350},
                           {PUNCT_ASSIGN_BRACKET, 150, 350}}) &&
           share_of_length(v, v.patterns(PUNCT_COMMA_QUOTE)) > 3;
}

bool joined_literals_name_a_downloader(const RuleView& v) {
    if (v.content.empty()) return false;
    const HostArray<u8> joined(v.content.len, v.host());
    if (!joined) return v.lacks_memory();
    i32 length = 0;
    for (const TextSpan literal : quoted_strings(v.content)) {
        std::ranges::copy(literal, joined.data() + length);
        length += literal.len;
    }
    return v.holds_all({joined.data(), length}, {w::xmlhttp, w::savetofile, w::wscript, w::shell, w::run});
}

// Ten assignments in a row of a list of six or more items from which one is taken at once.
bool opens_with_picked_lists(const RuleView& v) {
    const TextSpan opening = v.window(0, 2050);
    i32 at = 0;
    for (i32 lists = 0; lists < 10; ++lists) {
        const Pos list = at + find_pattern(opening.from(at), "=_[");
        if (!between(list, 1, 2047)) return false;
        at = *list;
        while (at < opening.len && !matches_at(opening, at, "Q].") && !matches_at(opening, at, "Q][")) ++at;
        if (at == opening.len || count_byte(v.slice(list, at), ',') < 5) return false;
    }
    return true;
}

// clang-format off
constexpr Rule RULES[] = {
    // A few statements that fetch a script and run the response.
    {60155, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 1, 299) || v.quotes() == 0 || v.bytes('{') != 0) return false;
        Pos step = v.whole(w::msxml2);
        if (!(step >= 3) || v.at(step - 2) != '=') return false;
        for (const WordId word : {w::activexobject, w::open, w::send, w::eval, w::responsetext})
            step = v.whole(word, step);
        return step && v.has_none({w::status, w::readystate, w::savetofile, w::write, w::function,
                                   w::if_paren, w::if_blank, w::for_, w::while_});
    }},
    // A whole escaped downloader in one string that is run through a constructor.
    {60156, kind::script_obfuscated, [](const RuleView& v) {
        if (v.length <= 65536 || v.page.element_count() >= 5 || percent_of_histogram(v, v.punctuation) <= 40) {
            return false;
        }
        const Pos first = v.first(w::function);
        if (!(first <= 49 && opens_assigned_code(v, first)) &&
            !opens_assigned_code(v, v.first(w::function, v.length - 1024))) {
            return false;
        }
        return runs_through_constructor(v, 500) && percent_of_punctuation(v, v.bytes("'\"")) > 10 &&
               percent_of_punctuation(v, v.bytes("()")) > 5 && percent_of_punctuation(v, v.bytes("[]")) > 5 &&
               percent_of_punctuation(v, v.bytes("+")) > 2 && percent_of_punctuation(v, v.bytes("\\")) > 30 &&
               v.counts({{w::var_blank, 101}, {w::if_blank, 21, 49}, {w::function, 11, 29}}) &&
               wrapped_code(v, v.length - 299).last(4).starts_with(")()");
    }},
    // A wrapper around one string of digits that is 98% of the script.
    {60157, kind::script_obfuscated, [](const RuleView& v) {
        if (v.length <= 102400 || v.page.element_count() >= 5 || percent_of_histogram(v, v.digits) <= 55) return false;
        if (v.bytes(')') >= 20 || v.bytes('=') >= 20 || v.bytes(']') >= 10 || v.quotes() >= 100) return false;
        const Pos wrapper = v.first(w::function);
        return v.counts({{w::constructor, 1}, {w::var_blank, 0, 9}, {w::while_, 0, 1}, {w::for_, 0, 1},
                         {w::function, 0, 1}, {w::if_blank, 0, 1}, {w::if_paren, 0, 1}}) &&
               between(wrapper, 1, 9) && v.at(wrapper - 1) == '(' && ends_with_call(v) && v.punctuation > 0 &&
               percent_of_histogram(v, v.punctuation) == 0 && !is_quote(v.at(0)) &&
               !first_dominant_string(v.rest(1), 98, v.length).empty();
    }},
    // A self-calling function assigned as one string of hexadecimal escapes.
    {60158, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 20480, 102400) || v.page.element_count() >= 5) return false;
        if (v.bytes('(') >= 10 || v.bytes('[') >= 10 || v.bytes('{') >= 10 || v.quotes() >= 40) return false;
        if (percent_of_histogram(v, v.digits) <= 24 || percent_of_histogram(v, v.bytes('x')) <= 12 ||
            percent_of_histogram(v, v.bytes('\\')) <= 12) {
            return false;
        }
        const TextSpan tail = v.window(v.length - 300, 299);
        const TextSpan body = v.text.first(v.length - 1);
        return v.count(w::if_blank) + v.count(w::if_paren) < 20 && v.count(w::function) < 5 &&
               v.has_all({w::script, w::window, w::open}) && count_pattern(v.text, "=_Q(", 20) > 0 &&
               contains(tail, "()") &&
               (contains(tail, "})") || contains(tail, ")}") || contains(v.text.last(300), ")()")) &&
               count_bytes(body, "()") > 800 && count_if(body, is_quote) > 500 &&
               count_pattern(v.text, "Q,") > 80 && count_pattern(v.text, "(Q") > 30 &&
               count_pattern(v.text, ").") > 20 && count_pattern(v.text, "[Q") > 1;
    }},
    // One string of digits first, then a short decoder that runs it through a constructor.
    {60159, kind::script_obfuscated, [](const RuleView& v) {
        if (v.length <= 65536 || v.page.element_count() >= 5 || v.bytes(')') >= 30 || v.bytes('}') >= 5) {
            return false;
        }
        if (percent_of_histogram(v, v.digits) <= 70 || v.count(w::if_blank) + v.count(w::if_paren) >= 5 ||
            v.count(w::function) >= 5) {
            return false;
        }
        if (!runs_through_constructor(v, 1024) || !ends_with_call(v) ||
            count_pattern(v.text, "=_QD", 20) == 0) {
            return false;
        }
        const TextSpan data = wrapped_code(v, v.length - 1023);
        return v.at(v.position_of(data) + data.len + 1) == ',';
    }},
    // A bar-separated list of numbers with an XOR decoder and eval.
    {60163, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 32768, 102400) && v.bytes('[') < 25 &&
               v.counts({{w::eval_paren, 1, 3}, {w::charcodeat, 1, 4}, {w::fromcharcode, 1, 4},
                         {w::split, 1, 3}, {w::function_blank, 1, 3}, {w::string, 1, 4}, {w::var_blank, 5, 9},
                         {w::length, 1, 5}, {w::return_, 1, 3}, {w::quote_close_semi, 1, 3},
                         {w::for_, 2, 6}}) &&
               percent_of_histogram(v, v.digits) > 60 && percent_of_histogram(v, v.punctuation) > 20 &&
               percent_of_punctuation(v, v.bytes("|")) > 90;
    }},
    // Close to two hundred functions that each return one member of an object literal.
    {60164, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 25000, 40000) && v.bytes('[') < 25 &&
               v.counts({{w::unset_1565, 1, 3}, {w::function, 150, 200}, {w::quote_close_semi, 1, 5},
                         {w::var_blank, 300, 400}, {w::return_, 150, 200},
                         {w::quote_unbracket_semi, 130, 200}, {w::apostrophe_close_semi, 10, 30}}) &&
               v.ifs() < 5 && v.loops() < 5 && between(percent_of_histogram(v, v.punctuation), 11, 19) &&
               percent_of_histogram(v, v.digits) < 3 && percent_of_punctuation(v, v.bytes(":")) > 5 &&
               percent_of_punctuation(v, v.bytes(",")) > 5 && percent_of_punctuation(v, v.bytes("\"")) > 15;
    }},
    // A downloader among library code with one literal of more than 6 KB.
    {60165, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 16384, 32768) && between(v.bytes(','), 300, 500) &&
               v.has_any({w::shift, w::n0x3c}) &&
               v.counts({{w::quote_comma_quote, 10, 40},
                         {w::apostrophe_comma_apostrophe, 1, 10},
                         {w::quote_unbracket_semi, 1, 10},
                         {w::apostrophe_close_semi, 2, 10},
                         {w::quote_close_semi, 4, 12},
                         {w::function_paren, 8, 20},
                         {w::function_blank, 12, 25},
                         {w::return_, 15, 40},
                         {w::var_blank, 50, 80},
                         {w::break_, 1, 10},
                         {w::string, 1, 10},
                         {w::charcodeat, 2, 8},
                         {w::fromcharcode, 1, 4},
                         {w::split, 1, 3},
                         {w::length, 1, 4},
                         {w::replace, 1, 10},
                         {w::new_array, 1, 3},
                         {w::typeof_, 1, 4},
                         {w::undefined, 1, 3},
                         {w::new_blank, 4, 12}}) &&
               v.ifs() < 30 && v.loops() < 15 && between(percent_of_histogram(v, v.digits), 5, 15) &&
               between(percent_of_histogram(v, v.punctuation), 5, 15) && has_long_literal(v.text, 6144);
    }},
    // A salted command in a maze of constant switches and tests for null and undefined.
    {60166, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 4096, 16384) && v.bytes('[') < 10 && v.quotes() > 100 &&
               v.counts({{w::case_, 1}, {w::break_, 1}, {w::shell, 1, 2}, {w::wscript, 2, 5},
                         {w::new_blank, 1, 10}, {w::switch_, 1, 10}, {w::typeof_, 1, 16}, {w::null, 2},
                         {w::undefined, 2}, {w::function, 5, 50}, {w::return_, 5},
                         {w::var_blank, 60, 300}}) &&
               9 * v.count(w::function) > v.bytes('(') && v.ifs() < 50 && v.loops() == 1 &&
               between(percent_of_histogram(v, v.punctuation), 10, 30) && has_long_literal(v.text, 800);
    }},
    // A downloader among library code that shifts its pieces off a list.
    {60168, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 20000, 40000) && v.bytes(',') > 300 &&
               v.counts({{w::eval, 1, 4},
                         {w::prototype, 1, 10},
                         {w::quote_unbracket_semi, 1, 10},
                         {w::string, 1, 8},
                         {w::new_array, 1, 3},
                         {w::shift, 2, 10},
                         {w::fromcharcode, 1, 5},
                         {w::quote_close_semi, 10, 20},
                         {w::arguments, 1, 10},
                         {w::push, 1, 10},
                         {w::unset_56, 1, 10},
                         {w::replace, 1, 10},
                         {w::split, 1, 5},
                         {w::typeof_, 1, 4},
                         {w::function_blank, 5, 20},
                         {w::function_paren, 10, 30},
                         {w::apostrophe_close_semi, 1, 5},
                         {w::charcodeat, 2, 6},
                         {w::quote_comma_quote, 20, 60},
                         {w::break_, 2, 6},
                         {w::var_blank, 50, 100}}) &&
               v.ifs() < 30 && v.loops() < 15 && between(percent_of_histogram(v, v.digits), 5, 15) &&
               between(percent_of_histogram(v, v.punctuation), 5, 15);
    }},
    // A stub that reads its own file and runs what is hidden in its comments.
    {60169, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 100, 500) &&
               v.has_all({w::filesystemobject, w::scriptfullname, w::readall, w::replace, w::eval_paren});
    }},
    // A self-calling function that appends its code from tiny literals.
    {60170, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 4096, 16384) && v.bytes('[') < 10 &&
               v.has(w::close_paren_close_semi, v.length - 10) && v.has(w::function_blank, 0, 30) &&
               between(percent_of_punctuation(v, v.bytes("\"")), 2, 8) && between(percent_of_punctuation(v, v.bytes("'")), 20, 30) &&
               between(percent_of_histogram(v, v.punctuation), 30, 50) && count_pattern(v.text, ";Q") >= 10 &&
               count_pattern(v.text, "QQ") > 50 &&
               between(stats_get_percent(count_pattern(v.text, "+="), v.punctuation), 8, 16);
    }},
    // A few long assigned literals that are nearly the whole file, and one loop.
    {60172, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 4096, 16384) || v.raw.len <= 4096 || v.page.script_count() >= 2) return false;
        if (v.bytes('+') <= 20 || v.has(w::function) || !v.counts(w::var_blank, 15, 30) || v.ifs() >= 3 ||
            v.loops() != 1) {
            return false;
        }
        i32 literals = 0;
        i32 length = 0;
        for (const TextSpan literal : quoted_strings(v.raw)) {
            if (literal.len <= 100 || !is_framed(v.raw, literal, '=', ';')) continue;
            ++literals;
            length += literal.len;
        }
        return literals > 3 && stats_get_percent(length, v.raw.len) > 85;
    }},
    // A self-calling function of 8 to 20 KB that appends its code from tiny literals and returns it.
    {60173, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 8192, 20480) && v.page.script_count() < 2 &&
               v.counts({{w::function, 2, 3}, {w::var_blank, 1, 25}}) && v.has(w::return_, v.length - 50) &&
               v.has(w::close_paren_close_semi, v.length - 10) &&
               (between(v.patterns(PUNCT_PLUS_QUOTE), 400, 800) ||
                between(v.patterns(PUNCT_APPEND_QUOTE), 400, 800)) &&
               v.has_patterns({{PUNCT_QUOTE_QUOTE, 31}, {PUNCT_SEMICOLON_QUOTE, 6}, {PUNCT_CLOSE_QUOTE, 6}});
    }},
    // A downloader that calls every method through a quoted name in brackets.
    {60174, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 1024, 16384) && v.page.script_count() < 2 &&
               v.counts({{w::stream, 1, 4}, {w::adodb, 1, 3}, {w::xmlhttp, 1, 3}, {w::send, 1, 3},
                         {w::wscript, 1, 9}, {w::shell, 1, 3}}) &&
               v.ifs() < 3 && v.loops() < 5 &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 5, 20}, {PUNCT_BRACKET_QUOTE, 10, 30}});
    }},
    // Dozens of assigned keys, and names decoded by calls with a string of digits and a key.
    {60175, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 15000, 25000) || v.page.script_count() >= 2 ||
            !v.has_all({w::function_blank, w::fromcharcode})) {
            return false;
        }
        if (!v.counts({{w::wscript, 2, 4}, {w::new_blank, 4, 8}}) || v.loops() >= 5) return false;
        const auto is_encoded_name = [&v](TextSpan s) {
            return is_digit(s.at(0)) && is_framed(v.text, s, '(', ',');
        };
        const auto is_key = [&v](TextSpan s) { return !s.empty() && is_framed(v.text, s, '=', ';'); };
        return quoted_strings(v.text).count(is_encoded_name) > 25 &&
               quoted_strings(v.text).count(is_key) > 50 &&
               v.has_patterns({{PUNCT_QUOTE_QUOTE, 1}, {PUNCT_UNBRACKET_OPEN, 1}, {PUNCT_COMMA_QUOTE, 1},
                               {PUNCT_CLOSE_PLUS, 1}, {PUNCT_CLOSE_UNBRACKET, 1}, {PUNCT_UNBRACKET_PLUS, 1},
                               {PUNCT_CLOSE_CLOSE, 1}, {PUNCT_OPEN_CLOSE, 1}, {PUNCT_OPEN_QUOTE, 1}});
    }},
    // One literal of nine tenths of the script, decoded into new Function.
    {60176, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 6000, 12000) && v.has_seq(20, {w::return_, w::new_blank, w::function}) &&
               v.has(w::math) && (v.count(w::parseint) == 1 || v.count(w::substr) == 1) &&
               v.counts({{w::function, 3, 7}, {w::new_blank, 1, 4}, {w::return_, 3, 6}, {w::var_blank, 3, 6},
                         {w::fromcharcode, 1, 3}}) &&
               between(v.loops(), 1, 2) && contains(v.text.last(5), ");") &&
               !first_dominant_string(v.text, 90, v.length).empty() &&
               v.has_patterns({{PUNCT_CLOSE_PLUS, 2, 6}, {PUNCT_OPEN_CLOSE, 6, 12}});
    }},
    // A downloader among library code that splits and shifts a list of names.
    {60177, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 16384, 32768) && v.has_any({w::shift, w::n0x3c}) && v.has(w::split) &&
               v.counts({{w::fromcharcode, 2, 5}, {w::charcodeat, 3, 6}, {w::new_blank, 5, 20},
                         {w::function_blank, 5, 30}, {w::function_paren, 5, 30}}) &&
               v.ifs() < 30 && v.loops() < 20 &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 11}, {PUNCT_UNBRACKET_OPEN, 6}, {PUNCT_COMMA_QUOTE, 11},
                               {PUNCT_CLOSE_PLUS, 1}, {PUNCT_OPEN_QUOTE, 11}, {PUNCT_CLOSE_COMMA, 1},
                               {PUNCT_QUOTE_DOT, 1}, {PUNCT_CLOSE_DOT, 1}});
    }},
    // Arrays of decoy pieces first, and the one function that picks from them in the second half.
    {60178, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 16384, 65536)) return false;
        const Pos function = v.first(w::function_blank);
        const Pos result = v.first(w::return_);
        return function > v.length / 2 && result > function && v.count(w::var_blank, function, result) == 1 &&
               v.loops() < 5 && joins_array_cells(v) && between(v.patterns(PUNCT_CLOSE_PLUS), 100, 300);
    }},
    // Hundreds of literals that are each appended to one string.
    {60179, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_bare_script(v, 8192, 32768) || v.bytes('[') >= 20 || v.bytes('+') <= 400) return false;
        const auto count = [&v](std::string_view pattern) { return count_pattern(v.content, pattern); };
        return v.count(w::function_blank) < 5 && v.ifs() < 20 && v.loops() < 10 &&
               between(count("=_Q") - v.bytes('+'), -50, 50) && count("+_Q") > 10 && count("QQ") > 10 &&
               count(";Q") > 5 && count(")Q") > 5 && count(",_Q") > 0 && count("(Q") > 10 && count("Q.") > 5;
    }},
    // A shell's run hidden in a maze of constant switches and tests for null and undefined.
    {60180, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script(v, 2048, 16384) &&
               v.counts({{w::wscript, 1, 5}, {w::shell, 1, 5}, {w::run, 1}, {w::break_, 1, 20},
                         {w::typeof_, 1, 20}, {w::script, 1, 10}, {w::new_blank, 1, 10}, {w::null, 1, 50},
                         {w::undefined, 1, 50}, {w::function_blank, 1, 50}, {w::switch_, 1, 10},
                         {w::function_paren, 1, 10}, {w::false_, 1, 20}, {w::case_, 1, 20},
                         {w::return_, 5, 50}, {w::var_blank, 50, 300}, {w::true_, 1, 20}}) &&
               v.loops() < 3 && v.ifs() > 10 && has_long_literal(v.content, 800);
    }},
    // Arrays of decoy pieces whose picked cells are joined and run by new Function near the end.
    {60183, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 16384, 102400, 1024) || !between(v.bytes('+'), 100, 300)) return false;
        const auto is_code_piece = [](TextSpan piece) { return piece.len > 1 && !is_alnum(piece[0]); };
        return v.seq(5, {w::new_blank, w::function}) > v.length - 2048 && v.ifs() < 5 && v.loops() < 5 &&
               joins_array_cells(v) && count_byte(v.window(0, 500), ',') > 30 &&
               between(quoted_strings(v.content.first(v.content.len / 2)).count(is_code_piece), 11, 29);
    }},
    // Appended literals that together name the objects of a downloader.
    {60184, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 1501, INT32_MAX, 500) || percent_of_histogram(v, v.bytes('+')) < 3 ||
            !v.counts(w::function_blank, 1, 5)) {
            return false;
        }
        const auto [fewer, more] = std::minmax({percent_of_punctuation(v, v.bytes("\"")), percent_of_punctuation(v, v.bytes("'"))});
        return percent_of_punctuation(v, v.bytes("+")) >= 10 && percent_of_punctuation(v, v.bytes("=")) >= 10 && fewer >= 2 &&
               more >= 15 && percent_of_histogram(v, v.punctuation) >= 30 && count_pattern(v.text, "+=_Q", 500) > 10 &&
               count_pattern(v.text.last(500), "+=_Q", 497) > 10 && joined_literals_name_a_downloader(v);
    }},
    // Pieces that are each picked from a list of decoys, joined and run by new Function.
    {60186, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script(v, 10240, 102400, 1000) || per_mille_of_histogram(v, v.bytes('+')) < 3) {
            return false;
        }
        if (per_mille_of_histogram(v, v.bytes('[')) < 5 || per_mille_of_histogram(v, v.bytes(',')) < 50) {
            return false;
        }
        const Pos run = v.seq(5, {w::new_blank, w::function});
        return run && share_of_length(v, *run) > 60 && v.counts(w::function, 1, 5) && v.ifs() < 10 &&
               v.loops() < 5 && count_byte(v.window(v.length - 1024, 1023), '+') >= 20 &&
               count_pattern(v.text.last(1024), "](") >= 5 &&
               count_byte(v.window(run - 500, 1000), '+') >= 6 && opens_with_picked_lists(v);
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_LITERAL_DROPPER_RULES = RULES;

}  // namespace zq
