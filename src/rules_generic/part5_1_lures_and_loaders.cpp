// Phishing forms, browser lockers, injected loaders and downloaders that evaluate what they fetch.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// Whether the first list in a short form that names a mail provider names little else.
bool offers_mail_providers(const RuleView& v) {
    const Node form = v.page.first(TAG_FORM);
    if (!(form.length() < 100) || !form.next_same().is_end()) return false;
    return lists_mail_providers(v, form.offset(), form.next_same().offset(), 400, 1024);
}

// The address of a script element that loads the library or one of its plug-ins; empty for any other.
TextSpan library_address(const RuleView& v, Node script) {
    const Url source = script.url(ATTR_SRC);
    const bool is_library = script.has(ATTR_TYPE) && source.extension() == EXT_JS && source.file().len < 30 &&
                            v.holds(source.file(), w::jquery);
    return is_library ? source.value() : TextSpan();
}

bool loads_drop_down_plugin(const RuleView& v) {
    bool after_library = false;
    for (const Node script : start_tags(v, TAG_SCRIPT, 20)) {
        const TextSpan address = library_address(v, script);
        if (after_library) return v.holds_in_order(address, {w::ddslick, w::dot_min});
        after_library = v.holds(address, w::dot_min);
    }
    return false;
}

bool poses_as_shared_document(const RuleView& v) {
    const TermText term(t::sign_in_with_your_email_address_blank);
    const TextSpan prompt = term.span().first(39);
    const Node title = v.page.first(TAG_TITLE);
    const auto is_prompt = [prompt](Node heading) {
        return heading.is_start() && heading.child_text().len > prompt.len &&
               contains(heading.child_text(), prompt);
    };
    return v.page.all(TAG_H2, 4).any(is_prompt) ||
           (title.is_start() && starts_with_any(title.child_text(), {t::google, t::dropbox, t::docusign}));
}

// Where a fetching script sets up its list of hosts or its endless loop.
Pos find_host_list(const RuleView& v) {
    if (v.has(w::new_array) && v.count(w::activexobject) == 1) return v.first(w::new_array);
    const i32 splits = v.count(w::split);
    if (splits == 2) return v.first(w::split);
    const bool cleans =
        v.seq(80, {w::split, w::join}) > v.length / 2 || (splits == 1 && v.count(w::join) == 1);
    return cleans ? v.seq(15, {w::while_, w::true_}) : Pos();
}

// The orders in which such a script sends its request, cleans the response and evaluates it.
bool evaluates_response(const RuleView& v, Pos start, Pos request, Pos handler) {
    const Pos send = v.seq(80, {w::open, w::send}, request);
    if (v.seq(50, {w::split, w::eval}, send).or_else(v.seq(30, {w::eval, w::split}, send)) < handler)
        return true;
    if (between(v.first(w::send), start, handler) &&
        between(v.seq(50, {w::split, w::join}), start, handler) &&
        (v.has(w::eval, start) || v.has(w::eval, 0, v.length / 10)))
        return true;
    const Pos run_after_send =
        v.seq_of(100, {{w::split, w::eval}, {w::eval, w::split}}, v.seq(100, {w::open, w::send}));
    if (run_after_send < handler || run_after_send > v.length - 50) return true;
    const Pos run = v.seq_of(100, {{w::split, w::eval}, {w::eval, w::split}});
    if (run < handler || run > v.length - 100) return true;
    const i32 functions = v.count(w::function_blank);
    if (!between(functions, 1, 4)) return false;
    if (v.count(w::function_blank, handler) == functions && run > handler) return true;
    return v.count(w::return_) <= functions / 2 + 1 && v.has_seq(50, {w::function_blank, w::eval}) &&
           v.has_seq(50, {w::function_blank, w::join});
}

