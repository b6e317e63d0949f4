// Scripts out of PDF documents: the loaders of exploit kits, and scripts that launch an attachment.
#include "rules_page/tables.h"

namespace zq {
namespace {

// The launch option at `option` has the value 2: save the attachment and open it without asking where.
bool launches_at_once(const RuleView& v, Pos option) {
    for (const u8 byte : v.window(option + 8, 8)) {
        if (byte != ':' && byte != ' ') return byte == '2';
    }
    return false;
}

// A double quote and 2 to 14 digits stand right before `end`.
bool follows_quoted_number(const RuleView& v, Pos end) {
    i32 digits = 0;
    while (digits < 15 && is_digit(v.at(end - digits - 1))) ++digits;
    return between(digits, 2, 14) && v.at(end - digits - 1) == '"';
}

bool has_content_share(const RuleView& v, i32 count, i32 min_percent, i32 max_percent) {
    return between(share_of_content(v, count), min_percent, max_percent);
}

// clang-format off
constexpr Rule RULES[] = {
    // A tiny decoder under a hundred kilobytes of comments.
    {30018, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.original_length, 101000, 150000) || !between(v.length, 100, 150)) return false;
        return v.in_order(
            {w::function, w::arguments_callee, w::dot_substr, w::dot_indexof, w::dot_length, w::dot_indexof});
    }},
    // A character-code loop behind 15,000 bytes of data.
    {30020, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 15000, 30000)) return false;
        const Pos opening = v.seq(70, {w::arguments_callee, w::for_, w::dot_length}, 15000);
        return v.has_seq(6, {w::string, w::dot_fromcharcode}, opening + 1);
    }},
    // A tiny loop that picks characters out of a known source.
    {30022, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 230, 320)) return false;
        return v.has_seq(140, {w::unset_1565, w::for_, w::dot_length, w::dot_charat});
    }},
    // Two unescaped blocks, the loops of a heap spray and a call of the utility object.
    {30041, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 4000, 6000)) return false;
        const Pos opening = v.seq(600, {w::unescape, w::unescape, w::dot_length});
        const Pos middle = v.seq(600, {w::while_, w::substring, w::substring}, opening + 1);
        return v.has_seq(500, {w::for_, w::util_dot}, middle + 1);
    }},
    // Two unescaped blocks and the loops of a heap spray that fill an array.
    {30042, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 4000, 6000)) return false;
        const Pos opening = v.seq(500, {w::unescape, w::unescape, w::dot_length});
        const Pos middle = v.seq(600, {w::while_, w::substring, w::substring}, opening + 1);
        return v.has_seq(550, {w::array, w::for_, w::unescape}, middle + 1);
    }},
    // A character-code function at the top, run at once.
    {30044, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 20000, 40000)) return false;
        const Pos opening = v.seq(80, {w::function, w::string, w::fromcharcode});
        return v.has_seq(80, {w::eval_paren}, opening + 1);
    }},
    // A function that unescapes four blocks for a heap spray.
    {30050, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 2000, 3000)) return false;
        return v.has_seq(500,
                         {w::function, w::unescape, w::unescape, w::unescape, w::unescape, w::dot_length});
    }},
    // A short loader that splits a string and parses its numbers.
    {30061, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 300, 900)) return false;
        return v.has_seq(400,
                         {w::dot_substr, w::dot_length, w::string, w::dot_split, w::parseint, w::parseint});
    }},
    // A short loader that measures a known source.
    {30064, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 300, 900)) return false;
        return v.has_seq(400, {w::unset_1278, w::dot_length});
    }},
    // An exploit function that asks the viewer, then unescapes its spray filler.
    {30085, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 2000, 10000)) return false;
        return v.has_seq(600, {w::function, w::app, w::unescape, w::percent_u0a0a});
    }},
    // A short loader that hides the document's properties behind replacements.
    {30089, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 300, 1000)) return false;
        return v.has_seq(800, {w::this_dot, w::dot_replace, w::dot_replace, w::for_, w::dot_replace,
                               w::this_dot, w::dot_replace});
    }},
    // A short loader that cleans and splits its data.
    {30090, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 300, 1000)) return false;
        return v.has_seq(800, {w::this_, w::dot_replace, w::dot_replace, w::function, w::string, w::string,
                               w::dot_split, w::app_bracket});
    }},
    // A cipher's loops in the second half, and eval in the last line.
    {30092, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 10001, 19999)) return false;
        return v.has(w::while_, v.length / 2) && v.has(w::eval, v.length - 100) && v.bytes('\'') < 30 &&
               v.has_seq(3600,
                         {w::function, w::dot_fromcharcode, w::while_, w::dot_fromcharcode, w::function,
                          w::dot_fromcharcode, w::dot_charcodeat},
                         v.length - 3600);
    }},
    // Unescaped blocks and two spraying loops.
    {30122, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 4000, 6000)) return false;
        return v.has_seq(2000, {w::for_, w::unescape, w::unescape, w::dot_length, w::while_, w::dot_length,
                                w::substring, w::substring, w::while_, w::array, w::for_});
    }},
    // A closing function that walks substrings by character code.
    {30125, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 3000, 40000)) return false;
        return v.has_seq(
            300, {w::function, w::for_, w::dot_length, w::substring, w::dot_length, w::dot_charcodeat},
            v.length - 500);
    }},
    // A function that parses its data out of substrings.
    {30159, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 10000, 16000)) return false;
        const Pos opening = v.seq(300, {w::app, w::http_colon_slash_slash, w::function});
        return v.has_seq(
            400,
            {w::function, w::dot_length, w::dot_length, w::parseint, w::substring, w::parseint, w::substring},
            opening + 1);
    }},
    // A short function that returns a parsed number.
    {30240, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 500, 700)) return false;
        return v.has_seq(180, {w::function_blank, w::unset_918, w::unset_729, w::parseint, w::return_});
    }},
    // Numeric data behind a deliberate exception.
    {30259, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 13000, 17000)) return false;
        return v.has_seq(80, {w::try_, w::unset_168, w::catch_, w::this_, w::array}) && v.digits >= 7200;
    }},
    // Character codes read from the event's target.
    {30273, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 7000, 10000)) return false;
        return v.has_seq(300, {w::target, w::string_fromcharcode, w::unset_1457, w::length}) &&
               v.has_seq(100, {w::for_, w::length, w::substr});
    }},
    // Exports an attached macro document, named by a number, and opens it.
    {20437, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 101, 799) || !between(v.parent_size, 40001, 79999)) return false;
        const Pos extension = v.seq(70, {w::this_, w::exportdataobject, w::cname, w::dot_docm});
        const Pos option = v.first(w::nlaunch);
        return v.first_of({w::function_blank, w::alert}) < 50 && extension > v.length / 2 &&
               v.length - extension < 30 && option > extension && launches_at_once(v, option) &&
               follows_quoted_number(v, extension);
    }},
    // One statement that exports an attached macro document or program and opens it.
    {20438, kind::pdf_exploit, [](const RuleView& v) {
        if (v.length >= 400 || stats_get_percent(v.length, v.parent_size) >= 10) return false;
        const Pos name = v.seq(40, {w::this_, w::exportdataobject, w::cname});
        const Pos option = v.first(w::nlaunch);
        return name > v.length / 3 && v.length - name < 50 && option > name &&
               v.has_any({w::dot_docm, w::dot_exe}, name, option) && launches_at_once(v, option);
    }},
    // A long text between an early eval and a closing character loop.
    {20450, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 16385, 32767)) return false;
        const Pos loop = v.first(w::while_);
        const i32 returns = v.count(w::return_);
        return v.count(w::while_) == 1 && loop - v.first(w::eval) > v.length - 1024 &&
               v.has_seq(50, {w::string_fromcharcode, w::charcodeat}, loop) && v.counts(w::replace, 1, 2) &&
               returns > 0 && v.count(w::function_blank) > returns;
    }},
    // The export and launch of an attachment, padded with other code.
    {20451, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 1024, 8192) || stats_get_percent(v.length, v.parent_size) >= 20) return false;
        const Pos name = v.first(w::cname);
        const Pos option = v.first(w::nlaunch);
        return v.has(w::exportdataobject) && between(option - name, 1, 49) &&
               v.has_any({w::dot_docm, w::dot_exe}, name, option);
    }},
    // A probe for a browser's window, then kilobytes of unbroken hexadecimal data.
    {20452, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 8192, 16384)) return false;
        const Pos probe = v.seq(50, {w::window, w::location, w::catch_});
        return v.digits > v.letters && has_content_share(v, v.digits, 51, 59) &&
               has_content_share(v, v.letters, 31, 39) && probe < v.length / 5 &&
               v.count(w::var_blank, probe) == 1 && probe + 4196 < v.length / 2 &&
               !contains(v.window(probe + 100, 4096), " ");
    }},
    // An array of quoted percent escapes, unescaped by the last lines.
    {20453, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 16384, 32768)) return false;
        const Pos array = v.first(w::new_array);
        return v.digits > 10 * v.letters && has_content_share(v, v.digits, 41, 49) &&
               has_content_share(v, v.letters, 0, 9) && v.first(w::var_blank) < 10 && array < 100 &&
               v.count(w::this_, 0, array) == 1 && v.has(w::false_, 0, array) &&
               v.seq(20, {w::unescape, w::this_}) > v.length - 200 &&
               has_content_share(v, v.bytes('%'), 21, 29) && has_content_share(v, v.bytes('\''), 16, 24);
    }},
    // One long escaped string, and a single eval in the last line.
    {20531, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.content.len, 2048, 20480)) return false;
        const Pos run = v.first(w::eval);
        const Pos data = v.first(w::unset_1809);
        const Pos code = v.first(w::var_blank, data);
        return v.digits > v.letters && has_content_share(v, v.length, 41, 59) &&
               v.count(w::unset_1809) == 1 && v.count(w::eval) == 1 && v.length - run < 50 && data < 1024 &&
               run > code && share_of_length(v, *(code - data)) > 80 &&
               has_content_share(v, v.bytes('%'), 11, 29) && has_content_share(v, v.digits, 36, 54) &&
               (v.count(w::replace) == 1 || v.count(w::dot_split) == 1);
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PDF_LAUNCHER_RULES = RULES;

}  // namespace zq
