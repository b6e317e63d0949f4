// Scripts out of PDF documents: decoders, heap sprays and calls of vulnerable methods.
#include "rules_page/tables.h"

namespace zq {
namespace {

// clang-format off
constexpr Rule RULES[] = {
    // A short loader that takes its code out of the plug-in list.
    {40016, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 250, 500)) return false;
        return v.has_seq(270,
                         {w::var_blank, w::rawvalue, w::unset_489, w::unset_1051, w::plugins, w::unset_332});
    }},
    // A hundred unescaped pieces, cleaned up and run from the last line.
    {40025, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 13000, 15000)) return false;
        return v.has_seq(40, {w::function, w::var_blank}) && v.count(w::unescape) > 100 &&
               v.count(w::dot_replace) > 4 && v.has(w::eval, v.length - 20);
    }},
    // A heap spray with no-op sleds at both ends of the script.
    {40050, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 5000, 7000)) return false;
        return v.has_seq(220, {w::function, w::unescape, w::percent_u9090, w::percent_u9090, w::substr,
                               w::substr, w::unescape, w::unescape}) &&
               v.has_seq(550,
                         {w::percent_u9090, w::percent_u9090, w::percent_u9090, w::percent_u9090,
                          w::percent_u9090, w::percent_u9090, w::percent_u9090, w::percent_u9090, w::unescape,
                          w::dot_substring, w::dot_substring, w::dot_substring},
                         v.length - 550);
    }},
    // An unescaped payload, and the loops of a heap spray at the end.
    {40078, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 2990, 6000)) return false;
        return v.has_seq(100, {w::var_blank, w::unescape, w::var_blank}) &&
               v.has_seq(2000,
                         {w::var_blank, w::while_, w::dot_length, w::dot_substring, w::dot_substring,
                          w::while_, w::dot_length, w::dot_substring, w::var_blank, w::new_array, w::for_},
                         v.length - 2000);
    }},
    // A kit of several exploits, each with a spray of its own.
    {40079, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 3000, 10000)) return false;
        const Pos opening =
            v.seq(1350, {w::function, w::unset_377, w::this_, w::object, w::this_, w::this_, w::app});
        const Pos middle =
            v.seq(800,
                  {w::var_blank, w::dot_replace, w::for_, w::new_array, w::substring, w::while_,
                   w::dot_length, w::substring, w::substring, w::while_, w::dot_length},
                  opening + 1);
        return v.has_seq(800,
                         {w::spray, w::spray, w::function, w::dot_substring, w::function, w::dot_substring,
                          w::function, w::new_array},
                         middle + 1);
    }},
    // Numeric data behind a decoder that parses it piece by piece.
    {40087, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 10000, 20000)) return false;
        const Pos opening = v.seq(150, {w::function, w::var_blank, w::app});
        return v.digits > 5000 &&
               v.has_seq(520,
                         {w::function, w::var_blank, w::for_, w::dot_length, w::dot_length, w::parseint,
                          w::dot_substring, w::for_, w::parseint, w::dot_substring, w::dot_substring,
                          w::parseint, w::dot_substring, w::dot_substring, w::dot_length, w::app},
                         opening + 1);
    }},
    // String-building helpers, and a loop that feeds eval.
    {40139, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 7000, 10000)) return false;
        return v.has_seq(800, {w::function, w::var_blank, w::substr, w::return_, w::function, w::var_blank,
                               w::string, w::string, w::for_, w::dot_length, w::return_, w::return_,
                               w::var_blank, w::string}) &&
               v.has_seq(200, {w::for_, w::dot_length, w::eval});
    }},
    // A decoder at the top, and names spelled letter by letter at the end.
    {40152, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 6000, 10000)) return false;
        return v.has_seq(400, {w::function, w::function, w::unescape, w::var_blank, w::dot_length, w::string,
                               w::for_, w::dot_charcodeat, w::string, w::dot_fromcharcode, w::return_,
                               w::var_blank}) &&
               v.has_seq(500,
                         {w::var_blank, w::app, w::dot_tostring, w::dot_replace, w::new_array, w::dot_charat,
                          w::dot_charat, w::dot_charat, w::var_blank, w::string_fromcharcode,
                          w::string_fromcharcode, w::string_fromcharcode, w::string_fromcharcode, w::this_},
                         v.length - 500);
    }},
    // A tail that tries eval again and again around a character loop.
    {40154, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 5000, 10000)) return false;
        return v.has_seq(320,
                         {w::eval, w::eval, w::eval, w::for_, w::var_blank, w::dot_length, w::charcodeat,
                          w::eval, w::string, w::fromcharcode, w::eval, w::try_, w::eval, w::catch_},
                         v.length - 320);
    }},
    // Numeric data with dozens of decoding loops.
    {40216, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 25000, 30000)) return false;
        return v.digits >= 15001 &&
               v.has_seq(350, {w::function, w::for_, w::dot_length, w::string, w::return_}) &&
               v.count(w::concat) > 20 && v.count(w::for_) > 20 && v.count(w::dot_length) > 20;
    }},
    // Numeric data, unescaped between two evals and cleaned up.
    {40220, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 3000, 5000)) return false;
        const Pos opening = v.seq(120, {w::eval, w::var_blank, w::eval, w::var_blank, w::unescape,
                                        w::var_blank, w::string, w::var_blank, w::new_array});
        return v.digits >= 801 && v.has_seq(255, {w::var_blank, w::dot_replace, w::var_blank}, opening + 1);
    }},
    // Almost nothing but digits, turned into characters by the last lines.
    {40221, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 50000, 70000)) return false;
        return v.digits >= 50001 && v.has_seq(260,
                                              {w::var_blank, w::new_string, w::this_, w::var_blank,
                                               w::unescape, w::string, w::fromcharcode},
                                              v.length - 260);
    }},
    // A character-code decoder whose result is run from the last line.
    {40226, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 48000, 55000)) return false;
        return v.digits >= 5001 && v.has_seq(120, {w::var_blank, w::function, w::string_fromcharcode}) &&
               v.has(w::eval, v.length - 20);
    }},
    // An array of numbers from the first byte on, decoded and run at the end.
    {40254, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 25000, 35000)) return false;
        return v.digits >= 20001 && v.has_seq(18, {w::new_array}) &&
               v.has_seq(285,
                         {w::var_blank, w::new_string, w::math, w::for_, w::length, w::string_fromcharcode,
                          w::eval},
                         v.length - 285);
    }},
    // A short function that parses numeric data and runs it.
    {40293, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 7000, 10000)) return false;
        return v.digits >= 5001 && v.has_seq(160, {w::function, w::var_blank, w::for_, w::length,
                                                   w::string_fromcharcode, w::parseint, w::substr, w::eval});
    }},
    // An array of 60,000 digits or more that the last lines turn into characters and run.
    {40307, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 70000, 85000)) return false;
        return v.digits >= 60001 && v.has_seq(20, {w::new_array}) &&
               v.has_seq(280, {w::new_string, w::math, w::for_, w::string_fromcharcode, w::eval},
                         v.length - 280);
    }},
    // Several functions, with nested character loops and an alphabet decoder.
    {10044, kind::suspicious_script, [](const RuleView& v) {
        return v.in_order({w::function, w::function, w::function, w::function, w::function}) &&
               v.has_seq(799, {w::function, w::var_blank, w::for_, w::for_, w::for_, w::dot_charcodeat}) &&
               v.has_seq(799, {w::function, w::var_blank, w::dot_indexof, w::dot_charat, w::dot_indexof,
                            w::dot_charat, w::dot_indexof, w::dot_charat, w::dot_indexof, w::dot_charat,
                            w::dot_join});
    }},
    // Arrays joined into code for eval, with URI decoding.
    {10046, kind::pdf_exploit, [](const RuleView& v) {
        return v.has_seq(349, {w::function, w::eval, w::function, w::unset_613, w::array, w::dot_join,
                            w::var_blank, w::new_array}) &&
               v.has_seq(99, {w::var_blank, w::var_blank, w::eval}) && v.has(w::decodeuricomponent);
    }},
    // An array, run through replace and eval twice.
    {10048, kind::pdf_exploit, [](const RuleView& v) {
        const Pos opening =
            v.seq(200, {w::new_array, w::eval, w::function, w::replace, w::return_, w::replace, w::eval});
        return v.has(w::unset_855, opening + 1);
    }},
    // Six variables, small helpers, and loops that end in eval.
    {10066, kind::pdf_exploit, [](const RuleView& v) {
        Pos sixth_variable = v.first(w::var_blank);
        for (i32 found = 1; found < 6; ++found) sixth_variable = v.first(w::var_blank, sixth_variable + 1);
        const Pos helper = v.seq(100, {w::function, w::return_}, sixth_variable + 1);
        const Pos decoder = v.seq(1000, {w::function, w::dot_length, w::array, w::math_ceil}, helper + 1);
        return v.has_seq(50, {w::for_, w::eval}, v.first(w::for_, decoder + 1) + 1);
    }},
    // Dozens of variables, each unescaped, before an eval.
    {10070, kind::suspicious_script, [](const RuleView& v) {
        if (v.length <= 10000) return false;
        const Pos opening = v.seq(100, {w::function, w::var_blank, w::unescape});
        return v.has(w::eval, opening + 1) && v.count(w::unescape) > 50 && v.count(w::var_blank) > 50;
    }},
    // Five character loops in a row, then a replacing and a decoding function.
    {10071, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 20001, 34999)) return false;
        const Pos loops = v.seq_repeated(5, 200, {w::for_, w::dot_length, w::harcode}, 0, 1);
        const Pos replacer = v.seq(100, {w::function, w::replace, w::this_}, loops + 1);
        return v.has_seq(400, {w::function, w::for_, w::dot_length, w::this_, w::return_}, replacer + 1);
    }},
    // A heap spray and the overflow in the number formatter, whose "%45000f" reads "e000f" once unescaped.
    {10073, kind::pdf_exploit, [](const RuleView& v) {
        if (v.length <= 800) return false;
        return v.count(w::unescape) > 1 && v.count(w::dot_length) > 1 && v.count(w::dot_substring) > 1 &&
               v.has(w::util_printf) && v.has_any({w::e000f, w::delete_});
    }},
    // Many arrays and functions, with one fragment repeated over fifty times.
    {10074, kind::suspicious_script, [](const RuleView& v) {
        if (v.length <= 1000) return false;
        return v.count(w::new_array) > 5 && v.count(w::function) > 5 &&
               v.has_all({w::eval, w::decodeuricomponent, w::unset_613}) &&
               v.count(w::apostrophe_comma_apostrophe, 1) >= 52;
    }},
    // A stream cipher over character codes.
    {10172, kind::pdf_exploit, [](const RuleView& v) {
        return v.has_seq(200, {w::while_, w::percent_blank_256, w::dot_charcodeat, w::dot_charcodeat,
                               w::slice, w::dot_length}) &&
               v.has_seq(120, {w::function, w::dot_charcodeat, w::return_});
    }},
    // One loop that turns substrings into characters for eval.
    {10176, kind::pdf_exploit, [](const RuleView& v) {
        return v.has_seq(220, {w::for_, w::string_fromcharcode, w::dot_substring, w::dot_length,
                               w::dot_length, w::dot_charcodeat, w::eval});
    }},
    // A short loader that strips a filler out of a property of the document.
    {10177, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 601, 799)) return false;
        return v.has_seq(220, {w::replace, w::slash_g_comma, w::this_dot});
    }},
    // A loader that takes its code out of an annotation's subject.
    {10181, kind::pdf_exploit, [](const RuleView& v) {
        return v.has_seq(400, {w::syncannotscan, w::getannots, w::npage, w::dot_subject, w::plugins,
                               w::dot_split, w::string_fromcharcode, w::app_bracket});
    }},
    // Half the text is one filler byte; a decoder and three evals follow.
    {10185, kind::pdf_exploit, [](const RuleView& v) {
        const Pos opening =
            v.seq(850, {w::function, w::for_, w::dot_length, w::dot_charat, w::else_, w::return_});
        return stats_get_top_count(v.histogram) > v.length / 2 &&
               v.has_seq(700, {w::eval_paren, w::eval_paren, w::eval_paren}, opening + 1);
    }},
    // One line that unescapes, cleans and runs a property of the document.
    {10209, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 100, 160)) return false;
        return v.has_seq(130, {w::app, w::this_, w::unescape, w::info_dot, w::dot_replace, w::eval});
    }},
    // An eval wrapper, radix conversion, and a split in the last line.
    {10263, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 5000, 12000)) return false;
        const Pos opening = v.seq(50, {w::function, w::eval});
        const Pos middle = v.seq(
            160, {w::function, w::function, w::return_, w::parseint, w::dot_fromcharcode, w::dot_tostring},
            opening + 1);
        return v.has_seq(120,
                         {w::function, w::return_, w::function, w::return_, w::while_, w::replace, w::regexp},
                         middle + 1) &&
               v.has(w::dot_split, v.length - 50);
    }},
    // A packed script: no honest PDF needs one.
    {212, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_any({w::function_p_a_c_k_e_comma, w::function_p_r_o_x_y_s_close});
    }},
    // An array of character codes, decoded and run near the start.
    // Its exclusion list names only words without a text, so that check is empty today.
    {214, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::eval, w::dot_fromcharcode, w::charat, w::replace, w::dot_length, w::new_array},
                         0, 2000) &&
               v.has_none({w::unset_1516, w::unset_642, w::unset_201, w::unset_620, w::unset_1604});
    }},
    // Eval beside a known marker, in none of the known honest scripts.
    // Its exclusion list names only words without a text, so that check is empty today.
    {215, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::math_min, w::eval}) &&
               v.has_none({w::unset_642, w::unset_514, w::unset_1102, w::unset_352, w::unset_306,
                           w::unset_841, w::unset_1775, w::unset_1522, w::unset_1100});
    }},
    // A base64 decoder of a known size.
    // The word that it rules out has no text yet, so that check is empty today.
    {218, kind::pdf_encoded_script, [](const RuleView& v) {
        if (!between(v.length, 5001, 6499)) return false;
        return v.has_all({w::base64, w::dot_charat, w::dot_fromcharcode, w::dot_indexof}) &&
               !v.has(w::unset_1555);
    }},
    // A base64 alphabet at the very start, decoded into eval.
    // The word that it rules out has no text yet, so that check is empty today.
    {219, kind::pdf_encoded_script, [](const RuleView& v) {
        if (v.length >= 8000) return false;
        return v.has(w::n0123456789_plus_slash_eq, 0, 100) &&
               v.has_seq(9500, {w::function, w::dot_fromcharcode, w::eval}) &&
               v.count(w::n0123456789_plus_slash_eq) == 1 && !v.has(w::unset_620);
    }},
    // Split, replaced and recoded text for eval.
    {220, kind::pdf_encoded_script, [](const RuleView& v) {
        if (v.length >= 8000) return false;
        return v.has_all({w::replace, w::prototype, w::dot_fromcharcode, w::dot_charcodeat, w::dot_split,
                          w::dot_length, w::eval});
    }},
    // Calls of two methods that are known for their exploits only.
    {222, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_any({w::collab_collectemailinfo, w::media_newplayer});
    }},
    // Two loops over character codes, and eval twice.
    {223, kind::pdf_encoded_script, [](const RuleView& v) {
        if (!between(v.length, 3501, 4499)) return false;
        return v.has_seq(
            350, {w::for_, w::for_, w::unset_1821, w::dot_charcodeat, w::eval, w::dot_fromcharcode, w::eval});
    }},
    // Eval beside the marker of one packer.
    {224, kind::pdf_encoded_script, [](const RuleView& v) { return v.has_all({w::unset_681, w::eval}); }},
    // A heap spray built with substr, and shellcode that holds a short jump.
    {26, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::dot_length, w::dot_substr, w::unescape, w::percent_ueb});
    }},
    // A small heap spray that names its purpose or its target address.
    {28, kind::pdf_encoded_script, [](const RuleView& v) {
        if (v.length >= 8000) return false;
        return v.has_all({w::dot_length, w::unescape}) && v.has_any({w::overflow, w::n0x0c0c0c0c});
    }},
    // A character-code decoder in which every digit far outnumbers the letter e.
    {37, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::dot_length, w::replace, w::eval, w::dot_fromcharcode, w::dot_charcodeat,
                          w::dot_split}) &&
               std::ranges::all_of(TextSpan("0123456789"),
                                   [&](u8 digit) { return v.bytes(digit) > 20 * v.bytes('e'); });
    }},
    // Any other unescaped shellcode that holds a short jump.
    {38, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::dot_length, w::unescape, w::percent_ueb});
    }},
    // A base64 decoder that joins its output.
    {39, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::dot_length, w::dot_charat, w::dot_charcodeat, w::dot_join,
                          w::n0123456789_plus_slash_eq}) &&
               between(v.count(w::dot_indexof), 4, 6) && v.count(w::dot_fromcharcode) >= 4;
    }},
    // Two evals in a text that is mostly punctuation.
    {41, kind::pdf_encoded_script, [](const RuleView& v) {
        if (v.length <= 3000) return false;
        return v.count(w::eval) == 2 && stats_has_code_punct_over_e(v.histogram);
    }},
    // An alphabet decoder for eval, with hardly a space.
    {43, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_all({w::dot_indexof, w::dot_length, w::dot_charat, w::dot_fromcharcode, w::eval}) &&
               stats_has_e_over_space(v.histogram);
    }},
    // Digits and spaces, decoded and run.
    {49, kind::pdf_encoded_script, [](const RuleView& v) {
        return 4 * v.bytes(' ') > v.size && stats_has_digits_over_e(v.histogram) &&
               v.has_all({w::replace, w::dot_charcodeat, w::unescape, w::eval, w::dot_length}) &&
               v.has_none({w::unset_201, w::encodeuricomponent});
    }},
    // A check of the viewer's version and an unescaped payload, with hardly a space.
    {50, kind::pdf_encoded_script, [](const RuleView& v) {
        return stats_has_e_over_space(v.histogram) &&
               v.has_all({w::app_viewerversion, w::string_dot, w::unescape}) && v.count(w::string_dot) < 5;
    }},
    // A text of digits that takes an alias of eval or reads the page's words.
    {74, kind::pdf_encoded_script, [](const RuleView& v) {
        return v.has_any({w::getpagenthword, w::eq_eval}) && stats_has_digits_over_e(v.histogram) &&
               stats_has_digit_over_e(v.histogram) && v.length > 500;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PDF_DECODER_RULES = RULES;

}  // namespace zq
