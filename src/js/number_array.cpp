#include "js/number_array.h"

#include "content/text_helpers.h"
#include "core/char_class.h"
#include "core/text_search.h"
#include "js/shifted_url.h"

namespace zq {
namespace {

constexpr u32 HIDDEN_URL = 20020;
constexpr u32 INDEXOF_FLOOD = 20021;
constexpr u32 ODD_CATCH_NAME = 20022;
constexpr u32 DASHED_STRING = 20023;
constexpr u32 SEPARATED_HEX_PAIRS = 20057;

// Where the common packer's eval(function(p, ...) {...}(...)) names its first parameter.
Pos jsdet_find_p_parameter_call(const JsScript& s) {
    const JsNode* parameter =
        s.tree(15, 0, 10, JS_MATCH_ANCHORED,
               {JS_NODE_EXPRESSION_STATEMENT, JS_NODE_CALL_EXPRESSION, JS_NODE_IDENTIFIER, w::eval,
                JS_NODE_CALL_EXPRESSION, JS_NODE_FUNCTION_EXPRESSION, JS_NODE_IDENTIFIER});
    return js_get_node_text(parameter) == "p" ? Pos(parameter->start) : Pos();
}

// The first string, array or constructor call that is long enough to be a payload.
const JsNode* find_payload(const JsScript& s) {
    // A packed script's own long strings end at the call that splits its word list.
    const Pos start = s.first(w::split, jsdet_find_p_parameter_call(s)).or_else(0);
    const i32 min_length = std::min(s.length / 3, 1000);
    for (const JsNodeKind kind : {JS_NODE_LITERAL, JS_NODE_ARRAY_EXPRESSION, JS_NODE_NEW_EXPRESSION}) {
        if (const JsNode* node = s.node(kind, start, min_length)) return node;
    }
    return nullptr;
}

// A string that is only unescaped into the page, or a short one with no loop to decode it.
bool is_plain_string(const JsScript& s, const JsNode& literal) {
    if (s.length - literal.end < 100 && s.has_seq(25, {w::document, w::write, w::unescape})) return true;
    return js_get_node_length(&literal) <= 2048 && s.count(JS_NODE_WHILE_STATEMENT) == 0 &&
           s.count(JS_NODE_FOR_STATEMENT) == 0;
}

// One of the equal slices into which a payload was cut, at the very start of its script.
u32 jsdet_find_fixed_length_string(const JsScript& s, i32 position, TextSpan text) {
    if (position > 30 || text.len != 3000) return NO_DETECTION;
    if (s.count(w::setattribute, 0, position) == 1) return HIDDEN_URL;
    for (i32 offset = 0; offset <= 48; offset += 8) {
        if (text[offset] != '-' || !is_hex_digit(text[offset + 1])) return NO_DETECTION;
    }
    return DASHED_STRING;
}

// A few searches drowned in '~' and '-'.
bool jsdet_find_indexof_flood(i32 position, TextSpan text) {
    if (position > 100 || text.len < 3000 || text.len > 5000) return false;
    constexpr i32 CODE_MAX = 1023;
    u8 code[CODE_MAX];
    i32 kept = 0;
    i32 dropped = 0;
    for (i32 i = 0; i < text.len && kept < CODE_MAX; ++i) {
        if (text[i] == '~' || text[i] == '-') {
            ++dropped;
        } else {
            code[kept++] = text[i];
        }
    }
    if (dropped <= 2000 || kept >= text.len / 4) return false;

    i32 calls = 0;
    for (i32 i = 0; i < kept - 10; ++i) calls += TextSpan(code, kept).from(i).starts_with(".indexof");
    return calls >= 4;
}

// The filler that the text begins with and repeats after two bytes of payload; empty when there is none.
TextSpan find_pair_separator(TextSpan text) {
    for (const i32 length : {10, 14, 5, 12, 13}) {
        if (text.first(length) == text.sub(length + 2, length)) return text.first(length);
    }
    return {};
}

// A heap spray written as hexadecimal pairs with the same filler between them.
bool jsdet_find_separated_hex_pairs(const JsScript& s, TextSpan text) {
    if (text.len < 20480) return false;
    const TextSpan separator = find_pair_separator(text);
    if (separator.empty()) return false;

    const HostArray<u8> bytes(text.len / separator.len, s.host);
    if (!bytes) return s.lacks_memory();
    const TextSpan source = s.onward(text);
    i32 count = 0;
    for (i32 i = 0; i < text.len && i + separator.len <= source.len && count < bytes.size();) {
        if (source.from(i).starts_with(separator)) {
            i += separator.len;
        } else {
            bytes[count++] = to_lower(static_cast<u8>(text_parse_number(source.sub(i, 2), 16)));
            i += 2;
        }
    }
    if (count <= 3000) return false;
    const TextSpan decoded(bytes.data(), count);
    const u8* sled = text_find(decoded, "9090");
    return sled && text_find(decoded.from(decoded.offset_of(sled)), "0x2000");
}

// A name mashed out on the left of the keyboard.
bool jsdet_is_odd_catch_name(TextSpan name) {
    constexpr std::string_view KEYS = "adefgsvw12";
    return name.len >= 4 && name.len <= 9 && name.sub(1, 3) != "111" &&
           std::ranges::all_of(name,
                               [&](u8 byte) { return KEYS.find(static_cast<char>(byte)) != KEYS.npos; });
}

// A misuse of the document, made to throw, whose exception has such a name.
bool jsdet_find_odd_catch_name(const JsScript& s, i32 start) {
    const JsNode* misuse =
        s.tree(30, start, 10, JS_MATCH_FREE, {JS_NODE_TRY_STATEMENT, JS_NODE_IDENTIFIER, w::document});
    const JsNode* name =
        s.tree(20, js_get_node_start(misuse), 5, JS_MATCH_FREE, {JS_NODE_CATCH_CLAUSE, JS_NODE_IDENTIFIER});
    return jsdet_is_odd_catch_name(js_get_node_text(name));
}

}  // namespace

u32 jsdet_find_numeric_url_array(const JsScript& s) {
    if (s.length < 400) return NO_DETECTION;
    const JsNode* payload = find_payload(s);
    if (!payload) return NO_DETECTION;
    const bool is_string = payload->kind == JS_NODE_LITERAL;
    const JsNode* literal = js_find_kind(s.profile, JS_NODE_LITERAL, payload->start);
    if (!literal || (is_string && is_plain_string(s, *literal))) return NO_DETECTION;

    const TextSpan text = js_get_node_text(literal);
    if (const u32 number = jsdet_find_fixed_length_string(s, literal->start, text)) return number;
    if (s.has(w::unset_125, literal->end) && jsdet_find_indexof_flood(literal->start, text))
        return INDEXOF_FLOOD;
    if (s.length > 20480 && jsdet_find_separated_hex_pairs(s, text)) return SEPARATED_HEX_PAIRS;
    if (jsdet_find_odd_catch_name(s, std::max(literal->start - 300, 0))) return ODD_CATCH_NAME;

    // An array's numbers are read from the script itself, beginning with its first element.
    const i32 length = is_string ? text.len : js_get_node_length(payload);
    bool found = false;
    if (failed(jsdet_has_shifted_url(s.onward(text).first(length), &found, s.host))) s.lacks_memory();
    return found ? HIDDEN_URL : NO_DETECTION;
}

}  // namespace zq
