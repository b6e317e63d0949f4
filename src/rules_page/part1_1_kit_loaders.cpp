// Pages that are one exploit-kit loader, VBScript droppers, and decoders injected into other pages.
#include "rules_page/script_shapes.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

// A page of min..max bytes that is one script with at most `markup` bytes around it.
bool is_wrapped_script(const RuleView& v, i32 min, i32 max, i32 markup) {
    return between(v.size, min, max) && between(v.length, min, max) && is_one_script_page(v, 6, 9) &&
           v.size - v.length <= markup;
}

// The script comes first in the page, after another script, or right after the head or the page has ended.
bool stands_where_injected(Node script) {
    const Node before = script.prev();
    return !before || script.prev_same().is_end() || before.is_end(TAG_HEAD) || before.is_end(TAG_HTML);
}

// A long string followed by a short decoder that writes it. Only the first such script is judged.
bool has_injected_string_decoder(const RuleView& v) {
    if (!v.in_order({w::dot_charat, w::replace, w::unescape, w::document_write})) return false;
    for (const Script script : v.page.scripts()) {
        const Pos decoder = v.find_word(script.text, w::dot_charat);
        if (!(decoder > 800)) continue;
        const TextSpan tail = script.text.from(*decoder);
        const TextSpan output = v.narrow(tail, {w::dot_replace, w::unescape, w::document_write});
        if (!output.empty() && tail.offset_of(output.ptr) < 140) return stands_where_injected(script.element);
    }
    return false;
}

// Small helper functions, then a string built from hundreds of pieces, then the call that writes it.
bool writes_joined_pieces(const RuleView& v) {
    const Pos helpers =
        v.seq_of(600, {{w::function, w::function, w::return_, w::return_, w::function, w::dot_fromcharcode,
                        w::for_, w::dot_length, w::substr, w::return_},
                       {w::function, w::return_, w::parseint, w::function, w::function, w::return_,
                        w::dot_fromcharcode, w::for_, w::dot_length, w::dot_substr, w::return_},
                       {w::function, w::function, w::return_, w::return_, w::eval, w::function, w::function,
                        w::return_, w::for_, w::dot_length, w::dot_substr, w::return_}});
    const Pos write = v.first(w::dot_write, helpers + 1);
    if (!between(write - helpers, 1001, 2999)) return false;
    const TextSpan pieces = v.slice(helpers, write);
    return count_byte(pieces, '+') > 100 && count_if(pieces, is_quote) > 100;
}

// A run that reaches the end of the script does not count.
bool has_long_lower_case_run(TextSpan script) {
    const TextSpan before_last = script.first(script.len - 1);
    return longest_run(before_last, [](u8 byte) { return in_class(byte, CC_LOWER); }) > 400;
}

i32 count_hex_escapes(TextSpan text) {
    i32 escapes = 0;
    for (i32 i = 0; i < text.len - 4;) {
        const bool escape = text[i] == '\\' && text[i + 1] == 'x';
        escapes += escape ? 1 : 0;
        i += escape ? 4 : 1;
    }
    return escapes;
}

// clang-format off
constexpr Rule SIMPLE_RULES[] = {
    // A short function that turns an array of number strings into characters and writes them.
    {60002, kind::html_redirector, [](const RuleView& v) {
        return v.script_holds_in_order(
            350, 500,
            {w::function, w::var_blank, w::new_array, w::dot_length, w::for_paren, w::for_, w::dot_length,
             w::dot_charat, w::dot_length, w::dot_fromcharcode, w::parseint, w::document_write});
    }},
};

