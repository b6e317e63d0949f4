// Click-jacking scripts, injected loaders, and the first generations of mailed downloaders.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// The settings of a click-jacking kit, directly followed by the script that uses them.
bool is_like_jacking_setup(const RuleView& v, Node script) {
    const TextSpan settings = script.child_text();
    if (!script.is_start() || script.has(ATTR_SRC) || !between(settings.len, 71, 149)) return false;
    const Node loader = script.next(2);
    const TextSpan source = loader.attr(ATTR_SRC);
    return v.holds_in_order(settings, {w::fan_page_url, w::opacity}) && script.next().is_end() &&
           loader.is_start() && v.holds(loader.attr(ATTR_LANGUAGE), w::javascript) && source.len > 3 &&
           v.holds(source.last(3), w::dot_js);
}

// One long variable, a short decoder, and a write or an alert of the result.
Detection decoder_after_long_variable(const RuleView& v) {
    if (v.count(w::unset_72) < 5) return {};
    const Pos decode = v.seq(80, {w::string, w::fromcharcode, w::charcodeat, w::unescape});
    const Pos loop = v.first(w::length, decode - 800);
    const Pos result = v.first(w::var_blank, loop - 500);
    if (!(decode >= 801) || v.count(w::length, loop, decode) != 1 ||
        v.count(w::var_blank, result, decode) != 1 || !between(decode - result, 61, 149)) {
        return {};
    }
    const i32 nearest = std::max(*decode - 2048, 10);
    i32 data = *decode;
    while (data > nearest && !(v.matches(data, "vAr ") && v.count(w::var_blank, data, decode) == 2)) --data;
    if (data == 10) data = 0;
    if (!between(decode - data, 1001, 2047)) return {};
    if (v.has_seq(30, {w::unescape, w::document, w::write}, decode)) return {20125, kind::script_downloader};
    return v.has_seq(20, {w::unescape, w::alert}, decode) ? Detection{20126, kind::script_downloader}
                                                          : Detection{};
}

// The name after the first '=' of a statement: any first byte, then letters.
TextSpan assigned_name(TextSpan statement) {
    const TextSpan value = statement.from(text_find_byte(statement, '=') + 1);
    const TextSpan name = value.from(text_skip_byte_run(value, ' '));
    return name.first(1 + text_skip_class(name.from(1), CC_LETTER));
}

// Every second of the next forty variables is assigned once, from one to three calls of the same function.
bool variables_repeat_one_call(const RuleView& v, Pos start) {
    const Pos third = v.seq(250, {w::var_blank, w::var_blank, w::var_blank}, start);
    Pos end = v.first(w::var_blank, third + 4);
    const TextSpan key = assigned_name(v.slice(third + 4, end));
    if (!between(key.len, 9, 19)) return false;
    i32 assignments = 0;
    i32 calls = 0;
    for (i32 pass = 0; pass < 20; ++pass) {
        const Pos variable = v.first(w::var_blank, end + 4);
        end = v.first(w::var_blank, variable + 4);
        if (!end) return false;
        for (i32 at = *variable; at < end; ++at) {
            if (v.at(at) == '=') {
                ++assignments;
            } else if (v.rest(at).starts_with(key)) {
                ++calls;
                at += key.len;
            }
        }
    }
    return assignments == 20 && calls > assignments && assignments > calls / 3;
}

// The function that a run of variables is assigned from, and the statement in which it was last looked for.
struct CalledKey {
    Pos name;
    i32 length = 0;
    Pos statement;
    Pos next;
};

CalledKey find_called_key(const RuleView& v, Pos start) {
    CalledKey key;
    for (i32 pass = 0; pass < 5; ++pass) {
        const Pos statement =
            v.seq(250, {w::var_blank, w::var_blank, w::var_blank}, key.statement.or_else(start) + 4);
        const Pos next = v.first(w::var_blank, statement + 4);
        if (!next) break;
        key.statement = statement;
        key.next = next;
        const Pos equals = v.find_bytes(statement, (next - statement).at_most(99), "=");
        if (!between(next - statement, 41, 99) || next + 100 >= v.length || !equals) continue;
        key.name = equals + 1;
        for (i32 at = *key.name; at < next; ++at) {
            if (v.at(at) != '(') continue;
            key.length = at - *key.name;
            if (v.find_bytes(next, 100, v.window(key.name, key.length))) return key;
        }
    }
    return key;
}