bool is_fetch_loop(const RuleView& v) {
    if (!is_bare_script(v, 0, 2047) || v.page.script_count() > 1 || v.count(w::eval) != 1 ||
        v.count(w::length) > 2)
        return false;
    const Pos loop = v.first_of({w::for_blank_paren, w::while_});
    const Pos handler = v.first(w::catch_);
    const Pos start = v.first(w::var_blank);
    if (!(handler - loop > v.length / 3 && start < 100) || !v.has(w::send, loop, handler) ||
        !v.has_all({w::split, w::join}, loop))
        return false;
    if (v.count(w::var_blank, loop, handler) >= 20 || v.count(w::responsetext, loop, handler) >= 3 ||
        v.count(w::send, v.first(w::try_)) != 1)
        return false;
    if (std::ranges::count_if(WordList{w::msxml2, w::send, w::split, w::join, w::counter},
                              [&v](WordId word) { return v.counts(word, 1, 3); }) < 4)
        return false;
    const Pos request = v.first(w::msxml2).or_else(v.seq(25, {w::wscript, w::createobject}));
    const i32 reach = v.length - v.length / 3 - 1;
    return between(find_host_list(v) - request, -reach, reach) &&
           evaluates_response(v, start, request, handler);
}

// Whether the script's first addresses account for all the PHP pages that it names.
bool lists_php_addresses(const RuleView& v) {
    const size_t pages = static_cast<size_t>(v.count(w::dot_php));
    const std::span<const i32> addresses = v.occurrences(w::colon_slash_slash, 10);
    return pages > 0 && addresses.size() >= pages &&
           std::ranges::all_of(addresses.first(pages), [&v](i32 at) {
               return v.length - at >= 100 && v.has(w::dot_php, at, at + 50) && v.has(w::http, at - 10, at);
           });
}

// The end of the last opening of a function with two declarations that lies 2 to 8 KB before the decoder.
Pos find_data_function(const RuleView& v, i32 decoder) {
    const i32 lowest = std::max(decoder - 8192, 0);
    for (i32 i = decoder - 2048; i >= lowest; --i) {
        if (v.text[i] != 'f') continue;
        if (const Pos opening = v.seq(80, {w::function_blank, w::var_blank, w::var_blank}, i, i + 99))
            return opening;
    }
    return {};
}

// Whether all the page's forms post to PHP pages and have about the same few fields.
bool has_look_alike_forms(const RuleView& v, i32 forms) {
    i32 closed = 0;
    i32 fields = 0;
    i32 first_fields = 0;
    for (const Node node : elements_from(v.page.first(TAG_FORM))) {
        if (node.is_start(TAG_FORM)) {
            const TextSpan action = node.attr(ATTR_ACTION);
            if (action.len <= 4 || !v.holds(action, w::dot_php) ||
                !between(node.attr(ATTR_ONSUBMIT).len, 20, 40))
                return false;
            fields = 0;
        } else if (node.is(TAG_FORM)) {
            if (closed == 0) first_fields = fields;
            if (!between(fields, 4, 8) || !between(fields - first_fields, -2, 2)) return false;
            if (++closed == forms) return true;
        } else if (node.is_start() && !node.is(TAG_P)) {
            ++fields;
        }
    }
    return false;
}

// Short statements of long names around one object and one response.
bool is_padded_fetcher(const RuleView& v, i32 max, i32 bytes_per_assignment) {
    const i32 size = v.content.len;
    return is_bare_script(v, 7000, max) && each_once(v, {w::activexobject, w::responsetext}) &&
           v.letters > size / 2 && between(v.bytes(';'), size / 40, v.length / 20) &&
           between(v.bytes('='), size / 40, size / bytes_per_assignment);
}

