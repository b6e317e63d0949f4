// Downloaders that join their code from many small pieces, and injected loaders of fake libraries.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

bool appends_pieces_at_both_ends(const RuleView& v, Pos tail) {
    const i32 least = v.length < 4096 ? 20 : v.length < 6144 ? 30 : 60;
    return count_pattern(v.window(tail - 1024, 1024), "+=_Q", 1021) > least &&
           count_pattern(v.rest(v.find_bytes(0, 1025, "+=")), "+=_Q", 1021) > least;
}

// A few variables hold all but 16 KB of the script: numbers (20238) or letters (20239).
Detection huge_variable_downloader(const RuleView& v) {
    if (!between(v.length, 131073, 1048575) || !v.has(w::expandenvironmentstrings) ||
        !v.counts({{w::catch_, 1, 2}, {w::function_blank, 11, 99}}))
        return {};
    if (v.count(w::var_blank, 0, 4096) <= 100 || v.count(w::var_blank, 4096, v.length / 2) >= 20) return {};
    const Pos shell = v.first(w::wscript, v.length - 1024);
    if (!shell || !v.has_seq(100, {w::function, w::var_blank, w::wscript}, v.length - 2048)) return {};
    i32 data = 0;
    for (const Neighbours pair : neighbours(v.occurrences(w::var_blank))) {
        if (pair.left < shell && pair.gap() > 4096) data += pair.gap();
    }
    if (data <= v.length - 16384) return {};
    if (v.digits > v.length / 2 && v.bytes(',') > v.length / 4 &&
        v.has_all({w::abcdefghijklmnopqrstuvwxyz012345, w::charcodeat, w::push}) && v.counts(w::math, 1, 4) &&
        v.has_seq(50, {w::for_, w::length}, v.seq(50, {w::wscript, w::function}) - 1024) &&
        v.letters > v.length / 300 && v.letters < v.length / 100 && v.punctuation > v.length / 4) {
        return {20238, kind::script_downloader};
    }
    return v.letters > v.length / 2 && v.bytes('a') > 2 * v.bytes('e')
               ? Detection{20239, kind::script_downloader}
               : Detection{};
}

bool is_lone_plus(TextSpan separator) {
    return between(separator.len, 1, 5) && count_byte(separator, '+') == 1 &&
           count_bytes(separator, " \t\n\r") == separator.len - 1;
}

// The content opens with 259 literals of five bytes or more, from the tenth on joined by plus signs.
bool opens_with_joined_literals(TextSpan content) {
    const TextSpan text = content.first(content.len - 1);
    i32 from = 1;
    for (i32 index = 0; index < 259; ++index) {
        const TextSpan literal = text_find_quoted_string(text.sub(from, 1024));
        if (literal.len < 5) return false;
        const i32 start = text.offset_of(literal.ptr);
        if (index >= 9 && !is_lone_plus(text.sub(from, start - 1 - from))) return false;
        from = start + literal.len + 1;
    }
    return true;
}

// The base64 bytes of the double-quoted string that opens within the first hundred bytes of a statement.
i32 count_base64_literal(TextSpan statement) {
    const i32 quote = text_find_byte(statement, '"');
    if (quote > 100) return 0;
    const TextSpan rest = statement.from(quote + 1);
    return count_base64_bytes(rest.first(text_find_byte(rest, '"')));
}

// More than `least` matches, which are also at least two for every hundred bytes.
bool is_dense(TextSpan text, std::string_view pattern, i32 least) {
    const i32 matches = count_pattern(text, pattern);
    return matches > least && percent(matches, text.len) >= 2;
}