constexpr Rule RULES[] = {
    // One known script of 68 bytes.
    {30207, kind::script_injected, [](const RuleView& v) {
        return v.length == 68 && v.checksum(v.text) == 0x414ca183;
    }},
    // The opening of a stock shellcode, a spray filler or a heap-grooming library.
    // The word that it rules out has no text yet, so that check is empty today.
    {452, kind::script_packed, [](const RuleView& v) {
        return v.has_any({w::percent_u0b0b_u0b0b, w::new_heaplib_ie_paren, w::percent_u8960_u31e5,
                          w::percent_u74d9_uf424, w::percent_u5350_u5251_u5756, w::percent_u8366_ufce4,
                          w::percent_u10eb_u4a5a}) &&
               !v.has(w::unset_1382);
    }},
    // A loop that shifts character codes and writes the result.
    {50012, kind::script_injected_loader, [](const RuleView& v) {
        return v.length > 200 && v.page.script_count() == 2 && v.page.has(TAG_DIV) &&
               v.has_seq(300, {w::unset_730, w::for_, w::dot_length, w::string_fromcharcode, w::charcodeat,
                               w::document_write});
    }},
    // An injected loader that provokes exceptions to tell a browser from an emulator.
    // The words that it rules out have no text yet, so that check is empty today.
    {50013, kind::script_injected_loader, [](const RuleView& v) {
        return between(v.content.len, 2001, 49999) &&
               v.has_seq(2000, {w::try_, w::prototype, w::catch_, w::window, w::document,
                                w::dot_createelement, w::dot_appendchild, w::catch_}) &&
               v.script_holds(1700, 2200,
                              {w::try_, w::prototype, w::catch_, w::window, w::document, w::dot_createelement,
                               w::dot_appendchild, w::dot_split, w::catch_}) &&
               !v.has_any({w::unset_1541, w::unset_1460});
    }},
    // VBScript reverses a string that the JavaScript after it unescapes and runs.
    {50014, kind::script_injected_loader, [](const RuleView& v) {
        if (!between(v.content.len, 80001, 85999) || v.page.script_count() != 2) return false;
        return v.page.script(0).language == SCRIPT_LANG_VBS &&
               v.page.script(1).language == SCRIPT_LANG_JAVASCRIPT &&
               v.has_seq(60, {w::unset_419, w::replace, w::strreverse}) &&
               v.script_holds(600, 750, {w::unset_419, w::replace, w::strreverse}) &&
               v.chain(10, {w::eval_paren, w::unescape}, v.length - 100);
    }},
    // Nothing but one huge script: data, and a replacement at one end that decodes it.
    {50037, kind::script_injected_loader, [](const RuleView& v) {
        if (!between(v.content.len, 40001, 849999) || !between(v.length, 41001, 829999)) return false;
        const Node script = v.page.first(TAG_SCRIPT);
        return is_one_script_page(v, 2, 3) && v.page.first_script().language == SCRIPT_LANG_NONE &&
               script.height() == -1 && script.is_start() && script.next_same().is_end() &&
               v.has_seq(25, {w::function, w::return_}) &&
               (v.has_any({w::replace, w::unescape}, v.length - 500) || v.has(w::replace, 0, 70) ||
                v.has_seq(6, {w::target, w::unset_642})) &&
               v.counts(w::function, 1, 9) && v.counts(w::replace, 1, 2);
    }},
    // A short decoder that cleans the markup's text with a series of replacements.
    {50000, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 10000, 20000) || !between(v.length, 500, 1000)) return false;
        if (!has_element_count(v, 4, 26) || !v.has_seq(30, {w::function, w::new_array}, 50)) return false;
        const Pos read = v.seq(110, {w::for_, w::dot_length, w::dot_innerhtml, w::replace, w::dot_substr});
        const Pos cleaned = v.seq(110, {w::replace, w::dot_substr, w::replace, w::replace}, read + 1);
        return v.has_seq(150, {w::for_, w::unset_1064, w::dot_charcodeat}, cleaned + 1);
    }},
    // A decoder that gathers its data from elements a hundred times its size.
    {50001, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 30000, 60000) || !between(v.length, 300, 700)) return false;
        const Pos gather = v.seq(220, {w::eq_window, w::eq_document, w::dot_getelementsbytagname, w::for_,
                                       w::length, w::innerhtml});
        const Pos split = v.first(w::dot_split, gather + 1);
        return has_element_count(v, 6, 40) && v.page.script_count() == 2 && between(v.size / v.length, 70, 110) &&
               v.script_holds(26, 50, {w::function}) &&
               v.has_seq(100, {w::for_, w::length, w::harcode}, split + 1);
    }},
    // A landing page that decodes inside the handler of a failed appendChild.
    {50002, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!is_wrapped_script(v, 40000, 65000, 700)) return false;
        return v.has_seq(250, {w::dot_length, w::try_, w::catch_, w::document, w::dot_fromcharcode},
                         v.seq(60, {w::document_createelement, w::dot_appendchild, w::catch_}));
    }},
    // A landing page that takes eval in an exception handler, then splits its data.
    {50003, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!is_wrapped_script(v, 40000, 65000, 700)) return false;
        const Pos alias = v.seq(90, {w::window, w::try_, w::prototype, w::catch_, w::eq_eval});
        return v.has_seq(
            150, {w::dot_replace, w::dot_split, w::dot_substr, w::for_, w::dot_length, w::dot_replace},
            alias + 300);
    }},
    // An applet beside a short script that runs the text of an element.
    {50005, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 35001, 39999) || v.length >= 600) return false;
        return is_one_script_page(v, 10, 15) && v.page.has(TAG_APPLET) &&
               v.has_all({w::eval, w::dot_getelement, w::dot_innerhtml, w::dot_replace, w::dot_indexof,
                          w::dot_length}) &&
               v.has_seq(30, {w::function, w::return_, w::dot_getelement, w::eval});
    }},
    // A landing page that takes eval in an exception handler, with data full of minus signs.
    {50006, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!is_wrapped_script(v, 35001, 39999, 600) || v.bytes('-') <= 10000) return false;
        const Pos alias = v.seq(90, {w::window, w::try_, w::prototype, w::catch_, w::eq_eval});
        return v.has(w::eval) &&
               v.has_seq(
                   150, {w::dot_replace, w::dot_split, w::dot_substr, w::for_, w::dot_length, w::dot_replace},
                   alias + 150);
    }},
    // Data spread over hundreds of elements and cleaned with regular expressions.
    {50007, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 18001, 27999) || !between(v.length, 701, 1199)) return false;
        const Pos probe = v.seq(70, {w::function, w::try_, w::catch_});
        const Pos document = v.seq(9, {w::window, w::document}, probe + 100);
        return is_one_script_page(v, 300, 400) &&
               v.has_seq(150, {w::regexp, w::regexp, w::fromchar}, document + 150);
    }},
    // Data spread over hundreds of elements beside an applet, and cleaned with regular expressions.
    {50008, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 18001, 27999) || !between(v.length, 701, 1199)) return false;
        const Pos probe = v.seq(70, {w::window, w::try_, w::catch_, w::document});
        return v.page.script_count() == 2 && has_element_count(v, 500, 1000) && v.page.has(TAG_APPLET) &&
               v.has_seq(500, {w::substr, w::regexp, w::regexp, w::fromchar}, probe + 150);
    }},
    // Data spread over hundreds of elements beside an applet, decoded after two exception probes.
    {50009, kind::exploit_kit_landing, [](const RuleView& v) {
        if (!between(v.size, 17001, 27999) || !between(v.length, 701, 1199)) return false;
        return v.page.script_count() == 2 && has_element_count(v, 520, 540) && v.page.has(TAG_APPLET) &&
               v.has_seq(80, {w::try_, w::catch_, w::document, w::dot_createelement}) &&
               v.has_seq(100, {w::try_, w::catch_, w::window}) &&
               v.has_seq(400, {w::regexp, w::fromchar, w::while_, w::substr});
    }},
    // An injected loader that probes prototypes and dates, and ends in a loop and eval.
    {40110, kind::exploit_kit_packed_page, [](const RuleView& v) {
        if (v.length <= 3400) return false;
        return v.has_seq(300, {w::string, w::prototype, w::for_, w::try_, w::eval, w::catch_,
                               w::quote_unbracket_paren, w::date, w::date, w::unset_239, w::object,
                               w::prototype, w::try_, w::for_, w::dot_indexof, w::throw_, w::catch_}) &&
               v.has_seq(100, {w::for_, w::dot_length, w::eval, w::eval}, v.length - 100) &&
               v.script_holds_in_order(3401, 3999, {w::try_, w::catch_, w::for_, w::eval});
    }},
    // A very large landing page that is half digits.
    {40116, kind::exploit_kit_packed_page, [](const RuleView& v) {
        if (!between(v.size, 140001, 169999) || !between(v.length, 140001, 169999)) return false;
        return is_one_script_page(v, 6, 15) && between(v.digits, 70001, 99999) &&
               v.has_seq(300, {w::function, w::string, w::try_, w::document, w::unset_509, w::catch_,
                               w::while_, w::eval});
    }},
    // A landing page of numbers, in three known sizes, with its decoder at the end.
    {40148, kind::exploit_kit_packed_page, [](const RuleView& v) {
        return (between(v.size, 7001, 12999) || between(v.size, 59001, 60999) ||
                between(v.size, 85001, 99999)) &&
               (between(v.length, 6001, 12999) || between(v.length, 59001, 59999) ||
                between(v.length, 85001, 99999)) &&
               is_one_script_page(v, 6, 25) &&
               (between(v.digits, 4001, 7999) || between(v.digits, 35001, 39999) ||
                between(v.digits, 55001, 64999)) &&
               v.has_seq(350, {w::eval, w::document, w::parseint, w::while_}, v.length - 350);
    }},
    // An injected function that decodes an array of number strings into a script element.
    {40115, kind::exploit_kit_packed_page, [](const RuleView& v) {
        if (v.size <= 20000) return false;
        return v.has_seq(520, {w::function, w::document, w::dot_length, w::new_array, w::for_, w::dot_length,
                               w::for_, w::dot_substr, w::string, w::dot_fromcharcode, w::parseint,
                               w::document, w::script, w::document}) &&
               v.script_holds_in_order(501, 999,
                                       {w::dot_length, w::dot_substr, w::dot_fromcharcode, w::parseint});
    }},
    // Names from widely copied exploits, unless the page only talks about them.
    {294, kind::script_encrypted, [](const RuleView& v) {
        return v.has_any({w::getshellcode_paren_close, w::gondad_archive, w::getsprayslide_paren,
                          w::heapspraytoaddress, w::runmumaa}) &&
               !v.has_any({w::amp_lt_script, w::syntaxhighlighter, w::unset_40, w::unset_888, w::unset_273,
                           w::unset_604, w::unset_655});
    }},
    // A short packed script whose word list is Unicode escapes of markup.
    // The word that it rules out has no text yet, so that check is empty today.
    {81, kind::script_encrypted, [](const RuleView& v) {
        const WordId words[] = {
            w::function_p_a_c_k_e_comma, w::bar_u00, w::bar_u006, w::bar_u007, w::dot_split, w::bar_u003c};
        return v.has_all(words) && v.script_holds(490, 650, words) && !v.has(w::unset_1200);
    }},
    // Runs the cleaned text of an element, beside a character decoder.
    // The word that it rules out has no text yet, so that check is empty today.
    {123, kind::script_packed, [](const RuleView& v) {
        return v.has_seq(99, {w::document_getelementbyid, w::dot_innerhtml, w::replace, w::slash_g_comma,
                            w::eval}) &&
               v.has_seq(99, {w::function, w::dot_fromcharcode, w::dot_charcodeat, w::dot_split}) &&
               !v.has(w::unset_165);
    }},
    // Creates objects and runs something, with a class id or file name of the data-access exploit.
    // The words that it rules out have no text yet, so that check is empty today.
    {456, kind::script_packed, [](const RuleView& v) {
        return v.has_all({w::createobject, w::document_createelement}) &&
               v.has_any({w::dot_run, w::dot_shellexecute, w::on_error_resume_next, w::wscript_shell}) &&
               v.has_any({w::clsid_ab9bcedd, w::svchost_exe, w::clsid_0006f033, w::clsid_6e32070a,
                          w::clsid_6414512b, w::clsid_7f5b7f63, w::clsid_06723e09, w::clsid_639f725f,
                          w::clsid_ba018599, w::clsid_d0c07d56, w::clsid_e8cccddf, w::clsid_0006f03a,
                          w::rds_dataspace, w::svch0st, w::ntldr_exe, w::n00c04fc29e36, w::unset_1266,
                          w::bd96c556, w::unset_172}) &&
               !v.has_any({w::unset_605, w::unset_1787, w::unset_1701, w::unset_1526, w::unset_1583,
                           w::unset_117, w::unset_746}) &&
               !v.has_any({w::unset_1817, w::search, w::unset_803, w::unset_1029, w::unset_1373, w::unset_633,
                           w::unset_1360, w::unset_186, w::unset_1495, w::unset_508, w::unset_772,
                           w::unset_1721, w::unset_367, w::unset_1611, w::unset_577, w::unset_949,
                           w::unset_1268}) &&
               v.count(w::click) < 5;
    }},
    // Runs data kept in the attributes of an image or an option.
    {30137, kind::script_redirector, [](const RuleView& v) {
        if (v.content.len <= 300 || !between(v.length, 201, 999)) return false;
        return (v.page.first(TAG_IMG).length() > 3000 || v.page.first(TAG_OPTION).length() > 3000) &&
               v.has_seq(600, {w::document, w::split, w::dot_value, w::eval});
    }},
    // Runs character codes kept in the first div.
    {30138, kind::script_redirector, [](const RuleView& v) {
        if (v.content.len <= 300 || !between(v.length, 201, 999)) return false;
        const Node div = v.page.first(TAG_DIV);
        return div.next().is_end(TAG_DIV) && div.next().offset() - div.offset() > 3000 &&
               v.has_seq(
                   600, {w::try_, w::string, w::function, w::fromcharcode, w::split, w::dot_length, w::eval});
    }},
    // A file infector's script that drops an executable given in hexadecimal.
    {30145, kind::script_injected, [](const RuleView& v) {
        return v.content.len > 5000 && v.length > 5000 &&
               v.has_seq(50, {w::svchost_exe, w::writedata, w::n4d5a900003000000});
    }},
    // A decoder that works in blocks of 1024 bytes through a substitution table.
    {10014, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length >= 32768 || !v.in_order({w::function, w::dot_length, w::n1024, w::array, w::comma_0_0_0,
                                              w::math_min, w::charcodeat})) {
            return false;
        }
        const Pos block = v.seq(150, {w::function, w::var_blank, w::length, w::n1024});
        const Pos branch = v.first(w::else_, block);
        const Pos table = v.first(w::array, block);
        const Pos loop = v.seq(11, {w::math, w::ceil}, table);
        return between(branch - block, 301, 1023) && !v.has(w::function, block, branch) &&
               table - block < 150 && between(loop - table, 201, 399) && v.has(w::comma_0_0_0, table, loop) &&
               between(v.first(w::charcodeat, loop) - loop, 51, 299);
    }},
    // A page that is nothing but a block decoder with a substitution table.
    {10020, kind::html_malicious_page, [](const RuleView& v) {
        return is_one_script_page(v, 2, 2) &&
               v.in_order({w::function, w::dot_length, w::array, w::comma_0_0_0, w::for_, w::math_min,
                           w::dot_charcodeat, w::else_});
    }},
    // An anonymous function that replaces, unescapes and runs a string, in any order.
    {10025, kind::html_malicious_page, [](const RuleView& v) {
        if (!v.has_all({w::paren_function_paren, w::eval, w::unescape})) return false;
        return (v.seq_of(800, {{w::paren_function_paren, w::function, w::close_brace_var, w::eval,
                                w::unescape, w::replace, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::close_brace_var, w::unescape,
                                w::replace, w::eval, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::close_brace_var, w::replace, w::eval,
                                w::unescape, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::var_blank, w::eval, w::unescape,
                                w::replace, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::var_blank, w::replace, w::eval,
                                w::unescape, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::var_blank, w::replace, w::unescape,
                                w::eval, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::eval, w::unescape, w::replace,
                                w::unbrace_close_paren}}) ||
                v.seq_of(820, {{w::paren_function_paren, w::function, w::var_blank, w::unescape, w::replace,
                                w::eval, w::unbrace_close_paren},
                               {w::paren_function_paren, w::function, w::var_blank, w::replace, w::unescape,
                                w::eval, w::unbrace_close_paren}})) &&
               v.script_holds(
                   500, 900,
                   {w::function, w::close_unbrace_close_paren, w::dot_replace, w::unescape, w::eval});
    }},
    // A string decoder at one of the places where injected scripts land.
    {10026, kind::html_malicious_page, has_injected_string_decoder},
    // A hexadecimal decoder whose argument is cleaned at the very end.
    {10029, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1000 || !is_one_script_page(v, 1, 9)) return false;
        const Pos write = v.seq(250, {w::function, w::var_blank, w::for_, w::dot_length, w::dot_fromcharcode,
                                      w::parseint, w::dot_substr, w::document_write});
        return v.length - v.first(w::replace, write) < 50;
    }},
    // Derives a key from an unescaped string, then decodes pairs of digits with it.
    {10032, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 8001, 69999)) return false;
        const Pos cleaned = v.seq(90, {w::function, w::unescape_paren, w::replace});
        const Pos key = v.seq(110, {w::for_, w::dot_charcodeat}, cleaned + 1);
        return v.has_seq(
            250,
            {w::while_, w::dot_charat, w::dot_charat, w::parseint, w::string_fromcharcode, w::dot_charcodeat},
            key + 1);
    }},
    // A small exploit page that unescapes its payload in a loop.
    {10037, kind::exploit_heap_spray, [](const RuleView& v) {
        return v.page.element_count() < 20 && v.page.script_count() <= 3 &&
               v.has_all({w::function, w::math, w::unset_235, w::try_, w::catch_, w::unescape, w::for_,
                          w::unset_1281, w::unset_1234, w::unset_1093, w::unset_1750});
    }},
    // A stream cipher followed by a base64 decoder, whose result is written.
    {10052, kind::suspicious_script, [](const RuleView& v) {
        if (v.page.script_count() == 0 || !v.has(w::abcdefghijklmnopqrstuvwxyz012345)) return false;
        const Pos cipher =
            v.seq(600, {w::function, w::new_array, w::for_, w::var_blank, w::for_, w::dot_charcodeat, w::for_,
                        w::dot_length, w::dot_fromcharcode, w::dot_charcodeat});
        return v.has_seq(
            1500,
            {w::function, w::replace, w::function, w::var_blank, w::unescape, w::dot_indexof, w::dot_charat,
             w::dot_indexof, w::dot_charat, w::dot_indexof, w::dot_charat, w::string_fromcharcode,
             w::string_fromcharcode, w::string_fromcharcode, w::return_, w::document_write},
            cipher);
    }},
    // Writes a sum of many single characters.
    {10053, kind::suspicious_script, [](const RuleView& v) {
        if (v.page.script_count() != 1) return false;
        const Pos write = v.first(w::document_write);
        const i32 characters = v.count(w::string_fromcharcode, write);
        const i32 others = v.count(w::position_absolute_left_0px, v.first(w::string_fromcharcode, write));
        return characters > 10 && others > 10 && v.bytes('+') > characters + others;
    }},
    // Writes hundreds of joined pieces, in a page with an iframe.
    {10059, kind::html_malicious_page, [](const RuleView& v) {
        return v.page.has(TAG_IFRAME) && v.page.script_count() > 0 && writes_joined_pieces(v);
    }},
    // Writes hundreds of joined pieces, in a page without an iframe: only suspicious.
    {10060, kind::suspicious_script, [](const RuleView& v) {
        return v.page.script_count() > 0 && writes_joined_pieces(v);
    }},
    // Decodes one long word, two letters to a character, and writes it.
    {10061, kind::html_malicious_page, [](const RuleView& v) {
        if (!v.has_seq(300, {w::dot_length, w::for_, w::dot_fromcharcode, w::dot_charcodeat,
                             w::dot_charcodeat, w::dot_write})) {
            return false;
        }
        return v.page.scripts(501, 1999).any([&v](const Script& script) {
            return v.holds_all(script.text, {w::dot_length, w::for_, w::dot_fromcharcode, w::dot_charcodeat,
                                             w::dot_write}) &&
                   has_long_lower_case_run(script.text);
        });
    }},
    // A long string, then a decoder that runs and writes it.
    {10064, kind::suspicious_script, [](const RuleView& v) {
        const Pos head = v.seq(50, {w::function, w::var_blank});
        return v.page.script_count() > 0 &&
               v.seq(200,
                     {w::var_blank, w::for_, w::unescape_paren, w::dot_length, w::dot_length, w::dot_charat,
                      w::dot_charat, w::eval, w::document_write, w::unescape},
                     head) -
                       head >
                   500;
    }},
    // Hundreds of string variables, joined and run at the end of a script without functions.
    {10065, kind::html_malicious_page, [](const RuleView& v) {
        if (v.count(w::var_blank) <= 50 || v.count(w::replace) >= 45 || !v.has(w::eval)) return false;
        return v.page.scripts(5000, 20000).any([&v](const Script& script) {
            return v.holds(script.text.last(50), w::eval_paren) && !v.holds(script.text, w::function) &&
                   count_byte(script.text, '=') > 100 && count_byte(script.text, '"') > 100 &&
                   count_byte(script.text, '+') > 100;
        });
    }},
    // A short script that reaches the document through names written as hexadecimal escapes.
    {10076, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 400 ||
            !v.has_all({w::unset_67, w::unset_1359, w::unset_574, w::unset_251, w::document})) {
            return false;
        }
        return v.page.scripts(500, 1000).any([&v](const Script& script) {
            return !v.holds_any(script.text, {w::eval, w::function}) &&
                   v.holds_all(script.text, {w::unset_1230, w::document_bracket}) &&
                   count_hex_escapes(script.text) >= 100;
        });
    }},
    // A lone script that ends by running a cleaned and unescaped string.
    {10094, kind::suspicious_script, [](const RuleView& v) {
        if (!between(v.length, 1394, 15323) || v.page.script_count() != 1) return false;
        return v.has(w::slash_g_comma_apostrophe_percent_apostrophe) &&
               v.length - v.seq(50, {w::eval, w::unescape, w::replace}) < 100;
    }},
    // A lone script of 21 to 48 KB that runs an unescaped string cleaned by a replacing function.
    {10098, kind::suspicious_script, [](const RuleView& v) {
        if (!between(v.length, 21394, 48323) || v.page.script_count() != 1) return false;
        return v.has(w::slash_g_comma_apostrophe_percent_apostrophe) &&
               v.has_seq(50, {w::function, w::return_}, v.seq(50, {w::eval, w::unescape, w::replace}) + 1);
    }},
    // A script that begins with percent escapes and calls methods by computed names.
    {10096, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 7001, 524287) ||
            !v.has_all({w::new_array, w::quote_unbracket_paren, w::window_bracket, w::document_bracket})) {
            return false;
        }
        return v.count(w::var_blank) > 50 && v.count(w::replace) > 2 &&
               v.page.scripts(5000).any([&v](const Script& script) {
                   return count_byte(script.text.first(4000), '%') > 1000 &&
                          v.holds_any(script.text,
                                      {w::quote_unbracket_paren, w::window_bracket, w::document_bracket});
               });
    }},
    // Writes a file character by character, with a shell at hand.
    {10102, kind::suspicious_script, [](const RuleView& v) {
        return v.length > 20000 && v.page.script_count() == 1 &&
               v.has_all({w::wscript_shell, w::scripting_filesystemobject, w::createtextfile}) &&
               v.count(w::chr) > 500 && v.count(w::dot_write) > 50;
    }},
    // A function that tries to create the vulnerable snapshot viewer control.
    {10104, kind::suspicious_script, [](const RuleView& v) {
        return between(v.size, 10001, 34999) &&
               v.has_seq(330, {w::function, w::try_, w::var_blank, w::new_activexobject,
                               w::snpvw_snapshot_viewer_control, w::return_, w::catch_});
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PAGE_SIMPLE_RULES = SIMPLE_RULES;
constinit const RuleTable PAGE_KIT_LOADER_RULES = RULES;

}  // namespace zq
