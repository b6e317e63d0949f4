// Injected scripts that build an iframe, and exploit pages known by their decoders.
#include "rules_page/script_shapes.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

bool has_styled_button(const RuleView& v) {
    return v.page.first(TAG_BUTTON).has(ATTR_STYLE);
}

// A tiny page whose short script starts when the body has loaded and leaves room for data in the markup.
bool is_onload_decoder_page(const RuleView& v) {
    return between(v.length, 1001, 2999) && v.size - v.length > 1000 && v.page.element_count() <= 20 &&
           v.page.first(TAG_BODY).has(ATTR_ONLOAD);
}

// A short script in a large page of few elements.
bool is_large_data_page(const RuleView& v) {
    return v.length < 800 && v.size > 10000 && is_one_script_page(v, 0, 19);
}

// Only a source with no scheme of its own counts, not a missing one.
bool has_relative_source(Node script) {
    return script.url(ATTR_SRC).scheme() == SCHEME_NONE;
}

i32 count_distinct_tags(const Page& page) {
    i32 tags = 0;
    for (i32 tag = 1; tag < TAG_ID_COUNT; ++tag) tags += page.has(static_cast<TagId>(tag)) ? 1 : 0;
    return tags;
}

bool is_hex_pair(TextSpan text, i32 position) {
    return is_hex_digit(text[position]) && is_hex_digit(text[position + 1]);
}

// Pairs of hexadecimal digits with one byte between them.
i32 count_separated_hex_pairs(TextSpan text) {
    i32 pairs = 0;
    for (i32 i = 0; i < text.len - 3;) {
        const bool pair = is_hex_pair(text, i);
        pairs += pair ? 1 : 0;
        i += pair ? 3 : 1;
    }
    return pairs;
}

// The most pairs of hexadecimal digits that follow one another directly.
i32 longest_hex_pair_run(TextSpan text) {
    return longest_run(text.first(text.len - 2), is_hex_digit) / 2;
}

