// Landing pages of exploit kits: a few elements, a mass of encoded data and one decoder.
#include "rules_page/script_shapes.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

// The object and its scripts both have min..max bytes.
bool is_all_script(const RuleView& v, i32 min, i32 max) {
    return between(v.size, min, max) && between(v.length, min, max);
}

// A window of more than `content` bytes with few elements and thousands of digits in its scripts.
bool is_number_page(const RuleView& v, i32 content, i32 min_length, i32 max_length) {
    return v.content.len > content && between(v.length, min_length, max_length) &&
           has_element_count(v, 3, 17) && v.digits > 2500;
}

bool body_tags_enclose_script(const RuleView& v) {
    const Node script = v.page.first(TAG_SCRIPT);
    return script.prev().is_start(TAG_BODY) && script.next(2).is_end(TAG_BODY);
}

bool closed_script_ends_body(const RuleView& v) {
    return second_of_tag(v, TAG_BODY).prev().is_end(TAG_SCRIPT);
}

bool is_applet_page_ending_in_script(const RuleView& v) {
    return v.page.has(TAG_APPLET) && closed_script_ends_body(v);
}

// Nearly all the page's elements are divs that hold numbers.
bool is_made_of_number_divs(const RuleView& v) {
    i32 digits = 0;
    i32 divs = 0;
    for (const Node div : v.page.all(TAG_DIV)) {
        const TextSpan text = div.child_text();
        if (text.len <= 20) continue;
        digits += stats_count_digits(text);
        ++divs;
    }
    return digits > 30000 && divs > 100 && has_element_count(v, 2 * divs, 2 * divs + 14);
}

// A decoder in a script of min_script..1500 bytes gathers its data from dozens of divs.
bool decodes_many_divs(const RuleView& v, i32 min_script) {
    return v.content.len < 22000 && between(v.length, 801, 1499) && v.page.count(TAG_DIV) > 55 &&
           v.has_seq(1000, {w::function, w::try_, w::regexp, w::fromcharcode, w::while_}) &&
           v.script_holds(min_script, 1500, {w::function, w::try_, w::regexp, w::while_});
}

