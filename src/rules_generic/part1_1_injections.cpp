// Iframes written by injected scripts, and the small decoders that hide them.
#include "rules_generic/tables.h"

namespace zq {
namespace {

// Whether the markup is one flat iframe (no width but some height, or the reverse) with a relative source.
bool is_flat_iframe(const RuleView& v, TextSpan markup) {
    // The parser sees nothing of what follows a zero byte.
    u8 copy[100] = {};
    std::memcpy(copy, markup.ptr, text_find_byte(markup, 0));
    HtmlDocument* document = nullptr;
    const ScopeExit destroy([&] { html_destroy_document(document, v.host()); });
    Status status = html_create_document(&document, *v.context().html_tables, v.host());
    if (!failed(status)) status = html_parse_document(*document, {copy, markup.len});
    if (failed(status)) {
        v.fail(status);
        return false;
    }

    const Page snippet(document, v.keywords());
    const Node frame = snippet.first(TAG_IFRAME);
    const bool flat =
        (frame.width() == 0 && frame.height() >= 2) || (frame.width() >= 2 && frame.height() == 0);
    if (snippet.element_count() != 2 || !flat || frame.has(ATTR_ID)) return false;
    const Url source = frame.url(ATTR_SRC);
    if (failed(snippet.status())) v.fail(snippet.status());
    return source.scheme() == SCHEME_NONE && !source.value().empty();
}

// The first "www." from 200 bytes before a written click-tracking address on.
Pos host_near_click_address(const RuleView& v, Pos address) {
    return v.first(w::www_dot, address - 200);
}

Pos written_click_address(const RuleView& v) {
    return v.has(w::document_cookie) ? v.seq(200, {w::document_write_paren, w::query_click_eq}) : Pos();
}

bool writes_flat_iframes(const RuleView& v) {
    if (v.length >= 5000) return false;
    // The first search starts at the host name that cleared the page of 30141, when there is one.
    if (!v.chain(24, {w::document_write, w::tag_iframe},
                 host_near_click_address(v, written_click_address(v)).or_else(0)))
        return false;
    i32 frames = 0;
    for (Pos end = 0; end && !failed(v.failure());) {
        const Pos frame = v.chain(24, {w::document_write, w::tag_iframe}, end);
        end = v.first(w::quote_close_semi, frame);
        if (between(end - frame, 11, 99) && is_flat_iframe(v, v.slice(frame, end))) ++frames;
    }
    return frames >= 4 || (frames == 3 && !v.page.has_any({TAG_HTML, TAG_BODY, TAG_TABLE}));
}

// Where injectors put their script: right after the body tag or the head, or before everything.
bool script_is_injected_early(const RuleView& v) {
    const Node script = v.page.first(TAG_SCRIPT);
    return v.type == CT_JAVASCRIPT || v.page.first(TAG_BODY).next().is(TAG_SCRIPT) ||
           v.page.first(TAG_HEAD).next_same().next().is(TAG_SCRIPT) || (script && !script.prev());
}

// clang-format off
constexpr Rule RULES[] = {
    // A short script that writes a sized frame pointing at a traffic distributor.
    {50031, kind::html_injected_script, [](const RuleView& v) {
        return v.script_holds(140, 300,
                              {w::document_write_paren, w::in_cgi, w::tag_iframe_src, w::height, w::width});
    }},
    // A GIF image with a short script appended that writes a sized frame to a traffic distributor.
    // The word that it rules out has no text yet, so that check is empty today.
    {30081, kind::html_injected_iframe, [](const RuleView& v) {
        return v.magic == MAGIC_GIF && !v.holds(v.content, w::unset_905) &&
               v.script_holds(140, 300, {w::document_write_paren, w::in_cgi, w::height, w::width});
    }},
    // A cookie-gated write of a click-tracking address on a bare host name.
    {30141, kind::html_injected_iframe, [](const RuleView& v) {
        const Pos address = written_click_address(v);
        return address && !(host_near_click_address(v, address) <= address);
    }},
    // An iframe posing as a social widget, whose address ends in a numeric "i=" parameter.
    {30286, kind::html_injected_iframe, [](const RuleView& v) {
        const Pos query =
            v.seq(200, {w::tag_iframe, w::name, w::twitter, w::height, w::width, w::dot_html_query});
        if (!(query + 8 < v.length) || !v.matches(query + 6, "i=")) return false;
        const TextSpan value = v.window(query + 8, 10);
        const i32 end = text_skip_class(value, CC_DIGIT);
        return end == value.len || value[end] == '>' || value[end] == '"';
    }},
    // A hidden, absolutely placed iframe that loads a "counter" script.
    {30289, kind::html_injected_iframe, [](const RuleView& v) {
        return v.has_seq(200, {w::iframe, w::counter, w::dot_php, w::style, w::visibility, w::hidden,
                               w::position, w::absolute, w::width, w::height});
    }},
    // A small script that writes several flat iframes with relative addresses.
    {10006, kind::html_malicious_page, writes_flat_iframes},
    // A list of character codes handed straight to eval.
    // The word that it rules out after the call has no text yet, so that check is empty today.
    {208, kind::script_encrypted, [](const RuleView& v) {
        if (v.content.len <= 1000) return false;
        const Pos call = v.chain(30, {w::eval, w::string_fromcharcode});
        const Pos marker = v.first(w::n100_111_99_117_109_101_110_116, call);
        return marker - call < 500 && v.find_bytes(marker, 1102, "))") - call < 1100 &&
               v.has_none({w::unset_418, w::unset_457, w::unset_339, w::unset_1257, w::unset_1528,
                           w::unset_263, w::unset_6, w::unset_1131, w::unset_1162, w::unset_199,
                           w::unset_1486, w::unset_1152, w::jquery, w::unset_1414}) &&
               !v.has(w::unset_919, call, call + 400);
    }},
    // Markers of known script encrypters.
    {289, kind::script_encrypted, [](const RuleView& v) {
        return v.has_any(
            {w::n60_105_102_114_97_109_101_32_115, w::n3c696672616d65207372633d, w::eq_crs_emarfi_tag});
    }},
    // A loop that parses slices of a string into characters and writes the result.
    // Its exclusion list names only words without a text, so that check is empty today.
    {298, kind::script_encrypted, [](const RuleView& v) {
        return v.magic != MAGIC_PDF &&
               (v.has(w::n3c696672616d65) || v.has_all({w::n3c736372697074, w::n646f63756d656e74})) &&
               v.has_seq(299, {w::parseint, w::function, w::var_blank, w::for_, w::dot_length,
                            w::string_fromcharcode, w::dot_substr}) &&
               v.has_all({w::document_write, w::dot_substr, w::string_fromcharcode, w::parseint}) &&
               v.has_none({w::unset_1485, w::unset_517, w::unset_705, w::unset_1375, w::unset_1351,
                           w::unset_387, w::unset_57, w::unset_1235, w::unset_195, w::unset_335});
    }},
    // A bare script of one fixed size that decodes base64 and writes it.
    {313, kind::script_encrypted, [](const RuleView& v) {
        return between(v.size, 9751, 9849) && v.page.has(TAG_SCRIPT) &&
               !v.page.has_any({TAG_HTML, TAG_BODY, TAG_APPLET, TAG_HEAD, TAG_TITLE}) &&
               v.has_all({w::n0123456789_plus_slash_eq, w::dot_length, w::dot_indexof, w::dot_substr,
                          w::dot_fromcharcode, w::document_write, w::string_dot});
    }},
    // One decoder's exact alternation of character codes and replacements, ending in eval.
    {55, kind::script_encrypted, [](const RuleView& v) {
        return v.in_order({w::string_dot,       w::dot_fromcharcode, w::replace,          w::replace,
                           w::replace,          w::replace,          w::replace,          w::string_dot,
                           w::dot_fromcharcode, w::string_dot,       w::dot_fromcharcode, w::replace,
                           w::replace,          w::replace,          w::replace,          w::string_dot,
                           w::dot_fromcharcode, w::string_dot,       w::dot_fromcharcode, w::string_dot,
                           w::dot_fromcharcode, w::replace,          w::string_dot,       w::dot_fromcharcode,
                           w::replace,          w::dot_fromcharcode, w::string_dot,       w::eval}) &&
               v.has_none({w::version, w::function_p_a_c_k_e_comma, w::dictionary, w::unset_1516,
                           w::undefined, w::comma_16_close});
    }},
    // Character codes that are run or written, beside a telling run of codes.
    // Its exclusion list names only words without a text, so that check is empty today.
    {209, kind::suspicious_script, [](const RuleView& v) {
        return v.has_any({w::eval, w::document_write}) &&
               v.has_all({w::string_fromcharcode, w::n105_102_114_97_109_101}) &&
               v.has_none(
                   {w::unset_1162, w::unset_1804, w::unset_881, w::unset_1372, w::unset_1550, w::unset_806});
    }},
    // An untitled, empty page of one fixed size whose script shifts character codes.
    {377, kind::html_encoded_redirect, [](const RuleView& v) {
        return between(v.size, 901, 949) &&
               !v.page.has_any({TAG_A, TAG_TABLE, TAG_FRAME, TAG_DIV, TAG_LINK, TAG_IMG, TAG_TITLE}) &&
               v.page.has_all({TAG_HTML, TAG_HEAD, TAG_META, TAG_SCRIPT}) &&
               v.has_all({w::dot_length, w::dot_fromcharcode, w::dot_charcodeat}) &&
               v.has_none({w::substr, w::unset_952});
    }},
    // An empty page that mixes a JavaScript and a VBScript decoder.
    {468, kind::html_encoded_exploit, [](const RuleView& v) {
        return between(v.size, 2501, 7499) &&
               !v.page.has_any(
                   {TAG_A, TAG_TABLE, TAG_FRAME, TAG_DIV, TAG_LINK, TAG_IMG, TAG_META, TAG_HEAD}) &&
               v.page.has_all({TAG_HTML, TAG_BODY, TAG_SCRIPT}) &&
               v.has_all({w::dot_substring, w::string_dot, w::do_while, w::document_write, w::execute,
                          w::catch_, w::chr, w::left, w::len});
    }},
    // A known decoder that slices its data and writes the characters.
    {406, kind::html_encoded_exploit, [](const RuleView& v) {
        return v.has_all({w::slice, w::document_write, w::dot_fromcharcode, w::xxtea_decrypt});
    }},
    // A function that tries one control after another to fetch an executable.
    {430, kind::script_packed, [](const RuleView& v) {
        if (v.length < 2049 || v.size >= 65536) return false;
        const Pos attempt =
            v.seq(500, {w::function, w::createo_paren, w::createo_paren, w::else_, w::createo_paren});
        return attempt >= 501 && !is_letter(v.at(attempt - 1)) && v.has(w::activex) &&
               (v.has(w::dot_exe) || v.has_seq(100, {w::location, w::href, w::http}, attempt - 500));
    }},
    // A tiny script that hands an executable to an exploitable call.
    {432, kind::script_packed, [](const RuleView& v) {
        return v.size < 2200 && v.has(w::downloadandinstall) && v.has_any({w::dot_exe, w::dot_cab}) &&
               v.has_none({w::unset_186, w::unset_1382, w::quote_unbracket_paren});
    }},
    // A script that probes the browser and its plug-ins before it writes.
    {515, kind::suspicious_script, [](const RuleView& v) {
        return v.has_all({w::plugindetect, w::getversion, w::adobereader, w::shockwaveflash, w::quicktime,
                          w::useragent, w::navigator, w::document_write});
    }},
    // A packed script with a known malicious word in its word list.
    {398, kind::script_packed, [](const RuleView& v) {
        return v.has_all({w::function_p_a_c_k_e_comma, w::bar_shellcode_bar});
    }},
    // A packed script with a short word list that holds a no-op sled.
    // The word that it rules out has no text yet, so that check is empty today.
    {399, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::function_p_a_c_k_e_comma, w::bar_u9090_bar}) && v.bytes('|') < 150 &&
               !v.has(w::unset_412);
    }},
    // A small packed script that creates automation objects.
    // Its exclusion list names only words without a text, so that check is empty today.
    {400, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::function_p_a_c_k_e_comma, w::bar_savetofile_bar}) &&
               v.has_any({w::activexobject, w::createobject}) &&
               v.has_none({w::unset_503, w::unset_1449, w::unset_394}) && v.bytes('|') < 200;
    }},
    // Markers of five known threats.
    // This one's exclusion list names only words without a text, so that check is empty today.
    {203, kind::script_known_threat, [](const RuleView& v) {
        return v.has(w::windows_scripting_host_settings) && v.has_none({w::unset_517, w::unset_426});
    }},
    // Another of these markers. The word that it rules out has no text yet, so that check is empty today.
    {236, kind::script_known_threat, [](const RuleView& v) {
        return v.has_all({w::kj_start_paren_close, w::kjappendto}) && !v.has(w::unset_1021);
    }},
    {237, kind::script_known_threat, [](const RuleView& v) {
        return v.has_any({w::love_letter_for_you_txt_vbs, w::backslash_backslash_kak_hta, w::mskernel32_vbs,
                          w::annakournikova_jpg_vbs});
    }},
    {238, kind::script_known_threat, [](const RuleView& v) {
        return v.has(w::slash_star_lgpl_try_window_onload);
    }},
    // Another of these markers. The words whose counts it bounds have no text yet, so that check is empty today.
    {63, kind::script_known_threat, [](const RuleView& v) {
        return v.has_all({w::slash_star_gnu_gpl_try_window_onload,
                          w::slash_ig_comma_blank_apostrophe_apostrophe}) &&
               !(v.size > 100000 && v.count(w::unset_586) > 30 && v.count(w::unset_549) > 30);
    }},
    // Escaped code whose percent signs are put back by a replacement before it runs.
    {80, kind::script_encrypted, [](const RuleView& v) {
        return v.in_order(
            {w::eval_unescape_paren, w::replace, w::apostrophe_percent_apostrophe, w::slash_g_close});
    }},
    // A split list of character codes, written by a script in an injector's place.
    {83, kind::script_encrypted, [](const RuleView& v) {
        return script_is_injected_early(v) &&
               v.has_seq(259, {w::dot_split, w::var_blank, w::unset_1426, w::dot_length, w::string_fromcharcode,
                            w::document_write}) &&
               !v.has_seq(259,
                       {w::dot_split, w::var_blank, w::unset_1426, w::string, w::array, w::dot_length}) &&
               !v.has_seq(259, {w::dot_split, w::reverse, w::var_blank, w::unset_1426, w::array, w::dot_length});
    }},
    // A known decoder that replaces, unescapes and runs.
    {84, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all(
            {w::quote_version_paren_close_plus_quote, w::eval, w::unescape, w::slash_g_close, w::replace});
    }},
    // A long literal, then one replacement, eval and unescape in quick succession.
    // The words and chains that it rules out all need a word without a text, so those checks are empty today.
    {87, kind::script_encrypted, [](const RuleView& v) {
        if (v.count(w::replace) >= 10) return false;
        const Pos decode = v.seq(50, {w::replace, w::eval, w::unescape});
        return decode >= 301 && v.has_seq(39, {w::function, w::var_blank, w::var_blank}) &&
               !v.has(w::var_blank, decode - 300, decode) &&
               !v.has_seq(69, {w::replace, w::eval_unescape_paren, w::unset_1296}) &&
               v.has_none({w::unset_838, w::unset_349}) &&
               !v.has_all({w::unset_930, w::unset_447, w::unset_1742});
    }},
    // A function that writes one parsed character code, called over a split list.
    {88, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(89,
                      {w::function, w::document_write, w::string_fromcharcode, w::parseint, w::var_blank}) &&
               v.has_seq(59, {w::var_blank, w::dot_split, w::for_, w::dot_length});
    }},
    // A function that unescapes its argument and runs it after a replacement.
    {90, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(44, {w::function, w::unescape}) &&
               v.has_seq(59, {w::replace, w::eval_paren, w::slash_g_close});
    }},
    // An inline base64 decoder that runs its output.
    {93, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(299, {w::var_blank, w::var_blank, w::for_, w::var_blank, w::dot_length, w::dot_indexof,
                            w::dot_charat, w::dot_indexof, w::dot_charat, w::dot_indexof, w::dot_charat,
                            w::dot_indexof, w::dot_charat, w::string_fromcharcode, w::eval});
    }},
    // A character-by-character substitution whose result is unescaped and run.
    // The words, chain and count that it rules out all need a word without a text, so those checks are empty today.
    {94, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(129, {w::function, w::for_, w::dot_length, w::dot_charat, w::else_, w::dot_charat,
                            w::unescape, w::eval_paren}) &&
               !v.has_seq(19, {w::unset_600, w::unset_751}) && v.has_none({w::unset_1530, w::unset_189}) &&
               v.count(w::unset_1248) < 5;
    }},
    // The writer of 88, called from a while loop.
    {96, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(99, {w::function, w::document_write, w::string_fromcharcode, w::parseint}) &&
               v.has_seq(69, {w::var_blank, w::dot_split, w::var_blank, w::while_, w::dot_length});
    }},
    // Unescaped code tried through eval several times over, with a redirect as the fallback.
    {98, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(199, {w::unescape, w::dot_charat, w::dot_charat, w::try_, w::catch_, w::try_,
                            w::eval_paren, w::catch_, w::location, w::try_, w::eval_paren});
    }},
    // Markup taken from an element, cleaned by a replacement, unescaped and written.
    {103, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(109, {w::document_write_paren, w::unescape, w::document_getelementbyid,
                            w::dot_innerhtml, w::replace, w::slash_g_comma});
    }},
    // A substitution alphabet looked up character by character and written.
    // The word that it rules out has no text yet, so that check is empty today.
    {110, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(144, {w::indexof, w::dot_charat, w::dot_charat, w::dot_charat, w::dot_substring,
                            w::dot_charat, w::document_write}) &&
               !v.has(w::unset_1713) && (!between(v.length, 1500, 2500) || v.page.has(TAG_NOSCRIPT));
    }},
    // An array of character codes joined in a loop and run.
    {111, kind::script_encrypted, [](const RuleView& v) {
        return v.has_seq(39, {w::var_blank, w::var_blank, w::new_array}) &&
               v.has_seq(149, {w::for_, w::dot_length, w::string_fromcharcode, w::eval}) &&
               !v.has_seq(149, {w::for_, w::dot_length, w::dot_split, w::string_fromcharcode, w::eval}) &&
               v.has_none({w::unset_1299, w::yahoo, w::unset_1145, w::unset_600, w::date, w::display,
                           w::unset_1784, w::try_, w::unset_851, w::base64, w::google});
    }},
    // Strings salted with junk that global replacements remove, around a code-shifting function.
    {107, kind::script_packed, [](const RuleView& v) {
        return v.has_seq(299, {w::replace, w::slash_g_comma, w::function, w::string_fromcharcode, w::dot_charcodeat,
                  w::dot_split, w::replace, w::slash_g_comma, w::var_blank, w::replace, w::slash_g_comma});
    }},
    // A bare decoder of one fixed size that runs unescaped code.
    {435, kind::script_packed, [](const RuleView& v) {
        return between(v.size, 8001, 8499) && !v.page.has_any({TAG_HTML, TAG_A, TAG_IMG, TAG_TABLE}) &&
               v.has_all({w::eval_unescape_paren, w::dot_length, w::dot_charcodeat, w::string_dot,
                          w::dot_fromcharcode, w::replace, w::function});
    }},
    // A known encoded opening that is written into the page.
    // Its exclusion list names only words without a text, so that check is empty today.
    {407, kind::script_packed, [](const RuleView& v) {
        return v.has_all({w::brace_var_s1_unescape_s_substr_0_s_close_close, w::document_write}) &&
               v.has_none({w::unset_338, w::unset_722, w::unset_592, w::unset_140, w::unset_1802,
                           w::unset_556, w::unset_59, w::unset_827, w::unset_762});
    }},
    // Unescaped code run after a replacement, beside a known marker.
    {12, kind::suspicious_script, [](const RuleView& v) {
        return v.has_all({w::slash_g_comma_quote_percent_quote, w::eval_unescape_paren, w::replace});
    }},
    // A tiny decoder that takes its data from an element of the page.
    {439, kind::script_packed, [](const RuleView& v) {
        return v.size < 1010 &&
               v.has_all({w::unset_1776, w::document_getelementbyid, w::dot_innerhtml, w::replace,
                          w::dot_fromcharcode, w::dot_charcodeat, w::dot_split, w::dot_length});
    }},
    // A decoding loop with eval, beside a known marker.
    // The word that it rules out has no text yet, so that check is empty today.
    {497, kind::suspicious_script, [](const RuleView& v) {
        return v.has_all({w::arguments_callee_tostring, w::eval, w::for_, w::dot_length}) &&
               !v.has(w::unset_1382);
    }},
    // The marker of a known packer.
    // Its exclusion list names only words without a text, so that check is empty today.
    {440, kind::script_packed, [](const RuleView& v) {
        return v.has(w::eval_function_m_c_h_function_z_i_close) &&
               v.has_none({w::unset_1554, w::unset_1356, w::unset_1132}) && v.count(w::src_http_1251) < 200;
    }},
    // A packed script that is almost all backslash escapes.
    // Its exclusion list names only words without a text, so that check is empty today.
    {23, kind::script_packed, [](const RuleView& v) {
        return v.size < 20000 && v.has(w::function_p_a_c_k_e_comma) && 70 * v.bytes('e') < v.bytes('\\') &&
               v.has_none({w::unset_660, w::unset_999});
    }},
    // An object element given a class id at run time, then used to create an HTTP downloader.
    {409, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all({w::classid, w::createobject, w::dot_setattribute, w::document_createelement,
                          w::microsoft_xmlhttp}) &&
               v.has_seq(300,
                         {w::document_createelement, w::dot_setattribute, w::classid, w::activexobject}) &&
               v.has_none({w::unset_521,  w::unset_1276, w::unset_434,  w::unset_1732, w::unset_165,
                           w::unset_1191, w::unset_334,  w::unset_751,  w::unset_1416, w::unset_1424,
                           w::yahoo,      w::unset_1022, w::unset_522,  w::unset_600,  w::unset_1174,
                           w::unset_1155, w::unset_639,  w::unset_1283, w::unset_758,  w::unset_1367});
    }},
    // Unescaped data written to a file in a special folder and run.
    {411, kind::script_encrypted, [](const RuleView& v) {
        return v.has_all(
                   {w::createtextfile, w::createobject, w::unescape, w::dot_open, w::getspecialfolder}) &&
               v.has_none({w::unset_945, w::prototype, w::unset_165, w::unset_1138, w::unset_1544}) &&
               (v.has_any({w::dot_run, w::shellexecute}) || v.has_seq(100, {w::unset_1177, w::unset_846}));
    }},
    // Markers of three known encoders.
    // Its exclusion list names only words without a text, so that check is empty today.
    {442, kind::script_packed, [](const RuleView& v) {
        return v.has(w::percent_u0c0c_u0c0c) && v.has_any({w::unset_1582, w::heapspray, w::dot_length}) &&
               v.has_none({w::unset_1382, w::unset_987});
    }},
    {412, kind::script_encrypted, [](const RuleView& v) {
        return v.has(w::function_w_i_s_e_for_s_0_s_w_close);
    }},
    {503, kind::suspicious_script, [](const RuleView& v) { return v.has(w::function_h_u_n_t_e_r_close); }},
    // A page that writes a file to disk through a stream object.
    // Two of its exclusion lists and both counts name only words without a text, so those checks are empty today.
    {480, kind::script_infector, [](const RuleView& v) {
        return v.page.element_count() >= 3 && v.has_all({w::adodb_stream, w::dot_responsebody}) &&
               v.has_none({w::unset_1531, w::unset_345}) &&
               v.has_any({w::shell_application, w::dot_exe_quote}) &&
               v.has_none({w::unset_1623, w::unset_1188, w::unset_800,  w::unset_326,      w::unset_938,
                           w::unset_87,   w::unset_348,  w::unset_1521, w::unset_1125,     w::unset_301,
                           w::unset_42,   w::unset_654,  w::unset_224,  w::unset_508,      w::unset_1258,
                           w::unset_1025, w::unset_1195, w::unset_1588, w::unset_571,      w::unset_600,
                           w::unset_1012, w::unset_772,  w::unset_732,  w::unset_1136,     w::unset_165,
                           w::websocket,  w::unset_1005, w::dictionary, w::downloadstring, w::unset_934,
                           w::unset_1527, w::unset_734,  w::unset_1524}) &&
               v.count(w::unset_196) < 5 && v.count(w::unset_1275) < 5 &&
               v.has_none({w::unset_1218, w::unset_822, w::unset_650, w::unset_283, w::unset_1540,
                           w::unset_697, w::unset_1002});
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_INJECTION_RULES = RULES;

}  // namespace zq
