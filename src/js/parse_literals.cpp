// Literals: those of one token, regular expressions, arrays and objects.
#include "js/parser_state.h"

namespace zq {
namespace {

// Bits, so that a map can hold all the ways in which a name was defined.
enum JsPropertyKind : u16 {
    JS_PROPERTY_INIT = 1,
    JS_PROPERTY_GET = 4,
    JS_PROPERTY_SET = 8,
};

JsNode* create_literal(JsParser& parser, JsNodeKind kind, const JsToken& token) {
    return js_create_text_node(parser, kind, token.start, token.end - 1,
                               js_get_token_text(parser.lexer, token));
}

JsNode* js_parse_property_key(JsParser& parser) {
    const bool is_literal = js_match(parser, JS_TOKEN_STRING) || js_match(parser, JS_TOKEN_NUMERIC);
    return js_read_literal(parser, is_literal ? JS_NODE_LITERAL : JS_NODE_IDENTIFIER);
}

// From the '(' of a getter or a setter. The function's range is that of its body.
JsNode* js_parse_accessor_function(JsParser& parser, JsPropertyKind kind) {
    if (!js_expect(parser, JS_TOKEN_OPEN_PAREN)) return nullptr;
    JsChildren parts(parser);
    const bool has_parameter = kind == JS_PROPERTY_SET && js_match(parser, JS_TOKEN_IDENTIFIER);
    if (has_parameter && !parts.add(js_parse_variable_identifier(parser))) return nullptr;
    if (!js_expect(parser, JS_TOKEN_CLOSE_PAREN)) return nullptr;
    if (kind == JS_PROPERTY_SET && !has_parameter) return js_reject(parser, JS_MSG_UNEXPECTED_TOKEN);

    if (!parts.add(js_parse_function_body(parser))) return nullptr;
    return js_create_node(parser, JS_NODE_FUNCTION_EXPRESSION, parts.last->start, parts);
}

// With the first token of a property just consumed.
JsPropertyKind find_property_kind(const JsParser& parser, TextSpan first_token) {
    if (js_match(parser, JS_TOKEN_COLON)) return JS_PROPERTY_INIT;
    if (first_token == "get") return JS_PROPERTY_GET;
    return first_token == "set" ? JS_PROPERTY_SET : JS_PROPERTY_INIT;
}

JsNode* js_parse_property(JsParser& parser, JsPropertyKind* kind) {
    const JsToken first = parser.lexer.lookahead;
    if (first.type == JS_TOKEN_EOF || js_is_punctuator(first.type)) {
        js_set_unexpected_error(parser, first);
        return nullptr;
    }
    JsNode* key = js_parse_property_key(parser);
    if (!key) return nullptr;

    *kind = find_property_kind(parser, js_get_node_text(key));
    JsChildren parts(parser);
    const bool parsed = *kind == JS_PROPERTY_INIT ? parts.add(key) && js_expect(parser, JS_TOKEN_COLON) &&
                                                        parts.add(js_parse_assignment(parser))
                                                  : parts.add(js_parse_property_key(parser)) &&
                                                        parts.add(js_parse_accessor_function(parser, *kind));
    return parsed ? js_create_node(parser, JS_NODE_PROPERTY, first.start, parts) : nullptr;
}

// As written, so that a, 'a' and "a" are three names.
TextSpan name_of(const JsNode& property) {
    return js_get_node_text(property.first_child);
}

// Checks the last of the properties against those before it. Only an accessor can cause a conflict, so
// `names` stays empty until there is one.
bool check_property(JsParser& parser, StringMap& names, const JsChildren& properties, JsPropertyKind kind) {
    if (!names.root) {
        if (kind == JS_PROPERTY_INIT) return true;
        for (const JsNode* data = properties.first; data != properties.last; data = data->link) {
            if (!js_store_name(parser, names, name_of(*data), JS_PROPERTY_INIT)) return false;
        }
    }
    const TextSpan name = name_of(*properties.last);
    const u16 known = js_get_map_value(names, name);
    if (known != JS_MAP_ABSENT && (known == JS_PROPERTY_INIT) != (kind == JS_PROPERTY_INIT)) {
        return js_set_syntax_error(parser, JS_MSG_ACCESSOR_DATA_PROPERTY);
    }
    if (kind != JS_PROPERTY_INIT && (known & kind) != 0)
        return js_set_syntax_error(parser, JS_MSG_ACCESSOR_GET_SET);
    return js_store_name(parser, names, name, known | kind);
}

// After an item of an array or an object. The last one may have a comma too.
bool expect_separator(JsParser& parser, JsTokenType closer) {
    return js_match(parser, closer) || js_expect(parser, JS_TOKEN_COMMA);
}

}  // namespace

JsNode* js_read_literal(JsParser& parser, JsNodeKind kind) {
    const JsToken token = parser.lexer.lookahead;
    return js_read_token(parser) ? create_literal(parser, kind, token) : nullptr;
}

JsNode* js_parse_regexp(JsParser& parser) {
    JsToken token;
    return js_scan_regexp(parser.lexer, &token) ? create_literal(parser, JS_NODE_LITERAL, token) : nullptr;
}

JsNode* js_parse_array_literal(JsParser& parser) {
    const i32 start = parser.lexer.lookahead.start;
    if (!js_read_token(parser)) return nullptr;
    JsChildren elements(parser);
    while (!js_match(parser, JS_TOKEN_CLOSE_BRACKET)) {
        const bool is_hole = js_match(parser, JS_TOKEN_COMMA);
        if (!is_hole && !elements.add(js_parse_assignment(parser))) return nullptr;
        if (!expect_separator(parser, JS_TOKEN_CLOSE_BRACKET)) return nullptr;
    }
    return js_read_token(parser) ? js_create_node(parser, JS_NODE_ARRAY_EXPRESSION, start, elements)
                                 : nullptr;
}

JsNode* js_parse_object_literal(JsParser& parser) {
    const i32 start = parser.lexer.lookahead.start;
    if (!js_read_token(parser)) return nullptr;
    JsChildren properties(parser);
    StringMap names;
    while (!js_match(parser, JS_TOKEN_CLOSE_BRACE)) {
        JsPropertyKind kind = JS_PROPERTY_INIT;
        const bool parsed = properties.add(js_parse_property(parser, &kind)) &&
                            check_property(parser, names, properties, kind) &&
                            expect_separator(parser, JS_TOKEN_CLOSE_BRACE);
        if (!parsed) return nullptr;
    }
    return js_read_token(parser) ? js_create_node(parser, JS_NODE_OBJECT_EXPRESSION, start, properties)
                                 : nullptr;
}

}  // namespace zq