// clang-format off
constexpr Rule RULES[] = {
    // Decodes the hexadecimal value of an input when the body has loaded.
    {10169, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1001, 2999) || v.page.element_count() > 20) return false;
        return v.page.script_count() == 2 && v.page.first(TAG_BODY).has(ATTR_ONLOAD) &&
               v.page.first(TAG_INPUT).has(ATTR_ID) &&
               v.has_all({w::string_fromcharcode, w::math, w::document_bracket, w::dot_length, w::function,
                          w::substr, w::parseint}) &&
               v.has_seq(150, {w::while_, w::dot_length, w::dot_substr, w::parseint});
    }},
    // A bare body whose decoder reads its keys from two elements.
    {10166, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 10001, 29999) || v.page.element_count() > 15) return false;
        return v.page.script_count() <= 3 && !v.page.has(TAG_HTML) && v.page.has(TAG_BODY) &&
               v.has_all({w::new_array, w::dot_appendchild, w::dot_charcodeat}) &&
               v.seq_repeated(2, 70, {w::parseint, w::dot_getelementbyid, w::dot_innerhtml}, 0, 1) &&
               v.has_seq(100, {w::percent_blank_256, w::dot_charcodeat, w::dot_charcodeat});
    }},
    // An applet, and a script that runs the value of a text area.
    {10205, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 2001, 3999) || !between(v.length, 201, 399)) return false;
        return v.page.has_all({TAG_BODY, TAG_APPLET, TAG_TEXTAREA}) && v.page.element_count() < 25 &&
               v.has_seq(200, {w::document_write, w::dot_getelementbyid, w::dot_innerhtml, w::dot_value,
                               w::eval, w::dot_value, w::dot_getelementbyid});
    }},
    // A short script that cuts up the text of a huge div.
    {10223, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 80001, 109999) || !between(v.length, 301, 499)) return false;
        return is_one_script_page(v, 6, 15) && v.page.has(TAG_DIV) &&
               v.has_seq(500, {w::try_, w::unset_1710, w::dot_tostring, w::replace, w::function,
                               w::dot_getelementbyid, w::dot_innerhtml, w::for_, w::dot_length, w::substr,
                               w::function});
    }},
    // A short script beside one div of digits.
    {10239, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 30001, 49999) || !between(v.length, 501, 819)) return false;
        return has_element_count(v, 6, 15) &&
               v.page.all(TAG_DIV).any([](Node div) { return stats_count_digits(div.child_text()) > 30000; });
    }},
    // A short script beside digits spread over more than a hundred divs.
    {10241, kind::script_downloader, [](const RuleView& v) {
        return between(v.size, 30001, 49999) && between(v.length, 501, 799) && is_made_of_number_divs(v);
    }},
    // One huge script that runs character codes and is no ordinary packed library.
    {10245, kind::script_downloader, [](const RuleView& v) {
        return is_all_script(v, 100001, 149999) && is_one_script_page(v, 4, 10) &&
               v.has_seq(100, {w::eval, w::string, w::fromcharcode}) && !v.has(w::function_p_a_c_k_e_comma);
    }},
    // An applet, and a script of numbers that takes an alias of eval.
    {10250, kind::script_downloader, [](const RuleView& v) {
        return is_all_script(v, 80001, 119999) && is_one_script_page(v, 6, 18) &&
               v.page.has_all({TAG_APPLET, TAG_PARAM}) && between(v.digits, 50001, 79999) &&
               v.has_seq(350, {w::new_string, w::unset_1322, w::eq_eval});
    }},
    // A script of numbers with a function that returns one character.
    {10256, kind::script_downloader, [](const RuleView& v) {
        return is_all_script(v, 80001, 119999) && is_one_script_page(v, 4, 12) &&
               between(v.digits, 50001, 79999) &&
               v.has_seq(120, {w::unset_867, w::replace, w::eval},
                         v.seq(80, {w::function, w::return_, w::string_fromcharcode}) + 1);
    }},
    // One separator repeated tens of thousands of times.
    {10257, kind::script_downloader, [](const RuleView& v) {
        return is_all_script(v, 130001, 159999) && is_one_script_page(v, 4, 12) &&
               v.has_seq(120, {w::for_, w::dot_createelement, w::unset_169, w::eval}) &&
               v.counts(w::unset_792, 25001, 49999);
    }},
    // Nine tenths of the page are a script of numbers that reaches eval through the window.
    {10261, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 80001, 129999) || v.length <= 9 * v.size / 10) return false;
        const Pos head =
            v.seq(150, {w::function_paren_close, w::window_bracket, w::document, w::substr, w::new_array});
        return is_one_script_page(v, 4, 12) && between(v.digits, 50001, 79999) &&
               v.has_seq(150, {w::while_, w::dot_length, w::window_bracket, w::eval}, head + 1);
    }},
    // A plug-in with parameters among a dozen or more scripts that match version strings.
    {10268, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 10001, 29999) || !between(v.page.script_count(), 11, 49)) return false;
        const Pos decoder = v.seq(150, {w::for_, w::dot_substr, w::dot_substr, w::dot_length});
        const Pos matches = v.seq(150, {w::dot_match, w::dot_match, w::dot_match}, decoder + 1);
        return has_element_count(v, 23, 199) && v.length > 1000 && v.page.has_any({TAG_APPLET, TAG_OBJECT}) &&
               v.page.first(TAG_PARAM).has(ATTR_VALUE) &&
               v.has_seq(50, {w::try_, w::throw_, w::catch_}, matches + 1);
    }},
    // An escaped decoder is written first and then writes the page.
    {10262, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 10001, 19999) || !between(v.length, 9001, 13999)) return false;
        if (!is_one_script_page(v, 2, 6)) return false;
        const Pos write = v.seq(40, {w::document_write, w::unescape});
        const Pos decoder = v.seq(150,
                                  {w::function, w::unescape, w::substr, w::for_, w::length, w::fromcharcode,
                                   w::dot_charcodeat, w::dot_substr},
                                  write + 1);
        return v.has_seq(40, {w::document_write, w::unescape}, decoder + 1);
    }},
    // Thousands of elements, decoded by small functions that pass their arguments on.
    {10224, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 100001, 149999) || !between(v.length, 2001, 2999)) return false;
        const Pos helper = v.seq(200, {w::function, w::return_, w::arguments, w::arguments});
        const Pos gather = v.seq(
            500,
            {w::function, w::document, w::new_array, w::while_, w::dot_length, w::dot_charat, w::return_},
            helper + 1);
        const Pos cut = v.seq(100, {w::function, w::return_, w::substr}, gather + 1);
        const Pos run = v.seq(100, {w::eval, w::window}, cut + 1);
        return is_one_script_page(v, 2000, 4000) &&
               v.seq_repeated(2, 100, {w::function, w::return_, w::arguments}, run + 1, 1);
    }},
    // The data is the id of an element.
    {10243, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 300001, 499999) || !between(v.length, 301, 499)) return false;
        const Pos run = v.seq(15, {w::window_bracket, w::eval});
        const Pos unescape = v.seq(15, {w::window_bracket, w::unescape}, run + 1);
        return is_one_script_page(v, 4, 20) &&
               v.has_seq(15, {w::document_bracket, w::getelementby}, unescape + 1) &&
               v.page.elements().any(
                   [](Node element) { return element.is_start() && element.attr(ATTR_ID).len > 2000; });
    }},
    // An applet, a probe of the document's body, and an inlined plug-in detector.
    {10282, kind::script_downloader, [](const RuleView& v) {
        return between(v.size, 30000, 40000) && v.page.has(TAG_APPLET) &&
               v.has_seq(250, {w::try_, w::window_document, w::dot_body, w::window_document, w::catch_,
                               w::version_0_7}) &&
               v.has_all({w::regexp, w::msxml2_xmlhttp, w::tdcctl_tdcctl, w::plugin, w::shell_uihelper});
    }},
    // An applet, and a decoder that hides the italic element it reads.
    {10283, kind::script_downloader, [](const RuleView& v) {
        return between(v.size, 60000, 100000) && v.page.has_all({TAG_APPLET, TAG_I}) &&
               v.has_seq(500,
                         {w::dot_getelementbyid, w::style, w::display, w::unset_454, w::parseint, w::concat,
                          w::substr},
                         v.seq(100, {w::fromcharcode, w::unset_67}));
    }},
    // Character codes kept in the value of an input.
    {30147, kind::script_redirector, [](const RuleView& v) {
        if (v.content.len <= 5000 || !between(v.length, 101, 599) || !has_element_count(v, 6, 27)) return false;
        return (v.seq_of(400, {{w::try_, w::dot_getelementsbytagname, w::split, w::dot_length,
                                w::fromcharcode, w::eval},
                               {w::string, w::dot_value, w::dot_length, w::string, w::fromcharcode, w::eval},
                               {w::string, w::dot_length, w::unset_865, w::dot_value, w::eval}}) ||
                v.has_seq(300, {w::document, w::dot_split, w::string, w::fromcharcode, w::eval}) ||
                v.has_seq(450, {w::function, w::unset_865, w::fromcharcode, w::dot_value, w::split,
                                w::document_write})) &&
               stats_count_digits(v.page.first(TAG_INPUT).attr(ATTR_VALUE)) > 3000;
    }},
    // The first script holds both the digits and their decoder.
    {30148, kind::script_redirector, [](const RuleView& v) {
        if (v.content.len <= 50000 || !between(v.length, 3001, 69999)) return false;
        const Node start = v.page.first(TAG_SCRIPT);
        const Node end = start.next();
        const Script script = v.page.first_script();
        return end.is_end(TAG_SCRIPT) && (start.length() > 3000 || end.offset() - start.end() > 3000) &&
               script.element == start &&
               v.has_seq(300, {w::string, w::function, w::eval, w::document, w::parseint}) &&
               stats_count_digits(script.text) > 10000;
    }},
    // A page of numbers that probes innerHTML and appends an element.
    {30149, kind::script_redirector, [](const RuleView& v) {
        return is_number_page(v, 4000, 3001, 69999) &&
               v.has_seq(100, {w::document, w::dot_getelementsbytagname, w::dot_appendchild},
                         v.seq(300, {w::try_, w::document, w::dot_innerhtml, w::string}) + 1);
    }},
    // The body is one script that ends by running character codes.
    {30153, kind::script_redirector, [](const RuleView& v) {
        return is_number_page(v, 70000, 7001, 99999) && body_tags_enclose_script(v) &&
               v.has_seq(200, {w::string, w::fromcharcode, w::eval}, v.length - 200);
    }},
    // The body is one script that ends by running character codes through a disguised method name.
    {30154, kind::script_redirector, [](const RuleView& v) {
        return is_number_page(v, 70000, 7001, 149999) && body_tags_enclose_script(v) &&
               v.has_seq(350, {w::string, w::unbrace_catch_paren, w::eval}, v.length - 350);
    }},
    // An applet, then a script of numbers with which the page ends.
    {30156, kind::script_redirector, [](const RuleView& v) {
        if (!is_number_page(v, 70000, 7001, 165999)) return false;
        const Node script = v.page.first(TAG_SCRIPT);
        return script.prev().is_end(TAG_APPLET) && script.next() && !script.next(2) &&
               v.has_seq(350, {w::string, w::try_, w::window, w::eval, w::while_}, v.length - 350);
    }},
    // A body that begins with an applet and ends with a huge script.
    {30189, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 50001, 169999) || !between(v.length, 50001, 169999)) return false;
        const Node body = v.page.first(TAG_BODY);
        const Node end = body.next_same();
        return v.page.element_count() < 30 &&
               v.has_all({w::document, w::fromcharcode, w::string, w::eval, w::dot_length}) &&
               v.has_seq(200, {w::fromcharcode, w::eval}) && body.next().is(TAG_APPLET) && end.is_end() &&
               script_ends_body(v) && end.next().is(TAG_HTML) && end.next().offset() == end.end();
    }},
    // Data in the markup, and a short decoder as the page's last element.
    {30195, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 6001, 99999) || !between(v.length, 201, 499)) return false;
        if (!v.has_any({w::substr, w::dot_length}, 0, 380) ||
            !v.has_all({w::fromchar, w::split, w::document, w::eval}, 0, 380)) {
            return false;
        }
        const Node script = v.page.first(TAG_SCRIPT);
        const Node body = script.next(2);
        return script.next().is(TAG_SCRIPT) && body.is(TAG_BODY) && body.next().is(TAG_HTML) &&
               body.next().offset() == body.end() &&
               percent_of_length(v, *(script.offset() - v.page.first_element().offset())) > 90;
    }},
    // A string of numbers of 60 KB between the two halves of its decoder.
    {30196, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.length, 60001, 99999) || v.digits <= v.length / 4) return false;
        const Pos head =
            v.seq(100, {w::window, w::substr}).or_else(v.seq(50, {w::join, w::substr, w::number}));
        const Pos split = v.first(w::split, head);
        return split - head > 60000 && v.count(w::substr, 0, head + 100) == 2 &&
               v.has_all({w::fromchar, w::function}, split, split + 300) &&
               v.has_seq(15, {w::window, w::eval});
    }},
    // A closing script that concatenates the texts of elements and runs them.
    {30210, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 40001, 49999) || !between(v.length, 501, 999)) return false;
        return v.has_all({w::eval, w::dot_getelementsbytagname, w::function, w::concat, w::document,
                          w::while_, w::object}) &&
               script_ends_body(v) && second_of_tag(v, TAG_BODY).next().is(TAG_HTML);
    }},
    // A closing script that cleans and decodes the texts of elements.
    {30218, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 10001, 19999) || !between(v.length, 501, 999)) return false;
        return v.page.script_count() == 1 &&
               v.has_all({w::window, w::function, w::dot_replace, w::dot_getelementsbytagname, w::dot_length,
                          w::dot_innerhtml, w::fromchar}) &&
               script_ends_body(v);
    }},
    // A closing script of 4 KB that parses numbers and runs them.
    {30221, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 4001, 4999) || !between(v.length, 4001, 4999)) return false;
        return v.page.script_count() == 1 &&
               v.has_all(
                   {w::string, w::function, w::eval, w::document, w::innerhtml, w::parseint, w::object}) &&
               script_ends_body(v) &&
               v.has_seq(355, {w::string, w::function, w::eval, w::document, w::parseint, w::for_});
    }},
    // A decoder right after the span whose attributes it reads.
    {30222, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 40001, 44999) || !between(v.length, 801, 999)) return false;
        return v.page.script_count() == 1 &&
               v.has_all({w::function, w::harcode, w::document, w::innerhtml, w::getattribute, w::object}) &&
               v.page.first(TAG_SCRIPT).prev().is(TAG_SPAN) &&
               v.has_seq(350, {w::innerhtml, w::object, w::harcode, w::function, w::dot_getelementsbytagname,
                               w::function});
    }},
    // A closing decoder that spells fromCharCode in pieces.
    {30223, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 18001, 19999) || !between(v.length, 651, 799)) return false;
        return v.has_all({w::replace, w::document, w::innerhtml, w::dot_substr, w::fromchar}) &&
               v.has_any({w::date, w::harcode}) && v.has_any({w::charcode, w::eval}) && script_ends_body(v) &&
               v.has_seq(330, {w::try_, w::document, w::dot_length, w::innerhtml, w::dot_replace});
    }},
    // A closing decoder in a page of under 4 KB.
    {30224, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 3251, 3999) || !between(v.length, 601, 899)) return false;
        return v.page.script_count() == 1 &&
               v.has_all({w::window, w::function, w::string, w::replace, w::getattribute, w::dot_innerhtml,
                          w::fromchar}) &&
               script_ends_body(v) &&
               v.has_seq(500, {w::window, w::function, w::replace, w::dot_getelementsbytagname, w::dot_length,
                               w::dot_innerhtml, w::dot_replace, w::fromchar});
    }},
    // An applet and a closing decoder, in three arrangements.
    {30225, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 14501, 24999) || !between(v.length, 601, 899)) return false;
        return v.has_any({w::date, w::math}) && v.has_all({w::replace, w::fromchar}) &&
               v.page.has(TAG_APPLET) && script_ends_body(v) &&
               v.seq_of(700, {{w::eval, w::innerhtml, w::fromchar},
                              {w::getattribute, w::length, w::innerhtml},
                              {w::eval, w::length, w::dot_replace}});
    }},
    // An object and a closing decoder that carries its own data.
    {30226, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 14501, 24999) || !between(v.length, 13501, 18999)) return false;
        return v.has_all({w::document, w::replace, w::fromchar}) &&
               v.has_any({w::document_write, w::harcode}) && v.has_any({w::innerhtml, w::getattribute}) &&
               v.page.has(TAG_OBJECT) && script_ends_body(v) &&
               v.has_seq(200, {w::try_, w::fromchar, w::substr});
    }},
    // A tiny closing decoder after 80 KB of data.
    {30227, kind::script_redirector, [](const RuleView& v) {
        if (!between(v.content.len, 81001, 84999) || !between(v.length, 351, 499)) return false;
        return second_of_tag(v, TAG_SCRIPT).next().is_end(TAG_BODY) &&
               v.has_seq(500,
                         {w::regexp, w::dot_substr, w::dot_innerhtml, w::dot_replace, w::dot_fromcharcode});
    }},
    // A closing decoder that shifts the character codes of an element's text.
    {30228, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 85000 && between(v.length, 351, 749) && closed_script_ends_body(v) &&
               v.has_seq(50, {w::function, w::new_array}) &&
               v.has_seq(500, {w::try_, w::eval, w::dot_innerhtml, w::dot_replace, w::dot_charcodeat});
    }},
    // An applet and a closing decoder of two loops.
    {30230, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 25000 && between(v.length, 601, 999) && is_applet_page_ending_in_script(v) &&
               v.has_all({w::replace, w::length, w::innerhtml, w::dot_substr, w::fromchar}) &&
               v.script_holds(
                   500, 1000,
                   {w::function, w::replace, w::dot_substr, w::try_, w::for_, w::while_, w::this_});
    }},
    // An applet and a closing decoder that gathers elements by their tag.
    {30231, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 25000 && between(v.length, 601, 999) && is_applet_page_ending_in_script(v) &&
               v.has_all({w::replace, w::length, w::dot_getelementsbytagname, w::dot_substr, w::harcode}) &&
               v.script_holds(500, 1000,
                              {w::dot_getelementsbytagname, w::replace, w::dot_substr, w::try_, w::for_,
                               w::harcode, w::length});
    }},
    // An applet and a closing decoder that carries its own data.
    {30232, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 15000 && between(v.length, 13001, 14499) &&
               is_applet_page_ending_in_script(v) &&
               v.has_seq(300,
                         {w::try_, w::catch_, w::window, w::eval, w::document, w::fromcharcode, w::while_});
    }},
    // An applet and a decoder that probes a created element.
    {30235, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 22000 && between(v.length, 801, 1499) && v.page.has(TAG_APPLET) &&
               v.has_seq(700, {w::function, w::document_createelement, w::eval, w::this_, w::substr,
                               w::innerhtml, w::string_fromcharcode, w::while_}) &&
               v.script_holds(900, 1200,
                              {w::function, w::document_createelement, w::try_, w::dot_appendchild, w::while_,
                               w::string_fromcharcode});
    }},
    // Data spread over dozens of divs.
    {30236, kind::script_redirector, [](const RuleView& v) { return decodes_many_divs(v, 1000); }},
    // Data spread over dozens of divs and a shorter decoder, in a page with an applet.
    {30237, kind::script_redirector, [](const RuleView& v) {
        return v.page.has(TAG_APPLET) && decodes_many_divs(v, 800);
    }},
    // An applet and percent escapes that four replacements restore.
    {30238, kind::script_redirector, [](const RuleView& v) {
        return v.content.len < 10000 && v.bytes('%') > 800 && v.page.has(TAG_APPLET) &&
               v.has_seq(300, {w::string_fromcharcode, w::string_fromcharcode, w::function, w::return_,
                               w::dot_replace, w::dot_replace, w::dot_replace, w::dot_replace});
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PAGE_LANDING_RULES = RULES;

}  // namespace zq