// clang-format off
constexpr Rule RULES[] = {
    // A function that sends the browser to an executable.
    {10105, kind::suspicious_script, [](const RuleView& v) {
        return between(v.size, 9001, 13999) &&
               v.has_seq(270, {w::function, w::unset_1343, w::unset_1343, w::return_, w::else_, w::unset_1442,
                               w::location, w::unset_209, w::dot_exe});
    }},
    // A base64 decoder, then a function that writes its result combined with a key.
    {10106, kind::suspicious_script, [](const RuleView& v) {
        if (!between(v.size, 2001, 9999)) return false;
        const Pos alphabet = v.seq(40, {w::function, w::abcdefghijklmnopqrstuvwxyz012345});
        const Pos lookups = v.seq_repeated(4, 30, {w::dot_indexof, w::dot_charat}, alphabet + 1, 1);
        const Pos writer = v.first(w::function, lookups + 1);
        const Pos write = v.first(w::document_write, writer + 1);
        const Pos unescape = v.first(w::unescape_paren, write + 1);
        const Pos character = v.first(w::string_fromcharcode, unescape + 1);
        return v.seq_repeated(2, 25, {w::dot_charcodeat, w::dot_length}, character + 1, 1).found();
    }},
    // A short VBScript that starts a file from a system folder.
    {10120, kind::suspicious_script, [](const RuleView& v) {
        if (v.size <= 800 || !v.has_all({w::wshshell, w::scripting_filesystemobject, w::getspecialfolder,
                                         w::createobject, w::shellexecute})) {
            return false;
        }
        return v.page.element_count() > 2 && v.page.has_all({TAG_HTML, TAG_BODY}) &&
               v.page.scripts(601, 999).any([&v](const Script& script) {
                   return script.language == SCRIPT_LANG_VBSCRIPT && v.holds(script.text, w::wshshell);
               });
    }},
    // Splits a list of numbers and hands the characters to the document.
    {10139, kind::html_malicious_page, [](const RuleView& v) {
        const WordId decoder[] = {w::parseint, w::dot_fromcharcode, w::function, w::for_, w::dot_length};
        if (!v.has_all({w::dot_split, w::document}) || !v.has_any({w::dot_write, w::replace}) ||
            !v.has_all(decoder)) {
            return false;
        }
        return v.page.scripts(1500, 20000).any([&](const Script& script) {
            return v.holds_any(script.text, {w::unset_1222, w::unset_924}) &&
                   v.holds_all(script.text, decoder) &&
                   v.holds_any(script.text, {w::unset_1814, w::unset_289, w::unset_167}) &&
                   v.holds_any(script.text, {w::document_bracket, w::document_dot});
        });
    }},
    // An onload handler in a try block that creates an element with a disguised source.
    {10146, kind::html_malicious_page, [](const RuleView& v) {
        return v.length > 500 && v.has_seq(30, {w::try_, w::window_onload, w::function}) &&
               v.has_all({w::document, w::dot_createelement, w::dot_setattribute, w::eval, w::dot_src}) &&
               v.script_holds(500, 1500,
                              {w::try_, w::window_onload, w::function, w::dot_createelement,
                               w::dot_setattribute, w::dot_replace, w::catch_});
    }},
    // An onload handler in a try block that writes an element and fills it with a cleaned string.
    {10147, kind::html_malicious_page, [](const RuleView& v) {
        return v.length > 500 &&
               v.has_all({w::window_onload, w::function, w::document_write, w::document_getelementbyid,
                          w::dot_innerhtml, w::replace}) &&
               v.has_seq(50, {w::try_, w::window_onload, w::function_paren, w::document_write}) &&
               v.script_holds(500, 1500,
                              {w::try_, w::window_onload, w::function, w::dot_write, w::dot_value,
                               w::dot_innerhtml, w::dot_replace, w::catch_});
    }},
    // An onload handler in a try block that adds an element with a disguised source to the body.
    {10150, kind::html_malicious_page, [](const RuleView& v) {
        return v.length > 500 &&
               v.has_all({w::try_, w::window_onload, w::function, w::document_createelement,
                          w::dot_setattribute, w::replace, w::document_body, w::catch_}) &&
               v.has_seq(50, {w::try_, w::window_onload, w::function_paren}) &&
               v.script_holds(500, 1500,
                              {w::try_, w::window_onload, w::function, w::document_createelement,
                               w::dot_setattribute, w::dot_replace, w::document_body, w::catch_});
    }},
    // An onload handler in a try block that creates and attaches an element through aliases of the window
    // and the document.
    {10152, kind::html_malicious_page, [](const RuleView& v) {
        return v.length > 500 &&
               v.has_all({w::document, w::window, w::onload, w::dot_createelement, w::replace,
                          w::dot_appendchild, w::try_, w::catch_}) &&
               v.script_holds(
                   500, 1500,
                   {w::try_, w::catch_, w::eq_document, w::eq_window, w::eq_apostrophe_apostrophe_semi,
                    w::dot_setattribute, w::dot_createelement, w::dot_appendchild, w::unset_916});
    }},
    // Two nested loops that look characters up in an alphabet and write them.
    {10170, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 400 || !v.has(w::function)) return false;
        return v.has_seq(150, {w::dot_length, w::while_, w::dot_length, w::while_, w::dot_charat,
                               w::dot_charat, w::dot_fromcharcode, w::dot_write}) &&
               v.page.scripts(400, 1500).any([&v](const Script& script) {
                   return v.holds_all(script.text, {w::unset_1238, w::dot_length, w::dot_charat,
                                                    w::dot_fromcharcode, w::document_write}) &&
                          v.holds_any(script.text, {w::unset_1693, w::unset_113});
               });
    }},
    // An element built from names that a regular expression cleans of filler.
    {10171, kind::html_malicious_page, [](const RuleView& v) {
        return v.length > 1900 &&
               v.has_seq(2100, {w::function, w::replace, w::new_string, w::function, w::return_, w::window,
                                w::function, w::document, w::defer, w::function, w::dot_setattribute}) &&
               v.script_holds(1800, 2500,
                              {w::defer, w::dot_setattribute, w::eq_apostrophe_apostrophe_semi, w::function,
                               w::new_date_paren_close, w::regexp, w::eq_window, w::document_bracket});
    }},
    // An element built from names that are cut out of longer strings.
    {10189, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 1590 &&
               v.has_all({w::dot_match, w::new_string, w::window, w::unescape, w::replace, w::document,
                          w::dot_appendchild}) &&
               v.script_holds(1600, 2500,
                              {w::new_regexp_paren, w::eq_document, w::eq_window, w::function, w::dot_replace,
                               w::dot_substr, w::dot_defer_eq});
    }},
    // An element built from names that replacements alone clean, with a source on port 8080.
    {10190, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 1600 &&
               v.has_all({w::dot_match, w::new_string, w::window, w::unescape, w::replace, w::document,
                          w::dot_appendchild, w::colon_8080}) &&
               v.script_holds(1600, 2500,
                              {w::new_regexp_paren, w::eq_document, w::eq_window, w::function, w::dot_replace,
                               w::dot_defer_eq});
    }},
    // An element built from names that a cleaning function on a prototype rids of filler.
    {10191, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 1600 &&
               v.has_all({w::function, w::prototype, w::window, w::replace, w::document, w::unset_807,
                          w::dot_substring}) &&
               v.script_holds(1600, 2500,
                              {w::eq_document, w::eq_window, w::function, w::unset_806, w::dot_replace,
                               w::unset_807, w::dot_substring});
    }},
    // An element built from eight names, each cleaned of filler by its own replacement.
    {10192, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 1000 &&
               v.has_all(
                   {w::try_, w::catch_, w::window_bracket, w::document_bracket, w::replace, w::function}) &&
               v.has_seq(1500, {w::replace, w::replace, w::replace, w::replace, w::replace, w::replace,
                                w::replace, w::replace}) &&
               v.script_holds(1000, 1500,
                              {w::try_, w::window_bracket, w::function, w::dot_replace, w::document_bracket});
    }},
    // An element built from seven names, each cleaned of filler by its own replacement, through an alias of
    // the window.
    {10193, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 800 &&
               v.has_all({w::try_, w::catch_, w::window, w::document_bracket, w::replace, w::function}) &&
               v.has_seq(1500, {w::replace, w::replace, w::replace, w::replace, w::replace, w::replace,
                                w::replace}) &&
               v.script_holds(1050, 1750,
                              {w::try_, w::eq_window, w::function, w::dot_replace, w::document_bracket});
    }},
    // An escaped script tag, and a decoder of two nested loops.
    {10265, kind::exploit_heap_spray, [](const RuleView& v) {
        return between(v.size, 15001, 29999) && v.has_seq(60, {w::document, w::unescape, w::tag_script}) &&
               v.has_seq(300, {w::function, w::document_write, w::while_, w::while_, w::dot_charat,
                               w::dot_charat, w::fromcharcode, w::parseint});
    }},
    // Sends the visitor, with the referrer, to a traffic distributor.
    {10194, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 200 && v.script_holds(200, 300,
                                                 {w::window_location, w::encodeuricomponent,
                                                  w::document_referrer, w::in_cgi_query});
    }},
    // Splits character codes after an exception probe.
    {10269, kind::html_malicious_page, [](const RuleView& v) {
        return v.length >= 1500 &&
               v.has_seq(500, {w::dot_split, w::unset_678, w::window, w::string, w::fromcharcode},
                         v.seq(60, {w::try_, w::catch_}) + 1) &&
               v.script_holds(1500, 3000, {w::try_, w::catch_, w::dot_split, w::window, w::string});
    }},
    // Writes a file of hundreds of lines and runs it.
    {10266, kind::exploit_heap_spray, [](const RuleView& v) {
        if (!between(v.size, 20001, 39999) || v.count(w::writeline) <= 200) return false;
        const Pos run = v.seq(180, {w::function, w::unset_651, w::unset_1459, w::unset_1592, w::dot_run});
        return v.has_seq(200,
                         {w::function, w::on_error_resume_next, w::createobject,
                          w::scripting_filesystemobject, w::dot_open},
                         run + 1);
    }},
    // A styled button that triggers the use-after-free of the user-data behaviour.
    {10276, kind::exploit_heap_spray, [](const RuleView& v) {
        return has_styled_button(v) && v.has_any({w::unescape, w::substring}) &&
               v.has_seq(500,
                         {w::document_createelement, w::addbehavior, w::dot_appendchild, w::dot_setattribute,
                          w::window, w::catch_, w::window, w::dot_value, w::dot_onclick_paren_close});
    }},
    // A styled button and a packed script: the use-after-free of the user-data behaviour, packed.
    {10277, kind::exploit_heap_spray, [](const RuleView& v) {
        if (v.page.element_count() >= 100 || v.page.count(TAG_SCRIPT) > 6 || !has_styled_button(v)) {
            return false;
        }
        const Pos window = v.first(w::window);
        const Pos packer = v.seq(
            300,
            {w::eval, w::function_p_a_c_k_e_comma, w::string, w::replace, w::string, w::replace, w::regexp},
            window);
        return window > 0 && v.has_seq(20, {w::eval, w::dot_split}, packer);
    }},
    // A styled button and the use-after-free of the user-data behaviour, packed after its shellcode.
    {10281, kind::exploit_heap_spray, [](const RuleView& v) {
        if (!has_styled_button(v)) return false;
        const Pos shellcode = v.first(w::unescape);
        const Pos packer = v.seq(
            300,
            {w::eval, w::function_p_a_c_k_e_comma, w::string, w::replace, w::string, w::replace, w::regexp},
            shellcode);
        return shellcode > 0 && v.has_seq(150,
                                          {w::window, w::setattribute, w::addbehavior, w::appendchild,
                                           w::userdata, w::dot_split},
                                          packer);
    }},
    // Downloads a file, saves it, and starts it through a written object.
    {10287, kind::script_infector, [](const RuleView& v) {
        const Node object = v.page.first(TAG_OBJECT);
        if (!v.page.has(TAG_IFRAME) || !object.has(ATTR_CLASSID) || !object.has(ATTR_CODEBASE)) return false;
        const Pos download = v.seq(420, {w::activexobject, w::microsoft_xmlhttp, w::activexobject,
                                         w::adodb_stream, w::dot_savetofile, w::getobject, w::settimeout});
        return v.has(w::codebase) && v.has_seq(200, {w::substr, w::document_write, w::object}, download);
    }},
    // A heap spray, then the uninitialised definition of an XML control.
    {10288, kind::exploit_heap_spray, [](const RuleView& v) {
        const Node object = v.page.first(TAG_OBJECT);
        return object.has(ATTR_ID) &&
               v.has_seq(400, {w::document_getelementbyid, w::unescape, w::while_, w::length, w::substr,
                               w::document_createelement, w::nameprop, w::definition}) &&
               v.holds(object.attr(ATTR_CLASSID), w::clsid_f6d90f11);
    }},
    // A block decoder whose result is run from a loop.
    {10067, kind::script_downloader, [](const RuleView& v) {
        if (v.page.script_count() != 1) return false;
        const Pos head = v.first(w::var_blank);
        if (!between(v.count(w::var_blank, head + 1, head + 500), 5, 9)) return false;
        const Pos helper = v.seq(100, {w::function, w::return_}, head + 1);
        const Pos blocks = v.seq(1000, {w::function, w::dot_length, w::array, w::math_ceil}, helper + 1);
        return v.has_seq(50, {w::for_, w::eval}, v.first(w::for_, blocks + 1) + 1);
    }},
    // A block decoder whose result is run from a loop, known by its words alone.
    {10089, kind::script_downloader, [](const RuleView& v) {
        return v.length > 1000 && v.page.script_count() == 1 && v.count(w::var_blank) > 5 &&
               v.has_all({w::function, w::eval, w::dot_length, w::new_array, w::else_, w::return_, w::for_,
                          w::math_ceil, w::unset_1520, w::quote_unbracket_paren, w::percent_blank_256});
    }},
    // A decoder that gathers its data from elements, of which most have an id.
    {10112, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 2001, 19999) || v.page.element_count() <= 10) return false;
        if (!v.has_all({w::new_array, w::document_getelementbyid, w::dot_innerhtml, w::string_fromcharcode,
                        w::dot_split, w::dot_indexof, w::dot_charat, w::dot_write})) {
            return false;
        }
        const i32 named = v.page.elements().count([](Node element) { return element.has(ATTR_ID); });
        return percent(2 * named, v.page.element_count()) > 50;
    }},
    // Writes hundreds of separately escaped pieces.
    {10113, kind::script_downloader, [](const RuleView& v) {
        return v.size > 10000 && v.page.script_count() == 1 && v.has(w::document_write_unescape_paren) &&
               v.count(w::unescape) > 500;
    }},
    // A script of digits in a page that refreshes itself to a known place.
    {10116, kind::script_downloader, [](const RuleView& v) {
        if (v.size <= 8500 || v.page.script_count() == 0 || !stats_has_digits_over_e(v.histogram)) {
            return false;
        }
        const Node header = v.page.all(TAG_META).find(
            [](Node meta) { return meta.has(ATTR_HTTP_EQUIV) && meta.has(ATTR_CONTENT); });
        return v.holds(header.attr(ATTR_HTTP_EQUIV), w::refresh) &&
               v.holds(header.attr(ATTR_CONTENT), w::unset_111);
    }},
    // Hexadecimal data spread over dozens of styled elements of a few tags.
    {10162, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 1001, 99999) || v.page.script_count() > 3) return false;
        const auto is_carrier = [](Node element) { return element.has(ATTR_ID) && element.has(ATTR_STYLE); };
        return v.has_seq(120, {w::for_, w::dot_length, w::document_getelementbyid, w::dot_innerhtml}) &&
               v.has_seq(120, {w::for_, w::dot_length, w::string_fromcharcode, w::parseint, w::dot_substr}) &&
               v.page.elements().count(is_carrier) > 50 && count_distinct_tags(v.page) < 10;
    }},
    // An unclosed page of hexadecimal pairs whose decoder lies in a file beside it.
    {10163, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 5001, 19999) || !has_element_count(v, 6, 14)) return false;
        return between(v.page.script_count(), 1, 3) && !v.page.has(TAG_HEAD) && v.page.count(TAG_HTML) == 1 &&
               v.page.count(TAG_BODY) == 1 && v.has(w::substr) && v.page.count(TAG_SCRIPT) > 1 &&
               has_relative_source(v.page.first(TAG_SCRIPT)) && v.counts(w::var_blank, 1, 19) &&
               3 * v.count(w::var_blank) > v.bytes('[') && count_separated_hex_pairs(v.text) > 900;
    }},
    // A short script that decodes and runs the text of an element on load.
    {10079, kind::script_downloader, [](const RuleView& v) {
        return v.length < 500 && v.size > 10000 && v.page.has_all({TAG_TITLE, TAG_STYLE}) &&
               v.has_all({w::onload, w::function, w::eval, w::dot_innerhtml, w::string_fromcharcode,
                          w::dot_substring, w::dot_length, w::charcodeat});
    }},
    // A keyed decoder beside data that is full of punctuation.
    {10091, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 5001, 49999) && has_element_count(v, 6, 19) && v.punctuation > 2000 &&
               v.has_all({w::dot_split, w::replace, w::unset_597}) &&
               v.has_seq(300, {w::function, w::dot_length, w::dot_substring, w::dot_length, w::dot_length,
                               w::dot_charcodeat});
    }},
    // A keyed decoder in the page's one script, beside a list of numbers that is most of the script.
    {10097, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 5001, 39999) || v.page.script_count() != 1) return false;
        return v.punctuation > 2000 &&
               v.has_all({w::function, w::dot_length, w::dot_substring, w::dot_charcodeat, w::replace}) &&
               10 * count_bytes(v.page.first_script().text, "0123456789,") > 8 * v.length;
    }},
    // Splits the text of an element and runs it through a computed name.
    {10121, kind::script_downloader, [](const RuleView& v) {
        return is_large_data_page(v) &&
               v.has_all({w::document_getelementbyid, w::dot_innerhtml, w::split, w::replace, w::dot_length,
                          w::function, w::window_bracket}) &&
               !v.has(w::eval);
    }},
    // Splits the text of an element and runs it with a plain eval.
    {10122, kind::script_downloader, [](const RuleView& v) {
        return is_large_data_page(v) && v.has_all({w::document_getelementbyid, w::dot_innerhtml, w::split,
                                                   w::dot_length, w::function, w::eval});
    }},
    // Two decoders of loops, charAt, parseInt and an eval of unescape, one after the other, in a page with
    // an object.
    {10075, kind::script_downloader, [](const RuleView& v) {
        if (!v.page.has(TAG_OBJECT)) return false;
        const auto decoder_after = [&v](Pos from) {
            const Pos loops = v.seq_repeated(2, 4, {w::for_, w::var_blank}, from, 1);
            return v.seq(100, {w::dot_charat, w::parseint, w::dot_charat, w::eval, w::unescape}, loops + 1);
        };
        return decoder_after(decoder_after(0) + 1).found();
    }},
    // An anonymous function that decodes base64 and runs it, with thousands of digits.
    {10099, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 6001, 59999) || v.digits <= 4000 || v.page.script_count() >= 3) return false;
        const Pos body = v.first(w::paren_function_paren) + 1;
        return v.has_all({w::eval, w::abcdefghijklmnopqrstuvwxyz012345, w::dot_charcodeat,
                          w::dot_fromcharcode, w::dot_substring},
                         body) &&
               v.seq_repeated(4, 20, {w::dot_indexof, w::dot_charat},
                              v.seq(30, {w::replace, w::slash_g_comma}, body) + 1, 1);
    }},
    // Small string helpers in a page that looks for plug-ins and adds elements.
    {10161, kind::script_downloader, [](const RuleView& v) {
        return v.page.element_count() < 40 && v.size < 10000 &&
               v.has_all({w::navigator, w::activexobject, w::unset_613, w::document_createelement,
                          w::dot_appendchild, w::dot_getelementbyid}) &&
               v.has_seq(150, {w::function_paren, w::string_fromcharcode, w::dot_charcodeat, w::return_}) &&
               v.has_seq(50, {w::function_paren, w::return_, w::replace}) &&
               v.has_seq(220, {w::function_paren, w::for_, w::dot_charcodeat, w::dot_tostring, w::return_});
    }},
    // One function splits the text of an element and another runs it.
    {10137, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 10001, 39999) || !between(v.length, 401, 1999)) return false;
        return has_element_count(v, 1, 19) && v.page.script_count() > 0 &&
               v.has_seq(100, {w::function, w::dot_split, w::return_}) &&
               v.has_seq(60, {w::function, w::eval, w::return_}) &&
               v.has_seq(50, {w::document_getelementbyid, w::dot_innerhtml}) &&
               v.has(w::quote_unbracket_paren);
    }},
    // One function splits the text of an element, which is run through computed names of the window and the
    // document.
    {10155, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.size, 1001, 99999) || !between(v.length, 401, 1999)) return false;
        return has_element_count(v, 1, 19) && v.has_seq(100, {w::function, w::dot_split, w::return_}) &&
               v.has_seq(50, {w::document_getelementbyid, w::dot_innerhtml}) &&
               v.has_all({w::quote_unbracket_paren, w::window_bracket, w::document_bracket, w::unset_957});
    }},
    // Scripts that only write hexadecimal strings, decoded by a file beside the page.
    {10141, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1001, 9999) || v.page.element_count() > 16) return false;
        const Node script = v.page.first(TAG_SCRIPT);
        return between(v.page.script_count(), 3, 6) && !v.has_any({w::function, w::var_blank}) &&
               v.counts(w::document_write, 3, 6) && has_relative_source(script) && script.has(ATTR_TYPE) &&
               longest_hex_pair_run(v.text) > 200;
    }},
    // A decoder whose key is its own source text.
    {10156, kind::script_downloader, [](const RuleView& v) {
        return is_onload_decoder_page(v) &&
               v.has_all({w::function, w::string_fromcharcode, w::document_getelementbyid, w::new_array,
                          w::this_bracket, w::callee, w::dot_charcodeat, w::parseint, w::comma_16_close,
                          w::substr, w::arguments_callee, w::window}) &&
               v.has_seq(500, {w::while_, w::dot_length, w::dot_substr, w::parseint, w::comma_16_close,
                               w::string_fromcharcode}) &&
               v.has_seq(500,
                         {w::function, w::new_array, w::string_fromcharcode, w::document_getelementbyid});
    }},
    // A decoder keyed by its own source text that hides how it reaches that text.
    {10157, kind::script_downloader, [](const RuleView& v) {
        return is_onload_decoder_page(v) &&
               v.has_all({w::function, w::document_getelementbyid, w::new_array, w::this_bracket,
                          w::dot_charcodeat, w::parseint, w::comma_16_close, w::substr, w::unset_454}) &&
               v.has_seq(100, {w::while_, w::dot_length, w::dot_charcodeat}) &&
               v.has_seq(600, {w::function, w::document_getelementbyid, w::dot_innerhtml});
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PAGE_DECODER_RULES = RULES;

}  // namespace zq
