// Redirects, escaped phishing pages, scare pages and further downloader families.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// What follows the '=' in the last long meta content that is about as large as the script.
TextSpan refresh_target(const RuleView& v) {
    TextSpan target;
    for (const Node meta : start_tags(v, TAG_META)) {
        const TextSpan value = meta.attr(ATTR_CONTENT);
        if (value.len <= 64 || !between(v.length, value.len, 3 * value.len)) continue;
        if (const Pos equals = find(value.first(value.len / 2), "=")) target = value.from(*equals + 1);
    }
    return target;
}

// Whether the script has four or more functions of one mould that each show and fill an element, and no
// other.
bool repeats_display_function(const RuleView& v) {
    i32 functions = 0;
    for (Pos end = 0; functions < 10; ++functions) {
        const Pos start =
            v.seq(80, {w::function_blank, w::unset_1323, w::document, w::getelementbyid, w::unset_1323}, end);
        end = v.seq(25, {w::innerhtml, w::unset_190}, start);
        if (!end) break;
        if (!between(end - start, 180, 250) || v.count(w::innerhtml, start, end) != 2 ||
            v.count(w::display, start, end) != 4 || v.count(w::getelementbyid, start, end) != 1 ||
            v.has(w::function, start, end))
            return false;
    }
    return functions >= 4;
}

bool names_mail_providers(const RuleView& v) {
    return v.counts(w::gmail, 1, 3) &&
           each_occurs(v, v.count(w::gmail), {w::yahoo, w::aol, w::hotmail, w::other});
}

// The forms with a long start tag that post to a PHP page of a short name.
i32 count_php_forms(const RuleView& v) {
    return start_tags(v, TAG_FORM).count([&v](Node form) {
        const TextSpan action = form.attr(ATTR_ACTION);
        return between(form.length(), 351, 499) && between(action.len, 5, 32) && v.holds(action, w::dot_php);
    });
}