// True unless the variables start out as calls of one function and then stop being so.
bool called_key_recurs(const RuleView& v, Pos start) {
    const CalledKey key = find_called_key(v, start);
    if (!key.name || !between(key.length, 9, 19) || key.statement + 1024 >= v.length ||
        !between(stats_count_digits(v.window(key.statement, 1024)), 41, 59)) {
        return true;
    }
    const TextSpan assignment = v.window(key.name - 1, key.length + 1);
    Pos statement = key.next;
    for (i32 pass = 0; pass < 20; ++pass) {
        const Pos next = v.first(w::var_blank, statement + 4);
        if (!between(next - statement, 41, 139)) return pass == 0;
        if (!contains(v.slice(statement, next + key.length), assignment)) return false;
        statement = next;
    }
    return true;
}

// The second of two neighbouring variables before `end` whose names begin alike.
Pos second_of_twin_variables(const RuleView& v, Pos end) {
    for (Pos twin = 0; twin < end;) {
        const Pos variable = v.first(w::var_blank, twin);
        twin = v.first(w::var_blank, variable + 4);
        if (between(twin - variable, 17, 99) && twin + 10 < v.length &&
            v.window(variable + 4, 3) == v.window(twin + 4, 3))
            return twin;
    }
    return {};
}

bool opens_long_base64_literal(TextSpan statement) {
    const TextSpan rest = statement.from(text_find_byte(statement, '\'') + 1);
    const TextSpan literal = rest.first(text_find_byte(rest, '\''));
    return count_base64_bytes(literal) >= 100;
}

// An inline script that ends by decrypting and writing, right after the script that loads its cipher.
bool decrypts_with_loaded_cipher(const RuleView& v, const Script& script) {
    const Node cipher = script.element.prev().prev();
    const TextSpan source = cipher.attr(ATTR_SRC);
    return script.language == SCRIPT_LANG_NONE && !script.element.has(ATTR_SRC) &&
           script.element.prev().is_end() && cipher.is_start() && !cipher.has(ATTR_LANGUAGE) &&
           between(source.len, 5, 39) && v.holds_any(source, {w::dot_js, w::http_colon_slash_slash}) &&
           v.holds_all(script.text.last(100), {w::aes_ctr, w::decrypt, w::document, w::write});
}

// One VBScript function each to fetch, to save and to decode, told by length and contents.
bool has_downloader_functions(const RuleView& v) {
    bool fetches = false;
    bool saves = false;
    bool decodes = false;
    for (Pos end = 0; end;) {
        const Pos start = v.first(w::function_blank, end + 10);
        end = v.first(w::end_function, start);
        if (!fetches && between(end - start, 1501, 2999) &&
            v.has_all({w::open, w::send, w::settimeouts, w::createobject}, start, end) &&
            v.count(w::settimeout, start, end) == 1) {
            fetches = true;
        } else if (between(end - start, 401, 1023) && v.has_all({w::open, w::createobject}, start, end) &&
                   v.count(w::write, start, end) == 1 && v.count(w::savetofile, start, end) == 1) {
            saves = true;
        } else if (between(end - start, 1025, 2047) && v.has_all({w::mid, w::for_}, start, end)) {
            decodes = true;
        }
    }
    return fetches && saves && decodes;
}

bool switches_on_constants(const RuleView& v) {
    if (!between(v.length, 4097, 32767) || !v.has_all({w::activexobject, w::parseint}) ||
        v.count(w::tag_script) > 1 || v.count(w::var_blank) < 51)
        return false;
    if (!v.has_seq(1024, {w::try_, w::catch_}, v.length - 1024)) return false;
    const Pos start = v.first(w::tag_script).or_else(0);
    const i32 functions = v.count(w::function, start);
    const i32 switches = v.count(w::switch_, start);
    if (functions < 5 || switches < 2 || switches < functions / 3 ||
        v.count(w::return_, start) < functions / 3)
        return false;
    const auto constant = std::ranges::count_if(v.occurrences(w::switch_, start + 1), [&v](i32 at) {
        return text_is_plain_call_argument(v.rest(at), v.keywords());
    });
    const bool mostly_constant =
        switches < 4 ? constant == switches : constant > switches / 2 - 2 && constant >= 2;
    return mostly_constant && text_count_numeric_operators(v.rest(start)) > 4;
}

// The variable that holds nine tenths of the text, or else the last one.
i32 dominant_variable(const RuleView& v, i32 length) {
    const std::span<const i32> variables = v.occurrences(w::var_blank);
    for (const Neighbours pair : neighbours(variables)) {
        if (pair.gap() >= length) return pair.left;
    }
    return variables.back();
}

