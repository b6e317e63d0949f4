#include "js/detectors.h"

#include "content/stats.h"
#include "content/text_helpers.h"
#include "core/char_class.h"
#include "core/text_search.h"
#include "js/number_array.h"

namespace zq {
namespace {

// An anonymous function of two or more parameters. The tree does not tell a name from a parameter, but a name
// stands before the parenthesis.
bool is_wrapper(const JsScript& s, const JsNode& function) {
    const JsNode& first = *js_get_first_child(function);
    const JsNode* second = js_get_next_sibling(first);
    return second && second->kind == JS_NODE_IDENTIFIER &&
           text_find(s.between(function.start, first.start), "(");
}

// The first name in the first such function that starts up to `limit`.
const JsNode* find_first_wrapper_name(const JsScript& s, i32 limit) {
    const JsNodeSpan functions = js_find_kind_in_range(s.profile, JS_NODE_FUNCTION_EXPRESSION, 0, limit);
    if (functions.size() > 10) return nullptr;
    for (const JsNode* function : functions.first(std::min<size_t>(functions.size(), 5))) {
        if (!is_wrapper(s, *function)) continue;
        const JsNode* name = js_find_kind(s.profile, JS_NODE_IDENTIFIER, function->start);
        return name && name->start <= function->start + 100 ? name : nullptr;
    }
    return nullptr;
}

// Several huge strings behind a decoder whose generated names all begin alike.
bool jsdet_find_shared_prefix_names(const JsScript& s) {
    if (s.length < 40000) return false;
    const auto huge_from = [&](i32 from) { return js_find_name_by_length(s.profile, from, 10000, s.length); };
    const JsNode* payload = huge_from(0);
    if (!payload || !js_find_kind_group(s.profile, 0, payload->start, JS_NODE_FUNCTION_EXPRESSION,
                                        {JS_NODE_TRY_STATEMENT, JS_NODE_CATCH_CLAUSE})) {
        return false;
    }

    i32 pieces = 0;
    i32 total = 0;
    for (const JsNode* piece = payload; piece; piece = huge_from(piece->end + 1)) {
        ++pieces;
        total += js_get_node_length(piece);
    }
    if (pieces < 2 || total < 30720 || total < s.length / 2) return false;

    const auto is_generated = [](TextSpan name) { return name.len >= 5 && name.len <= 11; };
    const JsNode* model = find_first_wrapper_name(s, payload->start);
    if (!is_generated(js_get_node_text(model))) return false;
    const TextSpan prefix = js_get_node_text(model).first(4);
    const JsNodeSpan later = js_find_kind_in_range(s.profile, JS_NODE_IDENTIFIER, model->start + 1);
    return std::ranges::count_if(later, [&](const JsNode* node) {
               const TextSpan name = js_get_node_text(node);
               return is_generated(name) && name.starts_with(prefix);
           }) >= 10;
}

// One string that fills the script and is run once a separator made of symbols has been taken out of it.
bool jsdet_find_symbol_separator(const JsScript& s) {
    if (s.length < 12000) return false;
    const JsNode* payload = js_find_name_by_length(s.profile, 0, s.length - 2000, s.length);
    if (!payload) return false;
    const JsNode* separator =
        s.tree(100, 0, 15, JS_MATCH_FREE,
               {JS_NODE_FUNCTION_DECLARATION, JS_NODE_RETURN_STATEMENT, JS_NODE_MEMBER_EXPRESSION,
                JS_NODE_IDENTIFIER, w::split, JS_NODE_LITERAL});
    if (!separator || separator->start > payload->start) return false;
    const JsNode* argument =
        s.tree(30, separator->start, 10, JS_MATCH_ANCHORED,
               {JS_NODE_EXPRESSION_STATEMENT, JS_NODE_CALL_EXPRESSION, JS_NODE_IDENTIFIER, w::eval,
                JS_NODE_CALL_EXPRESSION, JS_NODE_IDENTIFIER, JS_NODE_LITERAL});
    const TextSpan symbols = js_get_node_text(separator);
    const i32 size = js_get_node_length(payload);
    return argument == payload && s.has(w::join, separator->start, separator->start + 10) &&
           symbols.len >= 2 && symbols.len <= 5 && stats_count_non_alnum(symbols) == symbols.len &&
           size > s.length - 2000 && size / symbols.len > 5000;
}

// A long string with the same filler before each pair of payload bytes.
bool jsdet_find_marker_stride_string(const JsScript& s) {
    const TextSpan payload = js_get_node_text(s.literal(0, 2048));
    if (payload.len <= 2048) return false;
    for (i32 unit = 0; unit < 10; ++unit) {
        if (!payload.from(8 * unit).starts_with("koko11")) return false;
    }
    return true;
}

// A base64 decoder with its own alphabet, one string that fills the script, and its evaluation at the end.
bool jsdet_find_alphabet_string(const JsScript& s) {
    if (s.length < 4096) return false;
    const JsNode* payload = s.literal(0, s.length - 2500);
    if (!payload || !(s.length - s.first(w::eval, payload->end) < 50)) return false;
    const TextSpan alphabet = js_get_node_text(s.literal(0, 60, 70));
    return s.count(w::indexof, 0, payload->start) >= 4 && s.count(w::fromcharcode, 0, payload->start) >= 3 &&
           alphabet.len > 60 && alphabet.starts_with("abcdefgh");
}

// A frame with a remote source that is made only once the mouse moves.
bool jsdet_find_string_after_sequence(const JsScript& s) {
    if (!s.length_in(1200, 32768)) return false;
    const Pos frame = s.seq(140, {w::attach, w::event, w::mousemove, w::createelement, w::iframe});
    const JsNode* source = s.literal(frame, 10, 300);
    const TextSpan url = js_get_node_text(source);
    return url.len > 40 && source->start - frame <= 50 && s.mentions(url.first(40), {w::http_colon}) &&
           s.has_seq(20, {w::addeventlistener, w::mousemove}, frame);
}

// A small downloader that saves a file and then tries one way after another to start it.
bool jsdet_find_try_catch_cluster(const JsScript& s) {
    if (s.length > 2000) return false;
    const Pos saved =
        s.seq(420, {w::activexobject, w::microsoft_xmlhttp, w::open, w::get, w::send, w::activexobject,
                    w::adodb_stream, w::mode, w::type, w::open, w::write, w::responsebody, w::savetofile});
    return s.count(JS_NODE_TRY_STATEMENT, saved) >= 5 && s.count(JS_NODE_CATCH_CLAUSE, saved) >= 5;
}

// A string of more than half the script between a key computation and an arithmetic decoder.
bool jsdet_find_half_script_string(const JsScript& s) {
    if (s.length < 8000) return false;
    const Pos key = s.seq(420, {w::unset_1613, w::math, w::floor});
    if (key > 40 && !text_find(s.between(key - 40, key), "15232")) return false;
    const JsNode* payload = s.literal(key, s.length / 2);
    return js_get_node_length(payload) > s.length / 2 &&
           s.has_seq(100, {w::string, w::fromcharcode, w::math}, payload->end);
}

// A check for an old Java version, followed by markup for it.
bool jsdet_find_version_marker(const JsScript& s) {
    if (!s.length_in(3001, 9999)) return false;
    const Pos check = s.seq(25, {w::deployjava, w::versioncheck});
    // The markup is searched from the check, so both are there once it is.
    const Pos markup = s.seq(30, {w::test, w::innerhtml, w::unset_669}, check);
    if (!(markup + 100 < s.length)) return false;
    const u8* marker = kw_find_word_text(s.keywords, s.text.sub(*markup, 100), w::unset_122);
    return marker && s.text.offset_of(marker) < check + 1000 &&
           text_find(s.text.sub(*check + 12, 10), "1.6.0");
}

// A known decoder function in front of a huge string of hexadecimal escapes.
bool jsdet_find_hex_escaped_string(const JsScript& s) {
    if (!s.length_in(20000, 50000)) return false;
    const i32 decoder = js_get_node_start(s.tree(
        20, 0, 5, JS_MATCH_ANCHORED, {JS_NODE_FUNCTION_DECLARATION, JS_NODE_IDENTIFIER, w::unset_1676}));
    const TextSpan payload = js_get_node_text(s.literal(decoder, 20480));
    return s.count(w::unset_1376, decoder) == 5 && payload.len > 20480 && payload.starts_with("\\x");
}

// A long string with a known ending that is patched, unescaped and run.
bool jsdet_find_string_with_tail_word(const JsScript& s) {
    const Pos patch = s.first(w::replace);
    const Pos run = s.first(w::eval, patch);
    if (!(run - patch < 50) || !s.has(w::unescape, patch)) return false;
    const TextSpan payload = js_get_node_text(s.literal(0, 500));
    return s.mentions(payload.last(100).first(50), {w::quote_version_paren_close_plus_quote});
}

// A long string that is unescaped and run after a global replacement.
bool jsdet_find_global_regexp(const JsScript& s) {
    const Pos decoder =
        s.seq(60, {w::unescape, w::replace, w::eval}).or_else(s.seq(60, {w::replace, w::eval, w::unescape}));
    return decoder && text_find(s.text.sub(*decoder, 30), "/g") && s.literal(0, 500);
}

// A decoder that works through its payload in blocks, whose number a long call computes.
bool jsdet_find_call_with_word(const JsScript& s) {
    if (!s.length_in(801, 2047) && !s.length_in(20001, 22699)) return false;
    if (!s.has(w::eval) || !s.has(w::length) || !s.has(w::charcodeat) || !s.has_seq(60, {w::math, w::ceil}))
        return false;
    const JsNode* call = s.node(JS_NODE_CALL_EXPRESSION, 0, 100, 300);
    return call && s.mentions(s.text.sub(call->start, 50), {w::math_ceil});
}

// A script that does little but open windows, all in the same way.
bool jsdet_find_balanced_word_counts(const JsScript& s) {
    if (s.length <= 50) return false;
    const Pos first = s.seq(50, {w::window, w::open, w::unset_346});
    const i32 windows = s.count(w::open);
    return windows >= s.length / 80 && s.count(w::unset_346) == windows && first &&
           s.mentions(s.text.from(*first), {w::unset_1196});
}

// A few lines that add a hidden frame to the page.
bool jsdet_find_short_word_chain(const JsScript& s) {
    if (!s.length_in(301, 699)) return false;
    const Pos frame = s.seq(
        200, {w::replace, w::document, w::createelement, w::iframe, w::style, w::visibility, w::replace});
    const Pos added = s.seq(50, {w::document, w::body, w::appendchild}, frame);
    return s.mentions(s.between(frame, added), {w::unset_244});
}

// A payload gathered in the script's first variable and written through a base64 and an exclusive-or layer.
bool jsdet_find_leading_word_repeats(const JsScript& s) {
    if (s.length <= 8000 || !s.has(w::unset_433, 0, 10) || s.count(w::unset_433) < 6) return false;
    const Pos written = s.seq(200, {w::document, w::write, w::xor_, w::unescape, w::unset_433});
    const Pos alphabet = s.first(w::keystr);
    return alphabet + 100 < written && s.has(w::charcodeat) && s.has(w::charat) && s.has(w::fromcharcode) &&
           s.has(w::length) && s.mentions(s.text.sub(*alphabet, 100), {w::abcdefghijklmnopqrstuvwxyz012345});
}

// Elements rearranged in a fixed order, and a heap filled with new ones.
bool jsdet_find_two_word_sequences(const JsScript& s) {
    return s.length_in(1025, 20479) &&
           s.has_seq(500, {w::getelementsbytagname, w::document, w::getelementbyid, w::document, w::unset_699,
                           w::unset_699, w::unset_1608, w::unset_765, w::document, w::unset_446, w::unset_446,
                           w::unset_446}) &&
           s.has_seq(200, {w::push, w::document, w::createelement, w::innerhtml, w::unset_587});
}

// A button that is freed while still in use, with a garbage collection after it.
bool jsdet_find_chained_sequences(const JsScript& s) {
    if (!s.length_in(301, 1023) && s.length <= 5000) return false;
    const Pos lookup = s.seq(50, {w::document, w::getelementbyid});
    const Pos applied = s.seq(150,
                              {w::document, w::createelement, w::appendchild, w::document, w::createelement,
                               w::button, w::applyelement},
                              lookup);
    const Pos reused = s.seq(50, {w::appendchild, w::document, w::createelement, w::body}, applied);
    return s.has(w::collectgarbage, reused) && reused - applied < 100 &&
           (s.has(w::innerhtml, applied, applied + 50) || s.has(w::outertext, applied, applied + 50));
}

// An element that is clicked after its attributes were freed, in the open or inside the only string.
bool jsdet_find_single_function_payload(const JsScript& s) {
    if (s.length < 10240 && (s.has(w::unescape) || s.has(w::push)) &&
        s.has_seq(500, {w::document, w::createelement, w::click, w::clonenode, w::clearattributes,
                        w::collectgarbage, w::click})) {
        return true;
    }
    if (s.count(JS_NODE_FUNCTION_DECLARATION) != 1 || s.count(JS_NODE_LITERAL) != 1) return false;
    const TextSpan payload = js_get_node_text(s.literal(0, 3000, s.seq(100, {w::unescape, w::write})));
    return payload.len > 1000 && s.mentions(payload.last(400), {w::createelement, w::click, w::clonenode,
                                                                w::clearattributes, w::collectgarbage});
}

// An escaped decoder, a string that fills the script, and more layers to unescape in the last line.
bool jsdet_find_tail_string_words(const JsScript& s) {
    if (!s.length_in(3001, 7999) || !s.literal(s.seq(30, {w::eval, w::unescape}), s.length - 1000))
        return false;
    const Pos written = s.seq(200, {w::unescape, w::write, w::unescape, w::write}, s.length - 200);
    return s.length - written > 50 && s.mentions(s.text.sub(*written, 50), {w::unescape, w::eval});
}

// A payload cut into twenty or more arrays, with a loop for each.
bool jsdet_find_array_block_series(const JsScript& s) {
    if (!s.length_in(20480, 40960)) return false;
    i32 end = 1;
    i32 arrays = 0;
    for (; arrays < 30; ++arrays) {
        const JsNode* array = s.node(JS_NODE_ARRAY_EXPRESSION, end, 800, 3000);
        if (!array) break;
        end += js_get_node_length(array);
    }
    const i32 loops = s.count(JS_NODE_FOR_STATEMENT);
    return arrays >= 20 && end >= s.length / 2 && s.count(JS_NODE_FUNCTION_EXPRESSION) == 2 &&
           s.count(JS_NODE_RETURN_STATEMENT) == 1 && s.count(w::replace, end) < 5 && loops > 20 &&
           s.count(w::length, end) == loops && s.count(w::concat, end) == loops - 1;
}

// A short decoder of numbers at the top, and its payload as all the rest.
bool jsdet_find_trailing_payload_string(const JsScript& s) {
    if (!s.length_in(1024, 4096) || s.count(JS_NODE_FUNCTION_DECLARATION) != 2) return false;
    const i32 calls = s.count(JS_NODE_CALL_EXPRESSION);
    Pos run = 0;
    for (const WordId word : {w::parseint, w::length, w::string, w::fromcharcode, w::substr, w::eval})
        run = s.first(word, run, s.length / 4);
    const i32 size = js_get_node_length(s.literal(run, 2000));
    return calls >= 3 && calls <= 9 && size > 2000 && run + size > s.length - 100 && run + size < s.length;
}

// The helper that writes addresses into strings, and one of two ways to free an element that is in use.
bool jsdet_find_loop_return_sequence(const JsScript& s) {
    if (!s.length_in(500, 4096) || s.count(w::dword2data) < 3) return false;
    const Pos helper = s.first(w::dword2data);
    const Pos helper_end = s.seq(200, {w::number, w::tostring, w::length, w::unescape, w::substr}, helper);
    if (s.count(JS_NODE_WHILE_STATEMENT, helper, helper_end) != 1 ||
        s.count(JS_NODE_RETURN_STATEMENT, helper, helper_end) != 1) {
        return false;
    }
    if (s.has_seq(200, {w::getelementsbytagname, w::onpropertychange, w::appendchild},
                  s.first(w::collectgarbage, helper)))
        return true;
    const Pos freed = s.seq(200, {w::outerhtml, w::outerhtml, w::title, w::substring, w::length}, helper);
    return s.count(w::dword2data) > 10 && s.count(w::document) > 20 && s.count(w::write) > 20 &&
           s.has_seq(100, {w::createelement, w::appendchild, w::appendchild, w::body}, freed);
}

// The document is overwritten while an element loses the mouse capture.
bool jsdet_find_single_word_sequences(const JsScript& s) {
    if (!s.length_in(200, 5000) || s.count(w::onlosecapture) != 1) return false;
    const Pos added = s.seq(120, {w::document, w::createelement, w::audio, w::appendchild});
    const Pos handler = s.seq(50, {w::onlosecapture, w::document, w::write}, added);
    return s.first(w::setcapture, handler) - added > 100;
}

// A tiny injected function of a known name that loads a script from a server page.
bool jsdet_find_small_function_pattern(const JsScript& s) {
    if (s.length > 500 || s.count(w::zzzfff) < 2) return false;
    const JsNode* name =
        s.tree(20, 0, 5, JS_MATCH_ANCHORED, {JS_NODE_FUNCTION_DECLARATION, JS_NODE_IDENTIFIER, w::zzzfff});
    const Pos made = s.seq(60, {w::createelement, w::script}, js_get_node_start(name));
    const Pos called = s.seq(50, {w::getelementbyid, w::appendchild, w::zzzfff}, made);
    return called - made < 300 && s.count(w::getelementbyid, made, called) == 2 &&
           s.count(w::write, made, called) == 1 && s.mentions(s.between(made, called), {w::dot_php});
}

// A redirection that a cookie limits to the first visit.
bool jsdet_find_if_var_pattern(const JsScript& s) {
    if (!s.length_in(501, 2047)) return false;
    const Pos setter = s.seq(60, {w::document, w::cookie, w::escape});
    if (!(setter < s.length / 4)) return false;
    const Pos read = s.seq(15, {w::name, w::getcookie}, s.length - 300);
    const i32 test = js_get_node_start(
        s.tree(20, read, 5, JS_MATCH_FREE, {JS_NODE_IF_STATEMENT, JS_NODE_IDENTIFIER, w::name}));
    const i32 target = js_get_node_start(
        s.tree(20, test, 5, JS_MATCH_ANCHORED, {JS_NODE_VARIABLE_DECLARATOR, JS_NODE_IDENTIFIER, w::url}));
    return s.has_seq(40, {w::window, w::location, w::replace, w::url}, target) &&
           s.mentions(s.between(read, test), {w::unset_899}) &&
           s.mentions(s.between(test, target), {w::unset_899});
}

// A heap-grooming library, a long payload and hundreds of variables.
bool jsdet_find_declaration_heavy_script(const JsScript& s) {
    if (!s.length_in(10240, 16384) || s.count(JS_NODE_VARIABLE_DECLARATOR) < 200 ||
        s.count(JS_NODE_FUNCTION_DECLARATION) < 5 || s.count(JS_NODE_FUNCTION_EXPRESSION) < 15) {
        return false;
    }
    const Pos heap = s.seq(150, {w::heaplib, w::vtable, w::heap_obj, w::heaplib});
    if (!heap) return false;
    const i32 code = js_get_node_start(js_find_kind(s.profile, JS_NODE_FUNCTION_DECLARATION, *heap));
    return code > *heap + 5000 && code > s.length / 3 && code < s.length / 2 &&
           js_get_node_length(s.literal(heap, 5000, code)) > 5000;
}

// A small function that splits a string of numbers and writes it out character by character.
bool jsdet_find_var_name_pattern(const JsScript& s) {
    if (!s.length_in(400, 2048) || s.count(w::split) != 1 || s.count(w::length) != 1) return false;
    const i32 function = js_get_node_start(
        js_find_kind_group(s.profile, 0, 20, JS_NODE_FUNCTION_DECLARATION, {JS_NODE_IDENTIFIER}));
    const Pos decoder = s.seq(60, {w::document, w::write, w::string, w::fromcharcode, w::parseint}, function);
    // The write is searched from the decoder, and the decoder from the function, so all are there once it is.
    const Pos written = s.seq(30, {w::document, w::write}, s.first(w::split, decoder));
    if (!(written < decoder + 500) || !(decoder < function + 100)) return false;
    const TextSpan name = js_get_node_text(
        js_find_kind_group(s.profile, *decoder, 20, JS_NODE_VARIABLE_DECLARATOR, {JS_NODE_IDENTIFIER}));
    return s.count(w::write, decoder) == 2 && s.literal(decoder, 100) && name.len >= 4 && name.len <= 9;
}

// A script with a random name that is loaded at the first mouse move, under a flag of a known name.
bool jsdet_find_var_word_chain(const JsScript& s) {
    if (s.length < 300 || s.count(w::xyzflag) < 5) return false;
    const JsNode* variable =
        js_find_kind_group(s.profile, 0, 50, JS_NODE_VARIABLE_DECLARATOR, {JS_NODE_IDENTIFIER});
    const Pos flag =
        s.seq(60, {w::window, w::xyzflag, w::undefined, w::window, w::xyzflag}, js_get_node_start(variable));
    const Pos handler = s.seq(100, {w::document, w::onmousemove, w::window, w::xyzflag}, flag);
    const Pos added = s.seq(100, {w::script, w::math, w::substring, w::dot_js, w::appendchild}, handler);
    const Pos made = s.seq(25, {w::document, w::createelement}, handler);
    return added > handler + 200 && s.has(w::getelementsbytagname, handler, added) &&
           s.has(w::readystate, handler, added) && made < added;
}

constexpr i32 CODE_LIST_TAIL = 400;

// The text from the last CODE_LIST_TAIL bytes of a list of character codes on, whether the list is a string
// or the arguments of a call.
TextSpan find_code_list_tail(const JsScript& s) {
    const Pos run = s.seq(60, {w::eval, w::document, w::write}, s.length - 100);
    const TextSpan list = js_get_node_text(s.literal(0, 10240, run));
    if (list.len > 10240) return s.onward(list.last(CODE_LIST_TAIL));

    const Pos decoder = s.seq(60, {w::document, w::write, w::string, w::fromcharcode});
    if (!(decoder < 50)) return {};
    const JsNode* call = s.node(JS_NODE_CALL_EXPRESSION, decoder, s.length - *decoder - 100);
    if (js_get_node_length(call) <= 20480 || call->end >= s.length) return {};
    return s.text.from(call->end - CODE_LIST_TAIL);
}

// A page written from character codes that ends in the array resizing of a VBScript exploit.
bool jsdet_find_char_code_list(const JsScript& s) {
    if (!s.length_in(10240, 32768)) return false;
    const TextSpan tail = find_code_list_tail(s);
    std::array<u8, 100> decoded;
    size_t count = 0;
    for (i32 i = 0; i < CODE_LIST_TAIL && count < decoded.size(); ++i) {
        if (!is_digit(tail.at(i))) continue;
        const i32 width = tail.at(i + 2) == ',' ? 2 : 3;
        if (tail.at(i + width) != ',') continue;
        const auto code = static_cast<u8>(text_parse_number(tail.sub(i, width), 10));
        if (code >= ' ') decoded[count++] = to_lower(code);
        i += width;
    }
    return count > 40 && s.mentions({decoded.data(), static_cast<i32>(count) - 1}, {w::redim, w::preserve});
}

// An encoded page written into a new frame, and then two objects and two applets with long parameters.
bool jsdet_find_repeated_call_windows(const JsScript& s) {
    if (!s.length_in(20480, 40960)) return false;
    const Pos frame = s.seq(40, {w::document, w::createelement, w::iframe});
    const Pos added = s.seq(40, {w::document, w::body, w::appendchild, w::html}, frame);
    const JsNode* page = s.literal(added, 10240, 20480);
    if (!page) return false;

    Pos position = s.seq(
        90,
        {w::contentwindow, w::document, w::open, w::contentwindow, w::write, w::base64, w::decode, w::html},
        added + js_get_node_length(page));
    const auto next_write_mentions = [&](WordList words) {
        position = s.seq(20, {w::document, w::write}, position);
        return position <= s.length - 1024 && s.mentions(s.text.sub(*position, 120), words);
    };
    for (i32 object = 0; object < 2; ++object) {
        if (!next_write_mentions({w::object, w::clsid})) return false;
        position = position + 120;
    }
    for (i32 applet = 0; applet < 2; ++applet) {
        if (!next_write_mentions({w::applet, w::param})) return false;
        const JsNode* parameter = s.literal(position, 2000, 5000);
        if (!parameter) return false;
        position = position + js_get_node_length(parameter);
    }
    return true;
}

// Answers a detection number or NO_DETECTION.
using JsDetector = u32 (*)(const JsScript& script);

struct JsDetectorRow {
    JsDetector detect;
    DetectionKind kind;
};

// The detector of a signature that has a single number.
template <u32 NUMBER, bool (*matches)(const JsScript&)>
u32 numbered(const JsScript& script) {
    return matches(script) ? NUMBER : NO_DETECTION;
}

constexpr JsDetectorRow JSDET_TABLE[] = {
    {numbered<30343, jsdet_find_shared_prefix_names>, kind::script_redirector},
    {numbered<20019, jsdet_find_symbol_separator>, kind::script_redirector},
    {jsdet_find_numeric_url_array, kind::script_redirector},
    {numbered<30267, jsdet_find_marker_stride_string>, kind::script_redirector},
    {numbered<50097, jsdet_find_alphabet_string>, kind::script_injected_loader},
    {numbered<50071, jsdet_find_string_after_sequence>, kind::script_injected_loader},
    {numbered<10297, jsdet_find_try_catch_cluster>, kind::script_infector},
    {numbered<30352, jsdet_find_half_script_string>, kind::script_redirector},
    {numbered<30264, jsdet_find_version_marker>, kind::script_injected},
    {numbered<30272, jsdet_find_hex_escaped_string>, kind::script_injected},
    {numbered<84, jsdet_find_string_with_tail_word>, kind::script_encrypted},
    {numbered<85, jsdet_find_global_regexp>, kind::script_encrypted},
    {numbered<483, jsdet_find_call_with_word>, kind::script_encrypted},
    {numbered<441, jsdet_find_balanced_word_counts>, kind::script_packed},
    {numbered<10140, jsdet_find_short_word_chain>, kind::html_malicious_page},
    {numbered<301, jsdet_find_leading_word_repeats>, kind::script_encrypted},
    {numbered<50049, jsdet_find_two_word_sequences>, kind::script_injected_loader},
    {numbered<50056, jsdet_find_chained_sequences>, kind::script_injected_loader},
    {numbered<10272, jsdet_find_single_function_payload>, kind::exploit_heap_spray},
    {numbered<30096, jsdet_find_tail_string_words>, kind::script_injected},
    {numbered<20005, jsdet_find_array_block_series>, kind::html_malicious_page},
    {numbered<318, jsdet_find_trailing_payload_string>, kind::suspicious_script},
    {numbered<20015, jsdet_find_loop_return_sequence>, kind::exploit_heap_spray},
    {numbered<20009, jsdet_find_single_word_sequences>, kind::script_downloader},
    {numbered<30390, jsdet_find_small_function_pattern>, kind::script_redirector},
    {numbered<30391, jsdet_find_if_var_pattern>, kind::script_redirector},
    {numbered<30370, jsdet_find_declaration_heavy_script>, kind::script_redirector},
    {numbered<30368, jsdet_find_var_name_pattern>, kind::script_redirector},
    {numbered<30353, jsdet_find_var_word_chain>, kind::script_redirector},
    {numbered<20062, jsdet_find_char_code_list>, kind::script_downloader},
    {numbered<20065, jsdet_find_repeated_call_windows>, kind::exploit_heap_spray},
};

}  // namespace

Status jsdet_run_detectors(const JsScript& script, ResultList& results) {
    for (const JsDetectorRow& row : JSDET_TABLE) {
        const u32 number = row.detect(script);
        ZQ_TRY(script.failure);
        if (number != NO_DETECTION) return result_report(results, number, row.kind, script.host);
    }
    return RES_OK;
}

}  // namespace zq