// clang-format off
constexpr Rule RULES[] = {
    // A stub that has rundll32 write and run a remote script.
    {20478, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 100, 1024) || !each_once(v, {w::exec, w::wscript_shell, w::createobject})) {
            return false;
        }
        const Pos run = v.first(w::exec);
        const Pos close = v.first(w::close, run);
        return close - run > v.length / 2 &&
               v.seq(200,
                     {w::rundll32, w::javascript, w::mshtml, w::runhtmlapplication, w::document_write,
                      w::script, w::http},
                     run) < close;
    }},
    // A redirect to a login page with a long made-up query.
    {20481, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 100, 1024)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos redirect = v.first(w::location);
        if (!(start < 10) || share_of_length(v, redirect - start) <= 80) return false;
        const Pos query = v.seq(50, {w::login, w::dot_php, w::unset_1316, w::true_, w::unset_1406});
        return query >= start && between(redirect - query, v.length / 3, v.length - 50);
    }},
    // A downloader among library code that shifts its names off an array.
    {20484, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 10240, 32768) || v.letters <= v.length / 2 ||
            !each_once(v, {w::dot_open, w::close, w::activexobject})) {
            return false;
        }
        const Pos list = v.first(w::new_array);
        return v.has_all({w::string_fromcharcode, w::dot_charcodeat, w::shift}) &&
               v.counts({{w::comma_16_close, 1, 2}, {w::push, 1, 3}, {w::array, 5, 14},
                         {w::function_blank, 11, 19}}) &&
               v.has_seq(40, {w::catch_, w::return_}) &&
               between(v.first(w::var_blank, list) - list, 200, 500);
    }},
    // A page that only redirects to one long address, by a meta element and by script.
    {20485, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 100, 10240) || v.page.element_count() >= 20 ||
            !between(v.page.script_count(), 1, 2) || !between(v.page.count(TAG_META), 1, 6)) {
            return false;
        }
        const Pos redirect = v.seq(50, {w::location, w::replace, w::window, w::location});
        const TextSpan target = refresh_target(v);
        return between(redirect, target.len, 3 * target.len) && contains(v.window(0, redirect), target);
    }},
    // A dropper that is one huge literal, decoded to a file and run.
    {20488, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 262144, 524288) || share_of_length(v, v.letters) <= 70) return false;
        const Pos file = v.seq(100, {w::scripting_filesystemobject, w::createtextfile, w::unset_473});
        const Pos decoder = v.first(w::dot_replace, file);
        const i32 lookups = v.count(w::indexof, decoder);
        return v.counts({{w::filesystemobject, 0, 4}, {w::unset_473, 0, 2}, {w::eval, 1, 1}}) && file < 100 &&
               share_of_length(v, decoder - file) > 90 && between(lookups, 4, 6) &&
               v.count(w::charat, decoder) == lookups && v.count(w::fromcharcode, decoder) < lookups &&
               v.has_seq(60, {w::while_, w::length, w::eval}, decoder) &&
               v.has_seq(400, {w::activexobject, w::unset_1605, w::wscript_shell, w::dot_run, w::close},
                         decoder);
    }},
    // A script of nothing but numeric assignments and sums.
    {20492, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 16384, 32768) || v.page.script_count() != 1) return false;
        const auto one_in = [&v](u8 byte, i32 most, i32 least) {
            return between(v.bytes(byte), v.length / most, v.length / least);
        };
        return between(share_of_length(v, v.letters), 16, 29) && between(share_of_length(v, v.digits), 21, 34) &&
               v.first(w::var_blank) < 10 && one_in(' ', 10, 4) && one_in('=', 25, 10) &&
               one_in('+', 30, 15) && one_in(',', 25, 10) && one_in('.', 200, 100) &&
               v.bytes('=') > v.bytes(',') &&
               v.counts({{w::var_blank, v.length / 250 + 1, v.length / 150 - 1},
                         {w::dot_open, 0, 3},
                         {w::dot_send, 0, 1}});
    }},
    // A small phishing form whose only script checks that the fields are filled.
    {20495, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 2000, 5000) || !between(v.length, 200, 500) ||
            !between(v.page.element_count(), 100, 300)) {
            return false;
        }
        const Pos check = v.first(w::function_blank);
        const Pos end = v.seq(15, {w::return_, w::true_}, check);
        const Node form = v.page.first(TAG_FORM);
        return v.page.counts({{TAG_SCRIPT, 2, 2}, {TAG_FORM, 2, 2}, {TAG_INPUT, 2, 5}}) &&
               v.counts(w::return_, 1, 3) && between(end - check, 200, 400) &&
               share_of_length(v, end - check) > 85 && v.has(w::alert, check, end) &&
               v.holds(form.attr(ATTR_ACTION), w::dot_php) && v.holds(form.attr(ATTR_ONSUBMIT), w::return_);
    }},
    // A login form written from escaped text by every script of the page.
    {20504, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4000, 6000) || !between(v.page.element_count(), 21, 49) ||
            share_of_content(v, v.length) >= 50) {
            return false;
        }
        const i32 scripts = v.page.count(TAG_SCRIPT) / 2;
        const Pos write = v.seq(25, {w::document_write, w::unescape});
        return scripts > 0 && each_occurs(v, scripts, {w::unescape, w::document_write}) &&
               v.seq(150,
                     {w::function_blank, w::login, w::unset_547, w::getelementbyid, w::style, w::visibility},
                     write) < v.seq(25, {w::document_write, w::unescape}, write + 1) &&
               v.has_seq(40, {w::form, w::action, w::dot_php}) &&
               between(share_of_content(v, v.bytes('%')), 31, 39);
    }},
    // A scare page that follows the mouse and reloads itself when the visitor tries to leave.
    {20505, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 8192, 16384) || !v.counts({{w::setinterval, 1, 4}, {w::innerhtml, 1, 2},
                                                          {w::settimeout, 1, 2}, {w::document, 0, 9}})) {
            return false;
        }
        const Pos mouse = v.seq(30, {w::document, w::mousemove, w::function, w::event});
        const Pos redirect = v.first(w::window_location, mouse);
        const Pos warning = v.seq(50, {w::document, w::contextmenu, w::function, w::alert}, redirect);
        return between(redirect - mouse, v.length / 5, v.length / 2) &&
               between(v.first(w::window_location, warning) - warning, v.length / 10, v.length / 4) &&
               v.has_seq(200, {w::beforeunload, w::settimeout, w::window_location, w::dot_htm,
                               w::beforeunload, w::null}) &&
               v.has_seq(
                   80, {w::window_location, w::dot_htm, w::slash_star_at_cc_on_blank_slash_star, w::dot_htm});
    }},
    // A small script that decodes its names with bit operators and calls them by index.
    {60262, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 2048, 8192, 128) &&
               v.has_all({w::fromcharcode, w::parseint, w::unset_806}) &&
               v.counts({{w::this_, 1, 5}, {w::split, 1, 5}, {w::length, 2, 6}}) && between(v.ifs(), 5, 11) &&
               between(v.loops(), 3, 7) &&
               has_each_pattern(
                   v, {PUNCT_UNBRACKET_OPEN, PUNCT_BRACKET_QUOTE, PUNCT_CLOSE_PLUS, PUNCT_CLOSE_UNBRACKET,
                       PUNCT_OPEN_QUOTE, PUNCT_QUOTE_DOT, PUNCT_BIT_OPERATOR});
    }},
    // A script that fetches a text, decrypts it and evaluates it.
    {60263, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 2048, 6144, 128) &&
               v.has_all({w::http, w::eval, w::shell, w::charat, w::replace, w::fromchar, w::responsetext}) &&
               v.counts({{w::function, 1, 6}, {w::wscript, 1, 6}}) && between(v.ifs(), 1, 4) &&
               between(v.loops(), 1, 4) && has_each_pattern(v, {PUNCT_BIT_OPERATOR, PUNCT_OPEN_NEW});
    }},
    // A commented or escaped downloader that also writes to the registry.
    {60264, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script_file(v, 4096, 16384) && v.content.len > v.length &&
               v.has_all({w::savetofile, w::regwrite, w::stream, w::xmlhttp, w::activex, w::wscript,
                          w::msxml2, w::adodb, w::shell}) &&
               v.has_any({w::responsetext, w::responsebody}) && v.has_any({w::substr, w::substring}) &&
               v.has_any({w::exec, w::dot_run});
    }},
    // A downloader spread over dozens of functions, with eval and computed calls.
    {60265, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script_file(v, 8192, 32768) &&
               v.has_all({w::eval, w::http, w::adodb, w::typeof_, w::fromcharcode}) &&
               v.counts(w::function_blank, 30, 80) && between(v.loops(), 1, 4) &&
               has_each_pattern(
                   v, {PUNCT_APPEND_QUOTE, PUNCT_UNBRACKET_OPEN, PUNCT_BRACKET_QUOTE, PUNCT_CLOSE_PLUS,
                       PUNCT_CLOSE_UNBRACKET, PUNCT_UNBRACKET_PLUS, PUNCT_QUOTE_DOT, PUNCT_UNBRACKET_BRACKET,
                       PUNCT_EQUALS_DIGIT, PUNCT_QUOTE_DIGIT, PUNCT_LONG_NUMBER});
    }},
    // A large embedded file with a few lines that decode and save it.
    {60266, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script_file(v, 102400, 204800) && v.content.len > v.length &&
               v.has_all({w::shell, w::adodb, w::charat, w::activex, w::fromcharcode}) &&
               v.has_any({w::substring, w::substr}) &&
               v.counts({{w::this_, 1, 5}, {w::text, 1, 5}, {w::wscript, 1, 5}, {w::function, 1, 5},
                         {w::new_blank, 1, 10}, {w::var_blank, 5, 15}}) &&
               v.ifs() < 2 && v.patterns(PUNCT_UNBRACKET_OPEN) > 0;
    }},
    // A downloader into a special folder whose strings are reversed.
    {60270, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 1024, 4096, 128) &&
               v.has_all({w::dot_run, w::split, w::substr, w::activex, w::reverse, w::savetofile,
                          w::responsebody, w::getspecialfolder}) &&
               between(v.ifs(), 6, 14) && v.loops() < 2;
    }},
    // An escaped downloader that saves under a random name in a special folder.
    {60273, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script_file(v, 1024, 4096) && v.content.len > v.length &&
               v.has_none({w::html, w::document}) &&
               v.has_all({w::dot_run, w::adodb, w::shell, w::msxml2, w::substr, w::random, w::activex,
                          w::xmlhttp, w::wscript, w::savetofile, w::responsebody, w::getspecialfolder}) &&
               v.loops() < 2 && has_each_pattern(v, {PUNCT_UNBRACKET_OPEN, PUNCT_BRACKET_QUOTE});
    }},
    // Lists of character codes that are evaluated behind one test.
    {20508, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2048, 5000) || v.page.element_count() >= 30 || v.page.count(TAG_SCRIPT) >= 8) {
            return false;
        }
        return between(v.bytes(','), v.length / 8, v.length / 4) &&
               v.counts({{w::eval, 1, 5}, {w::string_fromcharcode, 1, 3}, {w::if_paren, 1, 1}}) &&
               share_of_length(v, v.digits) > 50 && share_of_length(v, v.letters) < 30 &&
               between(v.first(w::var_blank) - v.first(w::string_fromcharcode), 1024, 2048) &&
               v.seq(100, {w::if_paren, w::eval}) > v.length / 2;
    }},
    // A whole coin-mining library, and the call that starts it.
    {20512, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 102400, 1048576) || !v.has_all({w::cryptonight, w::use_strict, w::coinhive})) {
            return false;
        }
        const Pos miner = v.seq(60, {w::miner, w::function, w::param, w::param, w::this_});
        const Pos end = v.seq(200, {w::coinhive, w::start}, miner + 102400);
        const Pos start = (miner - 100).at_least(0);
        const Pos request = v.seq(80, {w::xmlhttp, w::addeventlistener, w::load, w::function},
                                  v.seq(40, {w::prototype, w::start, w::function}, start));
        const Pos worker = v.seq(80, {w::createobjecturl, w::blob, w::responsetext}, request);
        return between(v.count(w::anonymous, miner, end), 1, 3) && between(end - miner, 102400, 150000) &&
               between(v.count(w::use_strict, start, end), 1, 3) && v.first(w::cryptonight, start) < end &&
               v.seq(60, {w::bind, w::open, w::get}, worker) < end && share_of_length(v, v.digits) < 5 &&
               v.punctuation > 3 * v.digits;
    }},
    // A large salted literal that is cleaned and evaluated after a sleep.
    {60274, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 32768, 131072, 128) && between(v.bytes('['), 1, 4) &&
               between(v.bytes('{'), 6, 14) && v.has_none({w::html, w::document}) &&
               v.counts({{w::eval_paren, 1}, {w::len, 1, 3}, {w::replace, 1, 3}, {w::wscript, 1, 3},
                         {w::sleep, 1, 3}, {w::regexp, 1, 3}, {w::var_blank, 1, 10}}) &&
               between(v.loops(), 1, 3) && between(v.ifs(), 1, 5);
    }},
    // A dropper that decodes an embedded file into a special folder.
    {60275, kind::script_obfuscated, [](const RuleView& v) {
        return is_bare_script_file(v, 32768, 524288) && v.has_none({w::html, w::document}) &&
               v.has_all({w::activex, w::substring, w::savetofile, w::fromcharcode, w::getspecialfolder}) &&
               v.counts({{w::write, 1, 3}, {w::adodb, 1, 3}, {w::shell, 1, 3}, {w::wscript, 1, 3},
                         {w::function, 1, 3}, {w::var_blank, 5, 15}}) &&
               v.ifs() < 2 && v.loops() > 3 && between(v.patterns(PUNCT_ASSIGN_QUOTE), 1, 3);
    }},
    // A packed loader of a remote script at the end of a script file, once for each known name in it.
    {[](const RuleView& v) -> Detection {
        if (!between(v.length, 800, 524288) || v.page.element_count() >= 8) return {};
        const Pos packer = v.first(w::function_p_a_c_k_e_comma, std::max(v.length - 4096, 1));
        const Pos split = v.first(w::dot_split, packer);
        const Pos names = split - 300;
        if (!between(split - packer, 400, 2048) ||
            !each_once(v, {w::script, w::createelement, w::unset_97, w::getelementsbytagname, w::parentnode},
                       names, split)) {
            return {};
        }
        const i32 decoders = v.count(w::fromcharcode, names, split);
        const i32 patterns = v.count(w::regexp, names, split);
        if (decoders > 1 || v.count(w::parseint, names, split) != decoders || patterns > 1 ||
            v.count(w::eval, names, split) != patterns) {
            return {};
        }
        const i32 known =
            contains(v.slice(names, split), t::unset_89) + contains(v.slice(names, split), t::unset_97);
        return known > 0 ? Detection{20515, kind::script_downloader, known} : Detection{};
    }},
    // A phishing script with one function of the same mould for each provider's form.
    {20520, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 600, 1048576)) return false;
        const i32 fills = v.count(w::innerhtml);
        return fills > 6 && v.count(w::unset_1323) >= fills && v.count(w::function_blank) >= fills / 2 &&
               repeats_display_function(v);
    }},
    // A phishing page with one form and a choice of mail providers.
    {20522, kind::html_malicious_page, [](const RuleView& v) {
        return between(v.content.len, 4096, 32768) && between(v.length, 100, 300) &&
               between(v.page.element_count(), 100, 200) &&
               v.page.counts({{TAG_FORM, 1, 4}, {TAG_IMG, 0, 29}, {TAG_INPUT, 0, 7}}) &&
               names_mail_providers(v) && count_php_forms(v) > 0;
    }},
    // A phishing page with a form for each of the mail providers it offers.
    {20525, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 4096, 32768) || !between(v.length, 100, v.content.len / 8) ||
            !between(v.page.element_count(), 100, 400)) {
            return false;
        }
        const i32 form_tags = v.page.count(TAG_FORM);
        return between(form_tags, 4, 12) &&
               v.page.counts({{TAG_IMG, 0, 29}, {TAG_INPUT, 2 * form_tags, 4 * form_tags}}) &&
               names_mail_providers(v) && count_php_forms(v) == form_tags / 2;
    }},
    // One known phishing page with a long labelled form.
    {20533, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 16384, 32768) || v.length >= 2048 || v.page.count(TAG_FORM) != 2) {
            return false;
        }
        const i32 inputs = v.page.count(TAG_INPUT);
        const i32 scripts = v.page.script_count();
        const TextSpan action = v.page.first(TAG_FORM).attr(ATTR_ACTION);
        return between(inputs, 11, 19) && scripts >= 5 &&
               v.page.counts({{TAG_LABEL, 2 * inputs - 2, 2 * inputs + 2},
                            {TAG_SCRIPT, 4 * scripts, 6 * scripts}}) &&
               v.counts(w::var_blank, 1, 3) && between(action.len, 5, 15) && v.holds(action, w::dot_php) &&
               v.checksum(v.text) == 0x6fb502c4;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_REDIRECT_RULES = RULES;

}  // namespace zq