bool is_array_of_pieces(const RuleView& v, i32 from) {
    const TextSpan window = v.window(from, 1024);
    return count_byte(window, ',') >= 50 &&
           (count_byte(window, '\'') >= 100 || count_byte(window, '"') >= 100);
}

// clang-format off
constexpr Rule RULES[] = {
    // A hidden div written into the top window and later filled with an iframe.
    {20106, kind::html_malicious_page, [](const RuleView& v) {
        const Pos div =
            v.seq(70, {w::window, w::top, w::document, w::write, w::div, w::style, w::display, w::none});
        const Pos source = v.seq(15, {w::unset_600, w::dot_src}, div);
        const Pos query = v.seq(70, {w::escape, w::document, w::typeof_, w::undefined}, source);
        return v.seq(50, {w::write, w::document, w::write, w::document, w::write, w::function}, div) - div <
                   60 &&
               query - source < 100 &&
               v.has_seq(60, {w::document, w::getelementbyid, w::innerhtml, w::iframe}, query);
    }},
    // A written iframe that follows the mouse and is removed after a delay.
    {20107, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has_all({w::theiframe, w::mousemove})) return false;
        const Pos frame = v.seq(40, {w::theiframe, w::iframe, w::iframe});
        const Pos write = v.seq(50, {w::unset_1687, w::document, w::write, w::theiframe}, frame);
        return between(write - frame, 201, 999) &&
               v.has_seq(250,
                         {w::settimeout, w::getelementsbytagname, w::body, w::removechild,
                          w::addeventlistener, w::mousemove, w::onmousemove},
                         write);
    }},
    // An iframe that follows the mouse until the active element shows that it was clicked.
    {20108, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has_all({w::activeelement, w::setinterval})) return false;
        const Pos clicked = v.seq(50, {w::document, w::activeelement, w::iframe});
        const Pos wrapper = v.seq(60, {w::iframe, w::wrapper, w::getelementbyid, w::iframe, w::wrapper});
        const Pos body = v.seq(
            90, {w::document, w::compatmode, w::document, w::documentelement, w::document, w::body}, wrapper);
        const Pos follow =
            v.seq(150, {w::mousefollower, w::window, w::event, w::style, w::top, w::style, w::left}, body);
        return v.seq(60, {w::function, w::setinterval, w::activeelement}, clicked) - clicked < 200 &&
               between(v.seq(40, {w::document, w::onmousemove, w::function}, follow) - wrapper, 401, 799);
    }},
    // The mouse follower of a click-jacking container.
    {20109, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length <= 1024 || !v.has(w::icontainer)) return false;
        const Pos container = v.seq(50, {w::icontainer, w::getelementbyid, w::icontainer});
        const Pos body =
            v.seq(80, {w::document, w::compatmode, w::documentelement, w::document, w::body}, container);
        const Pos follower = v.seq(80, {w::function, w::mousefollower, w::window, w::event}, body);
        const Pos moved = v.seq_repeated(
            2, 100, {w::icontainer, w::style, w::top, w::icontainer, w::style, w::left}, follower);
        return body - container < 200 &&
               between(
                   v.seq(70, {w::document, w::onmousemove, w::function, w::mousefollower}, moved) - follower,
                   301, 599);
    }},
    // A like-jacking kit's settings among the last scripts of a page.
    {20110, kind::html_malicious_page, [](const RuleView& v) {
        if (!v.has_seq(100, {w::fan_page_url, w::http_colon, w::opacity, w::time})) return false;
        Node script = v.page.last_script().element;
        for (i32 seen = 0; script && seen < 20; ++seen, script = script.prev_same()) {
            if (is_like_jacking_setup(v, script)) return true;
        }
        return false;
    }},
    // One write of an iframe and a Java Web Start object.
    {20111, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length >= 1024 || !v.has(w::unset_524)) return false;
        const Pos write = v.seq(16, {w::document, w::write});
        const Pos next = v.seq(16, {w::document, w::write}, write);
        return v.seq(60, {w::iframe, w::width, w::height, w::iframe}, write) < next &&
               v.seq(80, {w::object, w::classid, w::unset_1727}, write) < next &&
               v.seq(200, {w::param, w::app, w::unset_524, w::jnlp}, write) < next;
    }},
    // An encoded page that is written (20125), or shown in an alert (20126).
    {decoder_after_long_variable},
    // A downloader whose dozens of variables are each built from calls of one decoder.
    {20132, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 8192) return false;
        const Pos start = v.seq(80, {w::new_activexobject, w::catch_});
        const Pos loop = v.seq(200, {w::var_blank, w::while_, w::break_}, start);
        return loop - start > 8192 &&
               v.seq(40, {w::var_blank, w::new_function}, v.seq(40, {w::return_, w::charat}, start)) < loop &&
               v.count(w::var_blank, start, loop) > 60 && variables_repeat_one_call(v, start) &&
               between(stats_count_digits(v.slice(start + 4096, loop)), 11, 19);
    }},
    // A later form with one call for each variable and no digits before its loop.
    {20139, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 8192) return false;
        const Pos start = v.seq(20, {w::return_, w::function});
        const Pos loop = v.first(w::while_, start);
        return loop - start > 8192 && between(v.count(w::var_blank, start, loop), 61, 99) &&
               between(v.count(w::return_, start, loop), 1, 2) &&
               between(v.first(w::break_, loop) - loop, 901, 1199) &&
               stats_count_digits(v.window(loop - 1024, 1024)) == 0 && called_key_recurs(v, start);
    }},
    // A plain downloader: fetch, save to a special folder, execute.
    {20143, kind::script_downloader, [](const RuleView& v) {
        if (v.length >= 2048) return false;
        const Pos client = v.seq(40, {w::wscript, w::createobject, w::msxml2_xmlhttp});
        const Pos run = v.first(w::dot_exec, client);
        const Pos open = v.seq(20, {w::open, w::get, w::http}, client);
        const Pos send = v.seq(40, {w::false_, w::send}, open);
        Pos step = v.seq(180, {w::createobject, w::adodb_stream, w::open, w::write, w::responsebody}, send);
        for (const WordId word :
             {w::scripting_filesystemobject, w::getspecialfolder, w::savetofile, w::wscript_shell})
            step = v.first(word, step);
        return between(run - client, 501, 1023) && send - open < 100 && step < run;
    }},
    // An injected script that loads a fake library and tells it the page's title and referrer.
    {20148, kind::script_downloader, [](const RuleView& v) {
        const Pos timer = v.first(w::settimeout);
        const Pos write = v.seq(50, {w::document, w::write, w::script, w::javascript}, timer);
        const Pos end = v.first(w::tag_slash_script_gt, write);
        return between(write - timer, 401, 1023) && between(end - timer, 401, 2047) &&
               v.count(w::jquery_min_php, timer, end) == 1 &&
               between(v.count(w::encodeuricomponent, timer, end), 1, 7) &&
               between(v.count(w::document, timer, end), 1, 4) && v.has(w::window, timer, end);
    }},
    // A page that is decrypted from a key and a base64 text, and written.
    {20170, kind::html_malicious_page, [](const RuleView& v) {
        const Pos write = v.seq(80, {w::var_blank, w::aes_ctr, w::decrypt, w::document, w::write});
        const Pos data = second_of_twin_variables(v, write);
        return write > data && opens_long_base64_literal(v.slice(data, write).first(1024)) &&
               v.page.scripts(101).any(
                   [&v](const Script& script) { return decrypts_with_loaded_cipher(v, script); });
    }},
    // A VBScript downloader padded with long names.
    {20177, kind::script_downloader, [](const RuleView& v) {
        return between(v.length, 10241, 20479) && v.count(w::on_error_resume_next) == 1 &&
               v.counts(w::function_blank, 1, 7) && v.has_all({w::for_, w::sleep}) &&
               v.counts(w::set_blank, 11, 19) && v.counts(w::wscript, 5, 11) && v.count(w::end_if) > 8 &&
               v.digits < 300 && v.letters > v.length / 2 && v.letters > v.length - 3000 &&
               v.punctuation > v.digits && v.punctuation < 1024 && has_downloader_functions(v);
    }},
    // A small downloader with a function that returns its automation objects.
    {20193, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 501, 4095) || v.digits >= 30) return false;
        const Pos start = v.first(w::function_blank);
        const Pos end = v.first(w::catch_, start);
        return start < 1024 && v.has_all({w::send, w::write, w::savetofile}, start, end) &&
               v.count(w::wscript, start, end) == 1 &&
               between(v.count(w::function_blank, start, end), 1, 4) &&
               between(v.count(w::var_blank, start, end), 1, 4) &&
               v.seq(30, {w::return_, w::activexobject}).or_else(v.seq(50, {w::activexobject, w::return_})) >
                   start;
    }},
    // A dense script that reaches the global object through a function returning this.
    // The word whose count it bounds has no text yet, so that check is empty today.
    {20199, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16385, 32767) && !between(v.length, 65537, 102399)) return false;
        const Pos start = v.first(w::string);
        const Pos end = v.first(w::catch_, start);
        return end - start > v.length - v.length / 4 &&
               v.seq(30, {w::function, w::return_, w::this_}, start) < end && v.digits > v.length / 10 &&
               v.bytes(' ') < 100 && v.counts(w::string, 1, 3) &&
               v.count(w::unset_220) <= v.count(w::function);
    }},
    // A downloader padded with functions that each hold a useless switch.
    {20197, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4097, 32767) || v.digits <= v.length / 10 || v.digits >= v.length / 2) {
            return false;
        }
        const Pos start = v.first(w::function_blank);
        if (!(start < 50) || !v.has(w::parseint)) return false;
        const i32 functions = v.count(w::function_blank, start);
        const i32 switches = v.count(w::switch_, start);
        const i32 cases = v.count(w::case_, start);
        const i32 variables = v.count(w::var_blank, start);
        return between(functions, 5, 39) && between(v.count(w::return_, start), functions / 3, functions) &&
               between(switches, functions / 3, 3 * functions + 5) && cases > 2 * switches &&
               cases < 5 * switches && between(v.count(w::break_, start), cases, cases + 10) &&
               between(v.count(w::length, start), 1, 4) && between(v.count(w::catch_, start), 1, 3) &&
               variables > v.length / 100 && variables <= v.length / 40 &&
               (v.has_any({w::charat, w::charcode}) || v.has_seq(25, {w::var_blank, w::unset_142}) ||
                v.has_seq(50, {w::var_blank, w::parseint}));
    }},
    // A downloader padded with functions that switch over constants and compute with constants.
    {60065, kind::script_obfuscated, switches_on_constants},
    // A packed downloader whose word list is mostly numbers.
    {20210, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16384, 32768)) return false;
        const Pos run = v.first(w::eval);
        if (!(run < 10)) return false;
        const Pos unpacker =
            v.seq(70, {w::function, w::function, w::return_, w::parseint}, run)
                .or_else(v.seq(100, {w::function, w::while_, w::replace, w::regexp, w::return_}, run))
                .or_else(v.seq(150, {w::function, w::while_, w::replace, w::return_}, run));
        const Pos decoder = v.first(w::length, unpacker);
        const Pos split = v.first(w::split, v.length - 1024);
        return decoder > v.length / 2 && split > v.length - 100 &&
               between(split - decoder, v.length / 4, v.length / 2) &&
               between(v.bytes('\''), v.length / 150, v.length / 50) && between(v.bytes('|'), 1024, 2048) &&
               v.count(w::math, decoder - 150, decoder) == 1 &&
               v.count(w::parseint, decoder - 150, decoder) == 1 &&
               v.count(w::function, decoder - 100, decoder + 100) == 1 &&
               v.count(w::return_, decoder - 100, decoder + 100) == 1 &&
               v.count(w::for_, decoder, decoder + 300) == 1 &&
               between(v.digits, v.length / 4, v.length / 2 + 2048);
    }},
    // A downloader that decrypts the response before it saves and runs it.
    {20214, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2049, 5999) ||
            !v.has_seq(100, {w::http, w::unset_416, w::unset_706, w::run}, v.length / 2)) {
            return false;
        }
        const Pos objects = v.seq(200, {w::wscript, w::createobject, w::msxml2_dot, w::adodb_stream,
                                        w::wscript_shell, w::filesystemobject});
        const Pos decrypt = v.seq(150, {w::for_, w::length, w::fromcharcode, w::charcodeat}, objects);
        const Pos save = v.seq(150, {w::type, w::write, w::position, w::savetofile},
                               v.seq(100, {w::type, w::open, w::write}, decrypt));
        return v.seq(200, {w::open, w::false_, w::send, w::responsebody}, save) > 1024;
    }},
    // Code joined from array cells or calls, and run by new Function in a closing try block.
    {60100, kind::script_obfuscated, [](const RuleView& v) {
        if (!between(v.length, 6144, 32768)) return false;
        const Pos attempt = v.whole(w::try_);
        const Pos handler = v.whole(w::catch_, attempt);
        if (!(attempt > v.length / 2 && v.length - handler < 1024 && handler - attempt >= 1025)) return false;
        if (!(v.seq(10, {w::new_blank, w::function}, attempt) < handler)) return false;
        const TextSpan joins = v.window(attempt - 1024, 1024);
        const i32 strings =
            quoted_strings(v.slice(1, 1024)).count([](TextSpan string) { return !string.empty(); });
        if (count_pattern(joins, ")_+", 1022) <= 25) {
            return count_pattern(joins, "]_+", 1022) > 25 && strings > 50;
        }
        const i32 functions = v.count(w::function, 0, 1024);
        return functions >= 6 && v.count(w::return_, 0, 1024) >= functions - 1 && strings >= functions - 1;
    }},
    // More than a hundred functions that return numbers, then a try block that creates the objects.
    {20234, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 16385, 32767) || !v.counts(w::function_blank, 101, 199)) return false;
        const i32 functions = v.count(w::function_blank);
        const Pos attempt = v.seq(50, {w::try_, w::activexobject});
        const Pos handler = v.first(w::catch_);
        return v.count(w::var_blank) > functions && v.count(w::return_) >= functions &&
               v.digits > (v.length - 4096) / 2 && attempt > v.length / 2 && handler > v.length - 100 &&
               handler - attempt < 8192 && balanced(v, '(', ')') && v.bytes(',') > 1024 &&
               v.bytes(':') < 3 && 3 * v.letters > v.digits && 2 * v.letters < v.digits + 2048;
    }},
    // One huge array of quoted pieces, run under conditional compilation.
    {60108, kind::script_obfuscated, [](const RuleView& v) {
        if (v.length <= 32768 || !v.has(w::at_cc_on) || !v.counts(w::var_blank, 1, 4)) return false;
        const Pos run = v.whole(w::eval);
        const i32 most = 90 * v.length / 100;
        const i32 array = dominant_variable(v, most);
        return run && v.length - array > most && !between(run, array, array + most) &&
               count_pattern(v.rest(array), "=_[", 30) > 0 && is_array_of_pieces(v, array) &&
               is_array_of_pieces(v, v.length / 2) && is_array_of_pieces(v, 2 * v.length / 3);
    }},
    // One huge script of quoted pieces joined by plus signs, run under conditional compilation.
    {60109, kind::script_obfuscated, [](const RuleView& v) {
        const i32 content = v.content.len;
        if (content <= 32768 || v.length <= 8192 || !v.has(w::at_cc_on) || !v.counts(w::var_blank, 1, 4)) {
            return false;
        }
        const Pos run = v.whole(w::eval);
        return (run < 1024 || run > v.length - 1024) && percent_of_content(v, v.punctuation) > 45 &&
               percent_of_punctuation(v, v.bytes('+')) > 20 && percent_of_punctuation(v, v.quotes()) > 40 &&
               count_quoted_pluses(v, 1024, 1024) >= 100 &&
               count_quoted_pluses(v, content / 2, 1024) >= 100 &&
               count_quoted_pluses(v, 2 * content / 3, 1024) >= 100;
    }},
    // A script that is nothing but short literals joined by plus signs, and one eval.
    {60110, kind::script_obfuscated, [](const RuleView& v) {
        if (v.content.len <= 20480 || v.length <= 10240) return false;
        if (v.count(w::return_) >= 5 || v.count(w::function) >= 5 || v.count(w::var_blank) >= 10 ||
            !v.whole(w::eval)) {
            return false;
        }
        if (!quoted_pluses_throughout(v, 100)) return false;
        const auto share = [&v](TextSpan members) { return percent_of_punctuation(v, v.bytes(members)); };
        const i32 density = percent_of_content(v, v.punctuation);
        return (density > 40 && share("+") > 15 && (share("'") > 30 || share("\"") > 30)) ||
               (density > 35 && share("+") > 12 && share("'") > 23 && share("\\") > 10);
    }},
    // Functions that return cells of small string arrays, joined inside a closing try block.
    {60112, kind::script_obfuscated, [](const RuleView& v) {
        const TextSpan block = closing_try_block(v, 20);
        const Pos attempt = v.position_of(block);
        return between(block.len, 1024, 4096) &&
               count_pattern(block, "Q,") > 60 && count_pattern(v.window(attempt - 1024, 1024), "Q,") > 40 &&
               count_pattern(block, "](") > 5 && count_if(v.window(0, 1024), is_quote) > 70 &&
               count_byte(v.window(0, 1024), '[') > 15;
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_EARLY_DROPPER_RULES = RULES;

}  // namespace zq