// clang-format off
constexpr Rule RULES[] = {
    // Dozens of functions that each return a piece, called and joined in a closing try block.
    {60113, kind::script_obfuscated, [](const RuleView& v) {
        const TextSpan block = closing_try_block(v, 40);
        const Pos attempt = v.position_of(block);
        return !block.empty() && block.len < 1024 &&
               count_pattern(block, "()A") > 10 && count_pattern(v.window(attempt - 1024, 1024), "()") > 40 &&
               count_pattern(block, "()]") > 5 && stats_count_digits(v.window(0, 1024)) > 100 &&
               count_byte(v.window(0, 1024), ':') > 20;
    }},
    // A string appended to piece by piece, then decoded and run by new Function.
    {60114, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 2048, 16384) || !v.counts({{w::var_blank, 6, 14}, {w::function, 3, 5}})) {
            return false;
        }
        const Pos tail = v.first(w::var_blank, v.length / 2);
        return tail > 1024 && v.length - tail < 1024 && v.first(w::while_) > tail &&
               v.has_seq(10, {w::new_blank, w::function}) && v.has_seq(10, {w::new_blank, w::array}) &&
               v.has_seq(10, {w::new_blank, w::date}) && percent_of_punctuation(v, v.bytes("+")) > 10 &&
               percent_of_punctuation(v, v.bytes("=")) > 10 && percent_of_punctuation(v, v.bytes("'\"")) > 25 &&
               percent_of_content(v, v.digits) > 12 && appends_pieces_at_both_ends(v, tail);
    }},
    // A dropper that carries its executable in a few huge variables: numbers (20238) or letters (20239).
    {huge_variable_downloader},
    // One variable of short literals joined by plus signs, and eval.
    {60116, kind::script_obfuscated, [](const RuleView& v) {
        if (v.content.len <= 20480 || v.length <= 10240 || percent_of_content(v, v.punctuation) <= 25) {
            return false;
        }
        const TextSpan early = v.content.sub(1024, 1024);
        return v.whole(w::eval) && v.first(w::var_blank) < 1024 && count_byte(early, '+') > 40 &&
               (count_byte(early, '\'') > 60 || count_byte(early, '"') > 60) &&
               quoted_pluses_throughout(v, 60);
    }},
    // An injected script that checks the referrer and then loads a fake library.
    {20243, kind::script_downloader, [](const RuleView& v) {
        if (!v.has(w::jquery_min_php)) return false;
        const Pos timer = v.seq(50, {w::settimeout, w::document, w::referrer, w::indexof});
        const Pos end = v.seq(80, {w::encodeuricomponent, w::window, w::script}, timer);
        const Pos write = v.seq(100, {w::document_write, w::script, w::jquery_min_php}, timer);
        return between(end - timer, 401, 1023) &&
               v.seq(50, {w::document, w::getelementsbytagname, w::meta}, write) < end;
    }},
    // A later form that reports the host and the page's keywords.
    {20383, kind::script_downloader, [](const RuleView& v) {
        Pos report = -1;
        for (i32 tried = 0; tried < 5; ++tried) {
            report = v.seq(300,
                           {w::jquery_min_php, w::window, w::location, w::host, w::encodeuricomponent,
                            w::keyword, w::getelementsbytagname},
                           report + 1);
            if (!(report > 400)) return false;
            if (v.seq(100, {w::document, w::write, w::tag_script, w::http}, report - 400) < report) {
                return true;
            }
        }
        return false;
    }},
    // Hundreds of longer literals joined by plus signs, and eval.
    {60117, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.content.len, 16384, 131072) && v.whole(w::eval) && v.first(w::var_blank) < 1024 &&
               opens_with_joined_literals(v.content);
    }},
    // A downloader written in backslash escapes, with eval in its last line.
    {20254, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16385, 32767) || v.digits <= v.length / 3 || v.bytes('\\') <= v.length / 8) {
            return false;
        }
        const Pos run = v.first(w::eval, v.length / 2);
        return v.first(w::wscript) < 100 && run > v.length - 100 &&
               v.counts({{w::function, 11, 49}, {w::return_, 11, 49}}) && v.has(w::wscript, run) &&
               stats_get_top_byte(v.histogram) == '\\';
    }},
    // One string of hexadecimal escapes that is run in the last line.
    {20255, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 16384 || v.length >= v.size / 2 || !between(v.size, 65537, 131071)) return false;
        const i32 backslashes = v.bytes('\\');
        const i32 hex = stats_sum_range(v.histogram, 'a', 'f') + v.digits;
        const u8 top = stats_get_top_byte(v.histogram);
        return v.first(w::var_blank) < 100 && v.first(w::eval, v.length - 1024) > v.length - 100 &&
               v.digits > v.size / 3 && between(backslashes, v.size / 5, v.size / 3) &&
               between(v.bytes('x'), backslashes - 1024, backslashes + 1024) && v.bytes("[]") < 50 &&
               v.digits > v.letters && (top == '\\' || top == 'x') && hex > v.size / 3 &&
               v.bytes('x') + hex + backslashes > v.size / 2;
    }},
    // A downloader hidden among library code, with a base64 table and a list of salted words.
    {60121, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 16384, 32768) || percent_of_content(v, v.letters) <= 70) return false;
        const Pos decoder = v.first(w::dot_charcodeat);
        const Pos end = v.whole(w::function, decoder);
        const Pos table = v.first(w::new_array);
        if (!between(decoder, 2048, 8192) || !between(end - decoder, 1024, 4096) || !(table < 4096)) {
            return false;
        }
        const TextSpan tail = v.rest(v.length - 4096);
        i32 members = 0;
        for (i32 i = 0; i < 3072; ++i) members += matches_at(tail, i, "\".") && is_name(tail[i + 2]);
        return v.count(w::dot_fromcharcode, decoder, end) > 2 && v.count(w::while_, decoder, end) > 2 &&
               v.count(w::dot_charcodeat, decoder, end) > 3 &&
               is_quote(v.at(v.first(w::function, v.seq(20, {w::typeof_, w::object, w::prototype})) - 1)) &&
               count_pattern(v.rest(table), "D,", 50) > 5 && count_pattern(tail, ",\"", 3072) >= 30 &&
               count_pattern(tail, "(\"", 3072) >= 5 && members > 2 &&
               count_pattern(tail, "\"+(\"", 3072) > 0;
    }},
    // Hundreds of calls that each store one piece, then a join and eval.
    {60122, kind::script_obfuscated, [](const RuleView& v) {
        if (v.content.len <= 16384) return false;
        if (!v.counts({{w::function_blank, 1, 3}, {w::eval, 1, 3}, {w::join, 1, 3}, {w::new_blank, 1, 3},
                       {w::array, 1, 3}})) {
            return false;
        }
        const i32 calls = count_pattern(v.content, "Q);");
        const i32 assignments = count_pattern(v.content, "=AD");
        return percent_of_content(v, calls) > 3 && percent_of_content(v, assignments) > 3;
    }},
    // An injected loader with a base64 literal and its own decoder.
    {20259, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 1024 || !between(v.digits, v.length / 12, v.length / 6)) return false;
        const Pos data =
            v.seq(150, {w::getelementsbytagname, w::parentnode, w::catch_, w::function_blank, w::var_blank},
                  v.seq(150, {w::document, w::type, w::javascript}));
        const Pos next = v.first(w::var_blank, data + 4);
        const Pos decode = v.seq(40, {w::fromcharcode, w::length}, next);
        return next - data > 1024 && decode - next < 100 && v.has_seq(40, {w::for_, w::charat}, next) &&
               v.first(w::return_, v.first(w::while_, decode)) - data > 2000 &&
               between(count_base64_literal(v.slice(data, next)), next - data - 50, next - data);
    }},
    // An array filled cell by cell with pieces, joined and run.
    {60128, kind::script_obfuscated, [](const RuleView& v) {
        return v.content.len > 8192 && !v.has(w::function_blank) && v.count(w::eval) == 1 &&
               v.count(w::join) == 1 && v.count(w::new_blank) == 1 && v.count(w::array) == 1 &&
               (is_dense(v.content, "D] = '", 500) || is_dense(v.content, "D]='", 500));
    }},
    // Thousands of appended hexadecimal pieces that a regular expression cuts up again.
    {60131, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.raw.len, 262144, 1048576) && v.has(w::new_blank) &&
               percent_of_length(v, v.digits) > 10 && v.bytes('+') > 1024 && v.bytes('=') > 1024 &&
               v.bytes('}') < 30 && v.counts({{w::function, 1, 10}, {w::length, 1, 2}, {w::match, 1, 2}}) &&
               count_pattern(v.raw, "+=QH") >= 2000 && count_pattern(v.raw, "Q+") >= 5;
    }},
    // The cell-by-cell array with dollar signs in its name.
    {60134, kind::script_obfuscated, [](const RuleView& v) {
        return between(v.length, 4096, 16384) && v.has(w::eval) && v.first(w::var_blank_dollar) < 100 &&
               v.first(w::array) < 100 && v.count(w::function_blank) < 2 &&
               percent_of_length(v, v.digits) > 10 && percent_of_length(v, v.bytes('$')) >= 2 &&
               (is_dense(v.text, "D] = Q", 200) || is_dense(v.text, "D]=Q", 200));
    }},
    // A small downloader whose every member name is decoded from a string of digits.
    {60136, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.size, 2048, 4096) || percent_of_histogram(v, v.digits) < 10 ||
            percent_of_histogram(v, v.bytes("()\"")) < 5) {
            return false;
        }
        if (per_mille_of_histogram(v, v.bytes("[]+")) < 10) return false;
        if (!v.counts(w::function_blank, 1, 3) || v.count(w::return_) != v.count(w::function_blank)) {
            return false;
        }
        const i32 names = count_pattern(v.text, "(\"D");
        return count_pattern(v.text, "\")](") > 5 && names > 10 && names == count_pattern(v.text, "\")");
    }},
    // A downloader whose pieces lie in dozens of small arrays, run from a try block.
    {20265, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4096, 16384)) return false;
        const Pos attempt = v.first(w::try_);
        const Pos handler = v.first(w::catch_, attempt);
        if (!(handler - attempt > 1024) || v.count(w::var_blank, attempt, handler) <= 10) return false;
        const i32 functions = v.count(w::function_blank);
        const bool declared_first = v.first(w::function_blank) <= attempt;
        return v.counts(w::var_blank, v.length / 100 + 1, 199) && v.has(w::typeof_, attempt, handler) &&
               (v.count(w::eval, attempt, handler) == 1 || v.count(w::function, attempt, handler) == 1) &&
               v.has_seq(100, {w::wscript, w::var_blank}) &&
               v.seq_repeated(v.length / 200, 30, {w::var_blank, w::new_array}, 1, 1) &&
               (!declared_first ||
                (functions >= 10 && v.counts(w::return_, std::max(10, functions - 5), functions)));
    }},
    // One literal that is nearly the whole script, split at once and run after one loop.
    {60140, kind::script_obfuscated, [](const RuleView& v) {
        if (v.length <= 60000 || v.content.len >= v.length + 1024 || v.page.element_count() >= 5) {
            return false;
        }
        if (!v.has(w::eval_paren) || v.count(w::var_blank) >= 15 || v.count(w::function) >= 3 ||
            v.count(w::while_) + v.count(w::for_) != 1) {
            return false;
        }
        if (v.count(w::eval) != 1 || v.count(w::split) != 1) return false;
        const TextSpan data = first_dominant_string(v.rest(1), 96, v.length);
        return v.position_of(data) + data.len == v.first(w::split) - 2;
    }},
    // Arrays of quoted pieces, joined and run by new Function in a closing try block.
    {20269, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16385, 39999) || !between(v.bytes(",'"), v.length / 6 + 1, v.length / 3 - 1)) {
            return false;
        }
        if (!v.has(w::wscript) || !v.counts({{w::var_blank, 101, 299}, {w::array, 11, 99}})) return false;
        const Pos attempt = v.whole(w::try_, v.length / 2);
        const Pos handler = v.first(w::catch_);
        return handler - attempt > v.length / 30 && handler - attempt < v.length / 10 &&
               handler > v.length - 1024 && between(v.count(w::var_blank, attempt, handler), 11, 29) &&
               v.seq(20, {w::new_blank, w::function}, attempt) < handler &&
               (v.has(w::eval, attempt, attempt + 100) ||
                v.seq(100, {w::new_function, w::new_function}, attempt) - attempt < 200);
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_JOINED_PIECE_RULES = RULES;

}  // namespace zq
