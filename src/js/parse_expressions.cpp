// Expressions, from the comma operator down to names.
#include "js/parser_state.h"

namespace zq {
namespace {

// Builds expression nodes by recursive descent, one token ahead. js_parse_expression takes the
// commas and calls js_parse_assignment, which goes down through the conditional, the operator
// chain, prefix and postfix operators and the call chain to js_parse_primary; groups, arguments
// and indexes lead back up. A null node means failure and is handed up at once. parser.allow_in,
// which says whether `in` is an operator, and parser.assignment_depth are shared, and put back on
// success. Operators have no precedence: a chain keeps its operands in one flat list.
JsNode* js_parse_primary(JsParser& parser) {
    const i32 start = parser.lexer.index;
    switch (parser.lexer.lookahead.type) {
        case JS_TOKEN_IDENTIFIER: return js_read_identifier(parser, start);
        case JS_TOKEN_STRING:
        case JS_TOKEN_NUMERIC:
        case JS_TOKEN_CONSTANT: return js_read_literal(parser, JS_NODE_LITERAL);
        case JS_TOKEN_SLASH:
        // Where an operand is due a slash cannot divide, so "/" and "/=" both begin a regular
        // expression, which js_scan_regexp reads from that slash.
        case JS_TOKEN_SLASH_ASSIGN: return js_parse_regexp(parser);
        case JS_TOKEN_OPEN_PAREN: return js_parse_group(parser);
        case JS_TOKEN_OPEN_BRACKET: return js_parse_array_literal(parser);
        case JS_TOKEN_OPEN_BRACE: return js_parse_object_literal(parser);
        case JS_TOKEN_FUNCTION: return js_parse_function(parser, JS_NODE_FUNCTION_EXPRESSION);
        case JS_TOKEN_THIS:
            return js_read_token(parser) ? js_create_node(parser, JS_NODE_THIS_EXPRESSION, start) : nullptr;
        default: return js_read_unexpected(parser);
    }
}

JsNode* js_parse_property_name(JsParser& parser) {
    if (!js_is_name_token(parser.lexer.lookahead.type)) return js_read_unexpected(parser);
    return js_read_identifier(parser, parser.lexer.index);
}

bool is_member_ahead(const JsParser& parser) {
    return js_match(parser, JS_TOKEN_DOT) || js_match(parser, JS_TOKEN_OPEN_BRACKET);
}

// The object becomes the first child, the index or the name the second. The node starts where the
// object ended, so `a.b` gets the start 1 and not 0.
JsNode* parse_member(JsParser& parser, JsNode* object) {
    const i32 start = parser.lexer.index;
    const bool computed = js_match(parser, JS_TOKEN_OPEN_BRACKET);
    JsChildren parts(parser);
    const bool parsed =
        parts.add(object) && js_read_token(parser) &&
        (computed ? parts.add(js_parse_expression(parser)) && js_expect(parser, JS_TOKEN_CLOSE_BRACKET)
                  : parts.add(js_parse_property_name(parser)));
    return parsed ? js_create_node(parser, JS_NODE_MEMBER_EXPRESSION, start, parts) : nullptr;
}

// Each argument is read as an assignment, since js_parse_expression would take the commas and make
// one sequence of `a, b`.
bool js_parse_arguments(JsParser& parser, JsChildren& parts) {
    return js_parse_list(parser, parts, js_parse_assignment);
}

JsNode* parse_call(JsParser& parser, JsNode* callee) {
    const i32 start = parser.lexer.index;
    JsChildren parts(parser);
    const bool parsed = parts.add(callee) && js_parse_arguments(parser, parts);
    return parsed ? js_create_node(parser, JS_NODE_CALL_EXPRESSION, start, parts) : nullptr;
}

JsNode* js_parse_new(JsParser& parser);

JsNode* parse_new_or_primary(JsParser& parser) {
    return js_match(parser, JS_TOKEN_NEW) ? js_parse_nested(parser, js_parse_new) : js_parse_primary(parser);
}

// Takes members but leaves a '(' alone, so that in `new a.b(c)` the arguments go to js_parse_new
// and not to a call of a.b.
JsNode* js_parse_new_callee(JsParser& parser) {
    // `new function(a)` is the Function constructor in a text that was lower-cased.
    if (js_match(parser, JS_TOKEN_FUNCTION)) parser.lexer.lookahead.type = JS_TOKEN_IDENTIFIER;
    JsNode* node = parse_new_or_primary(parser);
    while (node && is_member_ahead(parser)) node = parse_member(parser, node);
    return node;
}

// The arguments may be left out. In `new a(b)(c)` this takes `(b)`, and js_parse_call_chain makes
// a call of `(c)`.
JsNode* js_parse_new(JsParser& parser) {
    const i32 start = parser.lexer.lookahead.start;
    JsChildren parts(parser);
    const bool parsed = js_read_token(parser) && parts.add(js_parse_new_callee(parser)) &&
                        (!js_match(parser, JS_TOKEN_OPEN_PAREN) || js_parse_arguments(parser, parts));
    return parsed ? js_create_node(parser, JS_NODE_NEW_EXPRESSION, start, parts) : nullptr;
}

// Each round makes the node so far the first child of the next: `a.b(c)` is a call whose callee is
// the member a.b.
JsNode* js_parse_call_chain(JsParser& parser) {
    JsNode* node = parse_new_or_primary(parser);
    while (node) {
        if (is_member_ahead(parser)) {
            node = parse_member(parser, node);
        } else if (js_match(parser, JS_TOKEN_OPEN_PAREN)) {
            node = parse_call(parser, node);
        } else {
            break;
        }
    }
    return node;
}

JsNode* js_parse_postfix(JsParser& parser) {
    JsNode* operand = js_parse_call_chain(parser);
    // An update operator on a new line belongs to what follows: `a`, line break, `++b` is two
    // statements.
    if (!operand || !js_match(parser, JS_TOKEN_UPDATE) || parser.lexer.lookahead.follows_newline)
        return operand;
    if (!js_is_left_hand_side(*operand)) return js_reject(parser, JS_MSG_INVALID_ASSIGN_TARGET);

    // `i++` gets the start 1, behind its operand, and `++i` from parse_prefixed the start 0; both
    // are update expressions.
    const i32 start = parser.lexer.index;
    JsChildren parts(parser);
    const bool parsed = parts.add(operand) && js_read_token(parser);
    return parsed ? js_create_node(parser, JS_NODE_UPDATE_EXPRESSION, start, parts) : nullptr;
}

JsNode* js_parse_unary(JsParser& parser);

JsNode* parse_prefixed(JsParser& parser) {
    const i32 start = parser.lexer.index;
    const bool updates = js_match(parser, JS_TOKEN_UPDATE);
    JsNode* operand = js_read_token(parser) ? js_parse_unary(parser) : nullptr;
    JsChildren parts(parser);
    if (!parts.add(operand)) return nullptr;
    if (updates && !js_is_left_hand_side(*operand)) return js_reject(parser, JS_MSG_INVALID_ASSIGN_TARGET);
    return js_create_node(parser, updates ? JS_NODE_UPDATE_EXPRESSION : JS_NODE_UNARY_EXPRESSION, start,
                          parts);
}

JsNode* js_parse_unary(JsParser& parser) {
    switch (parser.lexer.lookahead.type) {
        case JS_TOKEN_NOT:
        case JS_TOKEN_UPDATE:
        case JS_TOKEN_PLUS:
        case JS_TOKEN_MINUS:
        case JS_TOKEN_UNARY_KEYWORD: return js_parse_nested(parser, parse_prefixed);
        default: return js_parse_postfix(parser);
    }
}

bool is_binary_operator(JsTokenType type, bool allow_in) {
    switch (type) {
        case JS_TOKEN_PLUS:
        case JS_TOKEN_MINUS:
        case JS_TOKEN_SLASH:
        case JS_TOKEN_LOGICAL:
        case JS_TOKEN_BINARY:
        case JS_TOKEN_INSTANCEOF: return true;
        // While the head of a `for` is read, `in` ends the expression and is left for
        // js_parse_for.
        default: return type == JS_TOKEN_IN && allow_in;
    }
}

TextSpan unquoted(const JsNode& string) {
    return {string.text + 1, string.text_length - 2};
}

// Folds the strings from `first` to the last operand into `first`. Escapes stay as they are written.
bool js_join_string_run(JsParser& parser, JsChildren& operands, JsNode* first) {
    if (!first || first == operands.last) return true;

    i32 length = 0;
    for (const JsNode* piece = first; piece; piece = piece->link) length += unquoted(*piece).len;
    // One byte more than the text needs, so that `'' + ''` asks for 1 byte and not 0.
    u8* joined = js_allocate_bytes(parser, static_cast<size_t>(length) + 1);
    if (!joined) return false;
    u8* out = joined;
    for (const JsNode* piece = first; piece; piece = piece->link) {
        out = std::ranges::copy(unquoted(*piece), out).out;
    }

    first->text = joined;
    first->text_length = length;
    // Counts the joined bytes, not the source: `'ab' + 'cd'` takes up 11 bytes of script, but ends
    // at start + 4.
    first->end = first->start + length;
    // The run reaches to the last operand, so cutting the list here drops just the pieces that
    // were copied.
    first->link = nullptr;
    operands.last = first;
    return true;
}

// Goes on from the first operand of a chain, with an operator ahead.
bool parse_chain_operands(JsParser& parser, JsChildren& operands, JsNode* first, bool allow_in) {
    operands.add(first);
    JsNode* string_run = js_is_quoted_string(*first) ? first : nullptr;
    while (is_binary_operator(parser.lexer.lookahead.type, allow_in)) {
        const bool concatenates = js_match(parser, JS_TOKEN_PLUS);
        JsNode* operand = js_read_token(parser) ? js_parse_unary(parser) : nullptr;
        if (!operand) return false;

        const bool is_string = js_is_quoted_string(*operand);
        if (!string_run || !concatenates || !is_string) {
            // The run has to be folded before the new operand is added, as folding takes
            // everything up to the last. `'a' + 'b' + x + 'c' + 'd'` becomes the three operands
            // ab, x and cd.
            if (!js_join_string_run(parser, operands, string_run)) return false;
            string_run = is_string ? operand : nullptr;
        }
        operands.add(operand);
    }
    return js_join_string_run(parser, operands, string_run);
}

JsNode* js_parse_binary_chain(JsParser& parser) {
    const i32 start = parser.lexer.index;
    // The ban on `in` holds for the operators of this chain alone. Its operands are read with `in`
    // allowed, as in `for (a[b in c];;)`.
    const bool allow_in = std::exchange(parser.allow_in, true);
    JsNode* node = js_parse_unary(parser);
    if (node && is_binary_operator(parser.lexer.lookahead.type, allow_in)) {
        // The first operator decides for the whole chain: `a && b + c` is a logical expression
        // with three operands, `a + b && c` a binary chain with three.
        const JsNodeKind kind =
            js_match(parser, JS_TOKEN_LOGICAL) ? JS_NODE_LOGICAL_EXPRESSION : JS_NODE_BINARY_CHAIN;
        JsChildren operands(parser);
        if (!parse_chain_operands(parser, operands, node, allow_in)) return nullptr;
        node = js_create_node(parser, kind, start, operands);
    }
    if (node) parser.allow_in = allow_in;
    return node;
}

JsNode* js_parse_conditional(JsParser& parser) {
    const i32 start = parser.lexer.index;
    JsNode* test = js_parse_binary_chain(parser);
    if (!test || !js_match(parser, JS_TOKEN_QUESTION)) return test;

    JsChildren parts(parser);
    if (!parts.add(test) || !js_read_token(parser)) return nullptr;
    // Between '?' and ':' an `in` cannot be that of a for-in head, so it is allowed; the last
    // branch is read under the saved value again.
    const bool allow_in = std::exchange(parser.allow_in, true);
    if (!parts.add(js_parse_assignment(parser))) return nullptr;
    parser.allow_in = allow_in;
    const bool parsed = js_expect(parser, JS_TOKEN_COLON) && parts.add(js_parse_assignment(parser));
    return parsed ? js_create_node(parser, JS_NODE_CONDITIONAL_EXPRESSION, start, parts) : nullptr;
}

bool js_is_assignment_operator(JsTokenType type) {
    return type == JS_TOKEN_ASSIGN || type == JS_TOKEN_SLASH_ASSIGN || type == JS_TOKEN_COMPOUND_ASSIGN;
}

}  // namespace

JsNode* js_parse_assignment(JsParser& parser) {
    // A call holds its level until it succeeds, so `a = b = c` goes three levels deep.
    if (++parser.assignment_depth > JS_MAX_ASSIGN_DEPTH) return js_reject(parser, JS_MSG_NESTED_TOO_DEEPLY);

    const i32 start = parser.lexer.index;
    JsNode* node = js_parse_conditional(parser);
    if (node && js_is_assignment_operator(parser.lexer.lookahead.type)) {
        if (!js_is_left_hand_side(*node)) return js_reject(parser, JS_MSG_INVALID_ASSIGN_TARGET);
        JsChildren sides(parser);
        if (!sides.add(node) || !js_read_token(parser) || !sides.add(js_parse_assignment(parser)))
            return nullptr;
        node = js_create_node(parser, JS_NODE_ASSIGNMENT_EXPRESSION, start, sides);
    }
    // A failure keeps its level, as JS_MAX_ASSIGN_DEPTH says.
    if (node) --parser.assignment_depth;
    return node;
}

JsNode* js_parse_expression(JsParser& parser) {
    const i32 start = parser.lexer.index;
    JsNode* first = js_parse_assignment(parser);
    if (!first || !js_match(parser, JS_TOKEN_COMMA)) return first;

    JsChildren items(parser);
    items.add(first);
    while (js_match(parser, JS_TOKEN_COMMA)) {
        if (!js_read_token(parser) || !items.add(js_parse_assignment(parser))) return nullptr;
    }
    return js_create_node(parser, JS_NODE_SEQUENCE_EXPRESSION, start, items);
}

// Parentheses leave no node: `(a)` gives the same as `a`. So `('a') + 'b'` can be joined, and
// js_parse_expression_statement has to look for the '(' beforehand.
JsNode* js_parse_group(JsParser& parser) {
    JsNode* inner = js_expect(parser, JS_TOKEN_OPEN_PAREN) ? js_parse_expression(parser) : nullptr;
    return inner && js_expect(parser, JS_TOKEN_CLOSE_PAREN) ? inner : nullptr;
}

}  // namespace zq
