// Forms out of PDF documents: their elements, and the decoders in their scripts.
#include "rules_page/tables.h"

namespace zq {
namespace {

// clang-format off
constexpr DocumentRule DOCUMENT_RULES[] = {
    // Hundreds of captions that spray the heap with the same text.
    {10295, kind::pdf_exploit, [](const DocumentView& v) {
        if (!between(v.size, 260001, 319999) || !between(v.page.element_count(), 951, 1299)) return false;
        const i32 sprayed = v.page.all(TAG_CAPTION).count([&](Node caption) {
            return caption.next().is_start(TAG_TEXT) && v.holds(caption.next().child_text(), w::unset_951);
        });
        return v.page.has(TAG_FONT) && sprayed >= 180;
    }},
};

constexpr Rule RULES[] = {
    // Numeric data behind a check of the date and a deliberate exception.
    {40135, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 40000, 60000)) return false;
        return v.has_seq(200, {w::date, w::date, w::gettime, w::unset_1614, w::number, w::try_, w::catch_,
                               w::eva}) &&
               stats_get_digit_count(v.histogram) > 6000;
    }},
    // Numeric data behind a decoder that parses it piece by piece.
    {40251, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 10000, 20000)) return false;
        const Pos opening = v.seq(
            500, {w::function, w::var_blank, w::for_, w::var_blank, w::dot_length, w::dot_length, w::parseint,
                  w::dot_substring, w::for_, w::var_blank, w::parseint, w::dot_substring, w::dot_substring,
                  w::parseint, w::dot_substring, w::dot_substring, w::dot_length, w::app});
        return v.has_seq(185, {w::var_blank, w::for_, w::var_blank, w::this_, w::this_, w::dot_replace},
                         opening + 1) &&
               stats_get_digit_count(v.histogram) > 7000;
    }},
    // Numeric data, a radix decoder at the top, and names spelled out at the end.
    {40261, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 17000, 20000)) return false;
        const Pos opening = v.seq(10, {w::var_blank});
        return stats_get_digit_count(v.histogram) >= 10001 &&
               v.has_seq(160,
                         {w::dot_split, w::this_, w::dot_charat, w::string_fromcharcode, w::math,
                          w::dot_substr, w::dot_charat},
                         v.length - 160) &&
               v.has_seq(400,
                         {w::for_, w::var_blank, w::dot_length, w::dot_charat, w::dot_split, w::for_,
                          w::dot_length, w::parseint, w::dot_tostring, w::string_fromcharcode, w::parseint,
                          w::parseint, w::app, w::dot_tostring},
                         opening + 1);
    }},
    // A very long script that looks its characters up in an alphabet.
    {40304, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 140000, 160000)) return false;
        const Pos opening = v.seq(
            170, {w::function, w::var_blank, w::for_, w::var_blank, w::string_fromcharcode, w::return_});
        return v.has_seq(65, {w::function, w::new_array}, opening + 1) &&
               v.has_seq(480,
                         {w::var_blank, w::for_, w::var_blank, w::length, w::charat, w::indexof,
                          w::string_fromcharcode, w::length},
                         v.length - 480) &&
               stats_get_digit_count(v.histogram) > 8000;
    }},
    // A decoder that parses substrings in two loops.
    {40333, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 5000, 10000)) return false;
        const Pos opening =
            v.seq(320, {w::dot_tostring, w::var_blank, w::for_, w::length, w::parseint, w::substring, w::for_,
                        w::parseint, w::substring, w::parseint, w::substring});
        return v.has_seq(100, {w::substring, w::length, w::app}, opening + 1);
    }},
    // Numeric data, and eval hidden behind a deliberate exception.
    {40339, kind::pdf_exploit_kit, [](const RuleView& v) {
        if (!between(v.length, 60000, 75000)) return false;
        return v.has_seq(95, {w::try_, w::catch_, w::unset_1614, w::eva}) &&
               stats_get_digit_count(v.histogram) > 5000;
    }},
    // A tiny form whose script parses its code out of the event's target.
    {10284, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.size, 1500, 1900) || !between(v.length, 200, 600)) return false;
        return v.has_seq(400, {w::unset_1066, w::target, w::app, w::unset_1308, w::substr, w::unset_423,
                               w::split, w::substr, w::parseint, w::app});
    }},
    // A tiny form whose script parses its code out of another property of the event's target.
    {10286, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.size, 1500, 1900) || !between(v.length, 200, 600)) return false;
        return v.has_seq(400, {w::unset_1066, w::target, w::app, w::unset_120, w::substr, w::split, w::substr,
                               w::parseint, w::app});
    }},
    // A number parser, and a field's value cleaned by replacements.
    {10292, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 6000, 10000)) return false;
        return v.has_seq(50, {w::function, w::parseint}) &&
               v.has_seq(400, {w::rawvalue, w::dot_replace, w::dot_replace, w::length, w::harcode});
    }},
    // A field's value, replaced, parsed and turned into characters.
    {10294, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.length, 18000, 25000)) return false;
        return v.has(w::parseint) &&
               v.has_seq(150, {w::replace, w::length, w::push, w::substr, w::fromcharcode}) &&
               v.has(w::target);
    }},
    // A tiny form that spells eval and looks its characters up.
    {10271, kind::pdf_exploit, [](const RuleView& v) {
        if (!between(v.size, 1500, 1999) || !between(v.length, 200, 700)) return false;
        return v.has_seq(450, {w::unset_1066, w::eva, w::unset_142, w::app, w::unset_69, w::dot_indexof,
                               w::unset_1770, w::parseint, w::length, w::string, w::charcode});
    }},
    // Replacing, padding and parsing helpers, with hundreds of assignments.
    {30030, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 7000, 14000)) return false;
        return v.has_seq(400, {w::function, w::dot_replace, w::return_}) &&
               v.has_seq(800, {w::function, w::while_, w::return_}) &&
               v.has_seq(2800, {w::function, w::parseint, w::string, w::return_}) && v.bytes('=') > 300;
    }},
    // Parsing, padding and unescaping helpers.
    {30031, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 7000, 14000)) return false;
        return v.has_seq(850, {w::function, w::parseint, w::string, w::return_}) &&
               v.has_seq(800, {w::function, w::while_, w::return_}) &&
               v.has_seq(200, {w::function, w::unescape, w::return_});
    }},
    // A check of the date, a deliberate exception, and eval.
    {30243, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 50000, 61000)) return false;
        return v.has_seq(300, {w::date, w::date, w::gettime, w::unset_1614, w::try_, w::comma_16_close,
                               w::math, w::math, w::eval});
    }},
    // One fragment, repeated for the rest of the script.
    {30288, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 45056, 49152)) return false;
        const Pos opening = v.seq(50, {w::unset_1181, w::unset_662, w::this_});
        return v.count(w::unset_662) >= 2 && v.count(w::unset_1291, opening) >= v.length / 16;
    }},
    // One fragment, repeated thousands of times.
    {30397, kind::pdf_obfuscated_exploit, [](const RuleView& v) {
        if (!between(v.length, 80000, 100000)) return false;
        return v.has_seq(100, {w::unset_1181, w::asd, w::unset_1181, w::false_}) &&
               v.count(w::unset_44) > 4000;
    }},
};
// clang-format on

}  // namespace

constinit const DocumentRuleTable PDF_FORM_DOCUMENT_RULES = DOCUMENT_RULES;
constinit const RuleTable PDF_FORM_RULES = RULES;

}  // namespace zq