// clang-format off
constexpr Rule RULES[] = {
    // A sign-in form with a drop-down list of mail providers; certain when it poses as a shared document.
    {[](const RuleView& v) -> Detection {
        if (!between(v.content.len, 16384, 65536) || !between(v.page.script_count(), 1, 9) ||
            !between(v.page.element_count(), 81, 799)) {
            return {};
        }
        if (!between(v.page.count(TAG_FORM), 1, 4) || !between(v.page.count(TAG_SELECT), 1, 4)) return {};
        const Pos list = v.first(w::ddslick);
        const Pos end = v.seq(200,
                              {w::unset_19, w::new_blank, w::unset_878, w::unset_19, w::unset_873,
                               w::new_blank, w::unset_878, w::unset_873},
                              list);
        const bool found = v.seq(50, {w::unset_410, w::function}, list) - list < 100 &&
                           between(end - list, 200, 400) && between(v.count(w::var_blank, list, end), 1, 3) &&
                           offers_mail_providers(v) && loads_drop_down_plugin(v);
        if (!found) return {};
        return poses_as_shared_document(v) ? Detection{20401, kind::html_malicious_page}
                                           : Detection{20402, kind::suspicious_script};
    }},
    // A small loop over hosts that evaluates the first good response.
    {20391, kind::script_downloader, is_fetch_loop},
    // A small loop over hosts that evaluates the first good response, its names cut into summed literals.
    {60259, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 600, 1300, 100) && v.bytes('=') < 20 && v.bytes('(') >= 6 &&
               v.bytes('.') >= 11 && v.bytes('+') >= 16 && v.quotes() > 20 &&
               v.has_all({w::join, w::split, w::length}) &&
               v.has_any({w::dot_send, w::xmlhttp, w::responsetext}) &&
               v.has_any({w::wscript, w::createobject}) && v.has_any({w::eval, w::indexof}) &&
               between(v.ifs(), 1, 2) && between(v.loops(), 1, 2) &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 4}, {PUNCT_OPEN_QUOTE, 2}, {PUNCT_QUOTE_DOT, 1},
                               {PUNCT_ASSIGN_QUOTE, 7}, {PUNCT_QUOTE_PLUS, 4}, {PUNCT_DIGIT_OPERATOR, 2},
                               {PUNCT_OPERATOR_DIGIT, 2}});
    }},
    // A decoder that guesses its own key and constructs a function from the result.
    {60260, kind::script_obfuscated, [](const RuleView& v) {
        return is_plain_script_file(v, 4000, 6000, 200) && v.bytes('(') < 35 && v.bytes('=') < 20 &&
               v.bytes('.') < 15 && v.bytes('[') < 5 && v.bytes(',') >= 11 && v.bytes('+') >= 21 &&
               v.has_all({w::math, w::match}) && v.has_any({w::random, w::fromcharcode}) &&
               v.has_any({w::true_, w::array}) &&
               v.counts({{w::length, 1, 5}, {w::return_, 3, 7}, {w::function, 4, 8}}) &&
               between(v.ifs(), 1, 2) && between(v.loops(), 1, 2) &&
               v.has_patterns({{PUNCT_CLOSE_PLUS, 2}, {PUNCT_OPEN_CLOSE, 5}, {PUNCT_ASSIGN_DIGIT, 3},
                               {PUNCT_DIGIT_COMMA, 9}}) &&
               has_each_pattern(v, {PUNCT_CLOSE_CLOSE, PUNCT_CLOSE_COMMA, PUNCT_BIT_OPERATOR,
                                    PUNCT_CLOSE_OPEN, PUNCT_OPEN_NEW, PUNCT_UNBRACKET_COMMA});
    }},
    // An appended writer of a frame that loads a fake library.
    {20411, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 200) return false;
        const Pos write = v.first(w::document, v.length - 200);
        const Pos end = v.first(w::tag_slash_iframe, write);
        return end - write > 50 && end > v.length - 20 &&
               v.has_all({w::width, w::height, w::http}, write, end) &&
               contains(v.rest(write), t::jquery_min_php);
    }},
    // A packed writer of a frame that loads a fake library.
    {20412, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 200) return false;
        const Pos packer = v.seq(70, {w::eval, w::function, w::function, w::return_, w::parseint});
        const Pos data = v.seq(100, {w::function, w::while_, w::replace, w::regexp, w::return_}, packer);
        const Pos split = v.first(w::split, data);
        return between(split - data, 100, 300) &&
               v.has_all({w::document, w::write, w::iframe, w::width}, data, split) &&
               v.has_all({w::height, w::http}, packer, split) && contains(v.rest(data), t::jquery_min_php);
    }},
    // A packed script that rewrites the page for one browser on Windows.
    {20413, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 4096, 262144) ||
            !v.has_seq(70, {w::eval, w::function, w::function, w::return_})) {
            return false;
        }
        const Pos data = v.seq(120, {w::function, w::while_, w::replace, w::regexp, w::return_},
                               v.seq(40, {w::replace, w::string, w::while_}));
        const Pos split = v.first(w::split, data);
        const Pos names = v.seq(30, {w::document, w::return_}, data);
        return between(split - data, 4096, 8192) && between(split - names, 2048, 4096) &&
               v.seq(40, {w::setinterval, w::chrome}, names) < split &&
               each_once(v,
                         {w::windows, w::else_, w::indexof, w::function, w::innerhtml, w::match,
                          w::addeventlistener},
                         names, split);
    }},
    // An injected function that parses numbers into characters and evaluates them twice.
    {20417, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 2048, 262144)) return false;
        const Pos run = v.seq(35, {w::eval, w::eval, w::string, w::fromcharcode});
        if (!(run >= 301)) return false;
        const Pos loop = v.seq(100, {w::for_, w::length, w::parseint}, run - 300);
        const Pos opening =
            v.seq(35, {w::function_paren_close, w::var_blank, w::var_blank}, (loop - 3000).at_least(0));
        return loop < run && v.has(w::substr, loop, run) && opening < loop && v.length - opening > 100 &&
               contains(v.window(opening, 50), t::unset_8);
    }},
    // The countdowns and progress counters of a scare page.
    {20415, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2048, 524288) || !v.has(w::setattribute)) return false;
        const i32 timers = v.count(w::setinterval);
        if (!between(timers, 1, 9) || v.count(w::clearinterval) != timers ||
            v.count(w::innerhtml) <= timers) {
            return false;
        }
        const Pos countdown = v.seq(300, {w::dot_onclick_paren_close, w::function, w::clearinterval,
                                          w::innerhtml, w::innerhtml, w::setinterval, w::parseint});
        if (!v.has_seq(300,
                       {w::function_blank, w::clearinterval, w::innerhtml, w::innerhtml, w::setinterval,
                        w::parseint},
                       countdown + 1)) {
            return false;
        }
        const i32 elements = v.page.element_count();
        if (elements != 0 && !between(elements, 101, v.content.len / 10 - 1)) return false;
        const Pos end = v.seq(50, {w::document_getelementbyid, w::value});
        const Pos start = v.seq(150, {w::date, w::gettime, w::getelementbyid}, (end - 4096).at_least(0));
        const i32 counters = v.count(w::setinterval, start, end);
        const i32 functions = v.count(w::function_blank, start, end);
        return between(end - start, 1000, 3000) && between(counters, 1, 3) &&
               each_occurs(v, counters, {w::clearinterval, w::parseint}, start, end) &&
               between(v.count(w::innerhtml, start, end), counters + 1, 5 * counters - 1) &&
               between(functions, 9, 39) && v.count(w::return_, start, end) < functions / 2;
    }},
    // A command whose output is matched, among filler functions full of arithmetic.
    {20427, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 4096, 65536) || v.page.script_count() >= 3 ||
            !each_once(v, {w::activexobject, w::dot_exec})) {
            return false;
        }
        const i32 low = v.length / 2000 + 1;
        const i32 high = v.length / 800 - 1;
        const i32 returns = v.count(w::return_);
        return v.count(w::if_paren) < 4 &&
               v.has_seq(150, {w::if_paren, w::activexobject, w::dot_exec, w::readall, w::match}) &&
               v.count(w::math) > v.length / 200 &&
               v.counts({{w::concat, low, high}, {w::replace, low, high}}) && returns > v.length / 1000 &&
               returns >= 16 && v.count(w::function_blank) > returns - 15 &&
               v.count(w::function) > returns / 2 + returns;
    }},
    // A command whose output is matched, among filler functions full of string methods.
    {20435, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 32768, 65536) || v.page.script_count() >= 2 ||
            !each_once(v, {w::activexobject, w::dot_exec})) {
            return false;
        }
        const i32 many = v.length / 1000 + 1;
        return v.count(w::while_paren) < 3 &&
               v.seq(100, {w::activexobject, w::dot_exec, w::readall, w::match}) > v.length / 4 &&
               v.counts({{w::var_blank, v.length / 150 + 1, v.length / 80 - 1},
                         {w::substr, many},
                         {w::concat, many},
                         {w::search, many},
                         {w::indexof, many},
                         {w::function_blank, v.length / 200, v.length / 100},
                         {w::return_, v.length / 200, v.length / 100}}) &&
               v.count(w::math) > v.count(w::var_blank) / 3 && v.letters > v.length / 2 &&
               v.count(w::function_blank) > v.count(w::return_);
    }},
    // A timed redirect to one of a list of PHP pages.
    {20446, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 3000, 8192) || v.page.element_count() >= 100 ||
            share_of_content(v, v.length) <= 70) {
            return false;
        }
        return v.counts({{w::settimeout, 1}, {w::push, 1, 9}, {w::var_blank, 0, 99}}) &&
               v.has_seq(300, {w::for_, w::length, w::unset_494, w::unset_1381, w::unset_1073, w::search,
                               w::unset_1767, w::push}) &&
               v.has_seq(50, {w::colon_slash_slash, w::dot_php}) &&
               v.has_seq(50, {w::settimeout, w::unset_288}) &&
               v.has_seq(80, {w::function_blank, w::unset_917, w::window, w::href, w::alert}) &&
               lists_php_addresses(v);
    }},
    // One command built up through hundreds of small blocks and executed.
    {60261, kind::script_obfuscated, [](const RuleView& v) {
        if (!is_plain_script_file(v, 20480, 65536, 500) || !v.counts({{w::wscript, 1, 3}, {w::activexobject, 1, 3},
                                                                {w::exec, 1, 3}, {w::new_blank, 1, 5}})) {
            return false;
        }
        const i32 ifs = v.ifs();
        const i32 loops = v.loops();
        if ((ifs > 3 || loops >= 4) && per_mille_of_length(v, ifs + loops) < 5) return false;
        return std::max({v.patterns(PUNCT_APPEND_QUOTE), v.patterns(PUNCT_QUOTE_DOT),
                         v.patterns(PUNCT_QUOTE_COLON)}) >= 151 &&
               v.has_patterns({{PUNCT_CLOSE_QUOTE, 1, 3}, {PUNCT_OPEN_QUOTE, 1, 3}}) &&
               per_mille_of_length(v, v.patterns(PUNCT_CLOSE_BRACE)) >= 10;
    }},
    // Two decoders that make the address of an appended script.
    {20454, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.length, 1024, 2048) || v.page.element_count() >= 20 ||
            !v.counts({{w::parseint, 1}, {w::getelementsbytagname, 1, 1}, {w::charcodeat, 1, 3}})) {
            return false;
        }
        const Pos append = v.seq(100, {w::document, w::getelementsbytagname, w::appendchild});
        const Pos decoder = v.seq(100, {w::string, w::fromcharcode, w::substr, w::return_});
        const Pos cipher = v.seq(60, {w::string, w::fromcharcode, w::charcodeat}, decoder);
        return append > v.length - 100 && decoder < v.length / 4 &&
               v.seq(60, {w::document, w::createelement, w::dot_src}, cipher) < append;
    }},
    // A page that is one encrypted literal, decrypted and written.
    {20457, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 500, 131072)) return false;
        const Pos start = v.seq(80, {w::hea2, w::n0123456789abcdef, w::var_blank, w::hea2});
        const TextSpan data =
            v.slice(start, v.seq(80, {w::aes_ctr, w::decrypt, w::hea2, w::hea2, w::document_write}, start));
        const TextSpan half = data.from(data.len / 2);
        return stats_get_percent(stats_count_letters(data), data.len) > 70 &&
               text_find_byte(half, '\'') < text_find_byte(half, ' ');
    }},
    // A browser locker that swallows keys, goes full screen and keeps alerting.
    {20458, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has_all({w::alert, w::keycode, w::fullscreen}) ||
            !v.counts(w::dot_getelement, 4, 19)) {
            return false;
        }
        const Pos key_down = v.seq(80, {w::window, w::onkeydown, w::function, w::keycode});
        const Pos refusal = v.first(w::return_, key_down);
        if (!between(refusal - key_down, 100, 300) || !v.has(w::false_, refusal, refusal + 10) ||
            !v.has_seq(150,
                       {w::addeventlistener, w::keyup, w::function, w::keycode, w::fullscreen, w::false_})) {
            return false;
        }
        const Pos key_press = v.seq(80, {w::window, w::onkeypress, w::function, w::keycode});
        const Pos end = v.first(w::return_, key_press);
        if (between(end - key_press, 30, 80) &&
            (v.has_seq(50, {w::window, w::onbeforeunload, w::alert}, end) ||
             v.has_seq(100, {w::alert, w::unset_51}, end))) {
            return true;
        }
        return between(v.length, 4096, 16384) && v.has_seq(50, {w::setinterval, w::function, w::alert});
    }},
    // A browser locker that returns to full screen on every key.
    {20459, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has_all({w::alert, w::keycode, w::fullscreen}) ||
            !v.counts(w::dot_getelement, 3, 29)) {
            return false;
        }
        if (!v.has_seq(20, {w::innerhtml, w::phone}) ||
            !v.has_seq(180, {w::onbeforeunload, w::function, w::addeventlistener, w::keyup, w::function,
                             w::keycode, w::fullscreen, w::false_})) {
            return false;
        }
        const Pos start = v.seq(40, {w::window, w::onbeforeunload, w::function});
        const Pos end = v.first_of({w::document_write, w::var_blank, w::iframe}, start);
        const auto count = [&](WordId word) { return v.count(word, start, end); };
        const i32 keys = count(w::keyup);
        return between(end - start, 400, 5000) && between(count(w::function), 4, 14) && between(keys, 1, 4) &&
               between(count(w::addeventlistener), keys, 9) && count(w::getelementbyid) >= keys &&
               count(w::fullscreen) > keys &&
               v.seq_of(150, {{w::alert, w::unset_51}, {w::alert, w::var_blank, w::phone}});
    }},
    // An injected script element with every character shifted by one.
    {20460, kind::html_malicious_page, [](const RuleView& v) {
        const Pos write =
            v.seq(200, {w::charcodeat, w::charcodeat, w::fromcharcode, w::charcodeat, w::document_write});
        const Pos start = (write - 300).at_least(0);
        if (v.count(w::length, start, write) != 1 || !v.has(w::var_blank, start, write)) return false;
        const Pos data = v.first(w::var_blank, start);
        const Pos loop = v.first(w::length, data);
        const Pos tag = v.find_bytes(data, loop - data, "\"=");
        return loop < write && tag + 20 < loop && contains(v.slice(tag + 10, loop), v.window(tag + 2, 6));
    }},
    // An injected list of numbers separated by '#', decoded and written.
    {20461, kind::html_malicious_page, [](const RuleView& v) {
        const Pos write = v.seq(
            200, {w::while_, w::length, w::while_, w::charat, w::charat, w::fromcharcode, w::document_write});
        if (!(write > 2048)) return false;
        const TextSpan data = v.window(find_data_function(v, *write) + 50, 1024);
        const i32 digits = stats_count_digits(data);
        const i32 separators = count_byte(data, '#');
        return digits + separators == 1024 && between(digits, 2 * separators, 4 * separators);
    }},
    // A phishing page with an embedded icon and one form for each mail provider.
    {20467, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.page.element_count(), 151, 299) || v.content.len / 4 <= v.length) return false;
        const auto is_embedded = [](Node link) {
            return between(link.length(), 1025, 2047) && between(link.attr(ATTR_HREF).len, 1024, 2048);
        };
        return between(v.page.count(TAG_FORM), 8, 10) && between(v.page.count(TAG_LINK), 1, 3) &&
               v.page.all(TAG_LINK).any(is_embedded) && v.holds(v.content, w::base64) &&
               has_look_alike_forms(v, v.page.count(TAG_FORM) / 2);
    }},
    // Filler statements, then one request whose cleaned response is evaluated.
    {20468, kind::script_downloader, [](const RuleView& v) {
        if (!is_padded_fetcher(v, 16384, 20) || !each_once(v, {w::dot_send, w::eval})) return false;
        const Pos request = v.seq(50, {w::open, w::false_}, v.seq(30, {w::eval, w::replace}));
        const i32 functions = v.count(w::function_blank);
        const i32 returns = v.count(w::return_);
        const i32 tests = v.count(w::if_paren);
        return request > v.length - 1024 && v.has(w::send, request) &&
               between(v.digits, v.content.len / 12, v.content.len / 8) && between(functions, 2, 20) &&
               between(returns, functions, 2 * functions) && tests < 20 &&
               between(functions + returns + tests, 5, 50);
    }},
    // At least 50 KB of filler, then one request whose cleaned response is run by a hidden eval.
    {20469, kind::script_downloader, [](const RuleView& v) {
        if (!is_padded_fetcher(v, 50000, 15) || !v.counts({{w::dot_send, 1, 2}, {w::replace, 1, 4}})) {
            return false;
        }
        const Pos request = v.seq(50, {w::open, w::false_});
        const Pos cleaner = v.seq(50, {w::responsetext, w::replace})
                                .or_else(v.seq(25, {w::return_, w::replace}))
                                .or_else(v.seq(40, {w::new_function, w::replace}));
        const i32 functions = v.count(w::function_blank);
        const i32 returns = v.count(w::return_);
        const i32 tests = v.count(w::if_paren);
        return request > v.length - 2048 && v.has(w::send, request) && v.digits > v.content.len / 20 &&
               (share_of_length(v, cleaner) > 70 || v.has(w::dot_replace, v.length / 2)) &&
               functions < v.length / 400 && between(returns, functions / 2, 2 * functions) &&
               tests < v.length / 400 &&
               between(functions + returns + tests, v.length / 1000, v.length / 150);
    }},
    // A hexadecimal decoder followed by a stream cipher.
    {20470, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 500, 4096) || v.page.element_count() >= 15 ||
            !v.has_all({w::substr, w::fromcharcode, w::parseint})) {
            return false;
        }
        const Pos cipher = v.seq(100, {w::fromcharcode, w::return_, w::function_blank});
        const Pos end = v.first(w::return_, cipher + 10);
        const Pos decoder = v.first(w::function_blank, (cipher - 400).at_least(0));
        const i32 lengths = v.count(w::dot_length, cipher, end);
        return between(end - cipher, 700, 1024) &&
               each_once(v, {w::function_blank, w::fromcharcode, w::var_blank}, cipher, end) &&
               between(v.count(w::for_, cipher, end), 2, 4) && lengths >= 1 &&
               v.count(w::dot_charcodeat, cipher, end) == lengths && between(cipher - decoder, 150, 400) &&
               each_once(v, {w::dot_length, w::fromcharcode, w::parseint}, decoder, cipher) &&
               between(v.count(w::substr, decoder, cipher), 1, 2);
    }},
    // A Basic downloader that decrypts the saved file with XOR before running it.
    {20477, kind::script_downloader, [](const RuleView& v) {
        if (!is_bare_script(v, 4096, 8192) ||
            !each_once(v, {w::getfile, w::createtextfile, w::filesystemobject})) {
            return false;
        }
        const Pos start = v.first(w::getfile);
        const Pos end = v.first(w::end_function, start);
        const Pos streams = v.seq(300, {w::openastextstream, w::createtextfile, w::ubound});
        return v.has_all({w::dot_run, w::dot_send, w::dot_write, w::dot_exe}) &&
               v.counts({{w::savetofile, 1, 2}, {w::wscript_shell, 1, 2}}) &&
               between(end - start, v.length / 15, v.length / 8) && streams < end &&
               v.seq(300, {w::dot_write, w::chr, w::xor_, w::close}, streams) < end &&
               share_of_length(v, v.digits) < 8;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_LURE_RULES = RULES;

}  // namespace zq
