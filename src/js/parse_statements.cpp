// Statements, declarations and functions. There is no strict mode.
#include "js/parser_state.h"

namespace zq {
namespace {

// Builds the nodes of statements and functions on top of the expression parser.
// js_parse_source_element and js_parse_statement lead to dispatch_statement, which picks a method
// by the token ahead; build_statement hands many of these the list in which they collect children.
// parser.scope holds the labels and the loop, switch and function flags that decide whether a
// break, continue or return is legal. Loops and switches set their flag around their bodies, and
// js_parse_function_body swaps in a fresh scope. A failure goes straight up as false or null.
constexpr u16 LABEL_IN_SCOPE = 1;

JsNode* js_parse_statement(JsParser& parser);

bool is_newline_ahead(const JsParser& parser) {
    return parser.lexer.lookahead.follows_newline;
}

// The end of the script counts as the end of a block, so a last statement needs no ';' there.
// Whoever needs the '}' still has to expect it.
bool is_block_end_ahead(const JsParser& parser) {
    return js_match(parser, JS_TOKEN_CLOSE_BRACE) || js_match(parser, JS_TOKEN_EOF);
}

// A line break ends a statement even before a ';', which then makes an empty statement.
bool js_consume_semicolon(JsParser& parser) {
    js_skip_comments(parser.lexer);
    if (is_newline_ahead(parser) || is_block_end_ahead(parser)) return true;
    if (js_match(parser, JS_TOKEN_SEMICOLON)) return js_read_token(parser);
    return js_set_unexpected_error(parser, parser.lexer.lookahead);
}

// Stops in front of '}' or at the end of the script and consumes neither, so js_parse_block and
// js_parse_function_body notice an unclosed block when they expect the '}'.
bool js_parse_statement_list(JsParser& parser, JsChildren& elements) {
    while (!is_block_end_ahead(parser)) {
        if (!elements.add(js_parse_source_element(parser))) return false;
    }
    return true;
}

JsNode* js_parse_block(JsParser& parser) {
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren elements(parser);
    const bool parsed = js_expect(parser, JS_TOKEN_OPEN_BRACE) && js_parse_statement_list(parser, elements) &&
                        js_expect(parser, JS_TOKEN_CLOSE_BRACE);
    return parsed ? js_create_node(parser, JS_NODE_BLOCK_STATEMENT, start, elements) : nullptr;
}

// `needs_value` is set for `const`, where a missing '=' is then an error. The value is read as an
// assignment, so in `var a = 1, b` the comma is left for js_parse_declarator_list.
JsNode* js_parse_variable_declarator(JsParser& parser, bool needs_value) {
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren parts(parser);
    if (!parts.add(js_parse_variable_identifier(parser))) return nullptr;
    if (needs_value || js_match(parser, JS_TOKEN_ASSIGN)) {
        if (!js_expect(parser, JS_TOKEN_ASSIGN) || !parts.add(js_parse_assignment(parser))) return nullptr;
    }
    return js_create_node(parser, JS_NODE_VARIABLE_DECLARATOR, start, parts);
}

// With `var`, `let` or `const` ahead.
bool js_parse_declarator_list(JsParser& parser, JsChildren& declarators) {
    // Has to be asked before the loop, whose first js_read_token consumes the keyword; in later
    // rounds the same call consumes a comma.
    const bool needs_value = js_match(parser, JS_TOKEN_CONST);
    do {
        if (!js_read_token(parser) || !declarators.add(js_parse_variable_declarator(parser, needs_value)))
            return false;
    } while (js_match(parser, JS_TOKEN_COMMA));
    return true;
}

// The functions from here on that take `parts` are called with their statement's keyword ahead, and collect
// the statement's children.

bool js_parse_var(JsParser& parser, JsChildren& parts) {
    return js_parse_declarator_list(parser, parts) && js_consume_semicolon(parser);
}

bool js_parse_empty_statement(JsParser& parser, JsChildren&) {
    return js_read_token(parser);
}

bool js_parse_debugger(JsParser& parser, JsChildren&) {
    return js_read_token(parser) && js_consume_semicolon(parser);
}

bool js_parse_with(JsParser& parser, JsChildren& parts) {
    return js_read_token(parser) && parts.add(js_parse_group(parser)) &&
           parts.add(js_parse_statement(parser));
}

bool js_parse_if(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser) || !parts.add(js_parse_group(parser)) ||
        !parts.add(js_parse_statement(parser)))
        return false;
    // An `else` goes to the nearest `if`: in `if (a) if (b) c; else d` the inner statement has
    // consumed it before the outer one looks.
    return !js_match(parser, JS_TOKEN_ELSE) ||
           (js_read_token(parser) && parts.add(js_parse_statement(parser)));
}

JsNode* parse_loop_body(JsParser& parser) {
    // Put back to the saved value, not cleared, since this loop may lie in another one, where
    // `break` stays legal afterwards. A body that fails leaves the flag set.
    const bool in_iteration = std::exchange(parser.scope.in_iteration, true);
    JsNode* body = js_parse_statement(parser);
    if (body) parser.scope.in_iteration = in_iteration;
    return body;
}

bool js_parse_while(JsParser& parser, JsChildren& parts) {
    return js_read_token(parser) && parts.add(js_parse_group(parser)) && parts.add(parse_loop_body(parser));
}

// The ';' behind the condition may be missing even without a line break, so `do a; while (b) c` is
// two statements.
bool js_parse_do_while(JsParser& parser, JsChildren& parts) {
    return js_read_token(parser) && parts.add(parse_loop_body(parser)) && js_expect(parser, JS_TOKEN_WHILE) &&
           parts.add(js_parse_group(parser)) &&
           (!js_match(parser, JS_TOKEN_SEMICOLON) || js_read_token(parser));
}

// Unlike js_parse_var it expects no end of statement, because the token behind the list, ';' or
// `in`, tells js_parse_for which form it has.
JsNode* js_parse_for_declarations(JsParser& parser) {
    const i32 start = parser.lexer.index;
    JsChildren declarators(parser);
    if (!js_parse_declarator_list(parser, declarators)) return nullptr;
    return js_create_node(parser, JS_NODE_VARIABLE_DECLARATION, start, declarators);
}

JsNode* parse_for_init(JsParser& parser) {
    // An empty clause needs a node of its own, as null means failure and js_parse_for reads the
    // kind.
    if (js_match(parser, JS_TOKEN_SEMICOLON)) return &parser.nothing;
    // Keeps js_parse_binary_chain from taking `in` as an operator, so that in `for (a in b)` the
    // expression stops behind a. Otherwise the whole head would be read as one expression.
    parser.allow_in = false;
    const bool declares = js_match(parser, JS_TOKEN_VAR) || js_match(parser, JS_TOKEN_LET);
    JsNode* init = declares ? js_parse_for_declarations(parser) : js_parse_expression(parser);
    if (init) parser.allow_in = true;
    return init;
}

// An expression that may be left out, and the token that ends it.
bool parse_for_clause(JsParser& parser, JsChildren& parts, JsTokenType closer) {
    // A clause that is left out adds no child, so `for (;b;)` and `for (;;b)` pass on the same
    // children.
    return (js_match(parser, closer) || parts.add(js_parse_expression(parser))) && js_expect(parser, closer);
}

// Both forms of the statement, which only its head tells apart.
JsNode* js_parse_for(JsParser& parser, i32 start) {
    if (!js_read_token(parser) || !js_expect(parser, JS_TOKEN_OPEN_PAREN)) return nullptr;
    JsNode* init = parse_for_init(parser);
    JsChildren parts(parser);
    if (!parts.add(init)) return nullptr;

    const bool declares = init->kind == JS_NODE_VARIABLE_DECLARATION;
    // A for-in may declare one variable. With `var a, b in c` this is false, and the ';' expected
    // next fails at `in`.
    const bool is_for_in = js_match(parser, JS_TOKEN_IN) && (!declares || init->first_child->is_last_child);
    if (is_for_in && !declares && !js_is_left_hand_side(*init))
        return js_reject(parser, JS_MSG_INVALID_FOR_IN_TARGET);

    const bool has_head = is_for_in ? js_read_token(parser) && parts.add(js_parse_expression(parser)) &&
                                          js_expect(parser, JS_TOKEN_CLOSE_PAREN)
                                    : js_expect(parser, JS_TOKEN_SEMICOLON) &&
                                          parse_for_clause(parser, parts, JS_TOKEN_SEMICOLON) &&
                                          parse_for_clause(parser, parts, JS_TOKEN_CLOSE_PAREN);
    if (!has_head || !parts.add(parse_loop_body(parser))) return nullptr;
    return js_create_node(parser, is_for_in ? JS_NODE_FOR_IN_STATEMENT : JS_NODE_FOR_STATEMENT, start, parts);
}

// A break or a continue up to its end, with its label if it has one.
bool parse_jump(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser)) return false;
    // A label has to stand on the same line; behind a line break the name begins the next
    // statement.
    if (is_newline_ahead(parser)) return true;
    if (js_match(parser, JS_TOKEN_IDENTIFIER)) {
        if (!parts.add(js_parse_variable_identifier(parser))) return false;
        // The map holds the labels whose bodies are being read in this function, as
        // parse_labeled_body removes each one after its body.
        if (!js_has_map_key(parser.scope.labels, js_get_node_text(parts.last))) {
            return js_set_syntax_error(parser, JS_MSG_UNKNOWN_LABEL);
        }
    }
    return js_consume_semicolon(parser);
}

bool js_parse_continue(JsParser& parser, JsChildren& parts) {
    if (!parse_jump(parser, parts)) return false;
    // With a label there is a child, which parse_jump has looked up; the bare form needs a loop
    // around it.
    return parts.first || parser.scope.in_iteration || js_set_syntax_error(parser, JS_MSG_ILLEGAL_CONTINUE);
}

bool js_parse_break(JsParser& parser, JsChildren& parts) {
    if (!parse_jump(parser, parts)) return false;
    return parts.first || parser.scope.in_iteration || parser.scope.in_switch ||
           js_set_syntax_error(parser, JS_MSG_ILLEGAL_BREAK);
}

bool js_parse_return(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser)) return false;
    if (!parser.scope.in_function_body) return js_set_syntax_error(parser, JS_MSG_ILLEGAL_RETURN);
    if (is_newline_ahead(parser)) return true;
    // `return;`, a `return` before '}' and one at the end of the script have no value.
    const bool has_value = !js_match(parser, JS_TOKEN_SEMICOLON) && !is_block_end_ahead(parser);
    return (!has_value || parts.add(js_parse_expression(parser))) && js_consume_semicolon(parser);
}

bool js_parse_throw(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser)) return false;
    // The value cannot be left out, so the line break that would end a `return` is an error here.
    if (is_newline_ahead(parser)) return js_set_syntax_error(parser, JS_MSG_NEWLINE_AFTER_THROW);
    return parts.add(js_parse_expression(parser)) && js_consume_semicolon(parser);
}

// Behind `case` the first child is the test. `default` has none, so its first child, if any, is a
// statement.
JsNode* js_parse_switch_case(JsParser& parser) {
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren parts(parser);
    const bool has_head = js_match(parser, JS_TOKEN_DEFAULT)
                              ? js_read_token(parser)
                              : js_expect(parser, JS_TOKEN_CASE) && parts.add(js_parse_expression(parser));
    if (!has_head || !js_expect(parser, JS_TOKEN_COLON)) return nullptr;
    // The end of the script does not stop this loop by itself: js_parse_statement meets it and
    // fails, which ends an unclosed switch with an error.
    while (!js_match(parser, JS_TOKEN_CLOSE_BRACE) && !js_match(parser, JS_TOKEN_CASE) &&
           !js_match(parser, JS_TOKEN_DEFAULT)) {
        if (!parts.add(js_parse_statement(parser))) return nullptr;
    }
    return js_create_node(parser, JS_NODE_SWITCH_CASE, start, parts);
}

bool js_parse_switch(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser) || !parts.add(js_parse_group(parser)) ||
        !js_expect(parser, JS_TOKEN_OPEN_BRACE))
        return false;

    // in_iteration is left alone, so that a `continue` inside a switch still reaches the loop
    // around it.
    const bool in_switch = std::exchange(parser.scope.in_switch, true);
    for (i32 defaults = 0; !js_match(parser, JS_TOKEN_CLOSE_BRACE);) {
        // Counted while `default` is still ahead, but judged after the clause, so an error inside
        // the second default is recorded first and stays the one reported.
        if (js_match(parser, JS_TOKEN_DEFAULT)) ++defaults;
        if (!parts.add(js_parse_switch_case(parser))) return false;
        if (defaults > 1) return js_set_syntax_error(parser, JS_MSG_MULTIPLE_DEFAULTS);
    }
    parser.scope.in_switch = in_switch;
    return js_read_token(parser);
}

JsNode* js_parse_catch(JsParser& parser) {
    const i32 start = js_skip_comments(parser.lexer);
    if (!js_read_token(parser) || !js_expect(parser, JS_TOKEN_OPEN_PAREN)) return nullptr;
    if (js_match(parser, JS_TOKEN_CLOSE_PAREN)) return js_reject(parser, JS_MSG_UNEXPECTED_TOKEN);
    JsChildren parts(parser);
    const bool parsed = parts.add(js_parse_variable_identifier(parser)) &&
                        js_expect(parser, JS_TOKEN_CLOSE_PAREN) && parts.add(js_parse_block(parser));
    return parsed ? js_create_node(parser, JS_NODE_CATCH_CLAUSE, start, parts) : nullptr;
}

bool js_parse_try(JsParser& parser, JsChildren& parts) {
    if (!js_read_token(parser) || !parts.add(js_parse_block(parser))) return false;
    // Noted before js_parse_catch consumes the token, as the last line needs it. A catch clause
    // and a plain block for `finally` keep the two apart among the children.
    const bool has_catch = js_match(parser, JS_TOKEN_CATCH);
    if (has_catch && !parts.add(js_parse_catch(parser))) return false;
    if (js_match(parser, JS_TOKEN_FINALLY)) return js_read_token(parser) && parts.add(js_parse_block(parser));
    return has_catch || js_set_syntax_error(parser, JS_MSG_NO_CATCH_OR_FINALLY);
}

// With the ':' after the label ahead.
JsNode* parse_labeled_body(JsParser& parser, TextSpan label) {
    if (!js_read_token(parser)) return nullptr;
    // A label may not come back inside its own body, as in `a: a: b`. `a: b; a: c` is accepted,
    // because the first a is removed once its body is read.
    if (js_has_map_key(parser.scope.labels, label)) return js_reject(parser, JS_MSG_LABEL_REDECLARED);
    if (!js_store_name(parser, parser.scope.labels, label, LABEL_IN_SCOPE)) return nullptr;
    JsNode* body = js_parse_statement(parser);
    if (body) js_remove_map_key(parser.scope.labels, label);
    return body;
}

// A label looks like an expression until its ':'.
JsNode* js_parse_expression_statement(JsParser& parser, i32 start) {
    // Asked first, because js_parse_group leaves no node: afterwards `(a)` looks like `a`, and
    // `(a): b` would pass for a label.
    const bool may_be_label = !js_match(parser, JS_TOKEN_OPEN_PAREN);
    JsNode* expression = js_parse_expression(parser);
    JsChildren parts(parser);
    if (!parts.add(expression)) return nullptr;
    if (may_be_label && expression->kind == JS_NODE_IDENTIFIER && js_match(parser, JS_TOKEN_COLON)) {
        if (!parts.add(parse_labeled_body(parser, js_get_node_text(expression)))) return nullptr;
        return js_create_node(parser, JS_NODE_LABELED_STATEMENT, start, parts);
    }
    return js_consume_semicolon(parser) ? js_create_node(parser, JS_NODE_EXPRESSION_STATEMENT, start, parts)
                                        : nullptr;
}

// Runs one of the methods above on a new list of children. The start is taken before the keyword
// is consumed, and behind the comments in front of it.
JsNode* build_statement(JsParser& parser, JsNodeKind kind, bool (*parse_parts)(JsParser&, JsChildren&)) {
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren parts(parser);
    return parse_parts(parser, parts) ? js_create_node(parser, kind, start, parts) : nullptr;
}

JsNode* dispatch_statement(JsParser& parser) {
    switch (parser.lexer.lookahead.type) {
        case JS_TOKEN_OPEN_BRACE: return js_parse_block(parser);
        case JS_TOKEN_FUNCTION: return js_parse_function(parser, JS_NODE_FUNCTION_DECLARATION);
        case JS_TOKEN_FOR: return js_parse_for(parser, js_skip_comments(parser.lexer));
        case JS_TOKEN_SEMICOLON:
            return build_statement(parser, JS_NODE_EMPTY_STATEMENT, js_parse_empty_statement);
        case JS_TOKEN_BREAK: return build_statement(parser, JS_NODE_BREAK_STATEMENT, js_parse_break);
        case JS_TOKEN_CONTINUE: return build_statement(parser, JS_NODE_CONTINUE_STATEMENT, js_parse_continue);
        case JS_TOKEN_DEBUGGER: return build_statement(parser, JS_NODE_DEBUGGER_STATEMENT, js_parse_debugger);
        case JS_TOKEN_DO: return build_statement(parser, JS_NODE_DO_WHILE_STATEMENT, js_parse_do_while);
        case JS_TOKEN_IF: return build_statement(parser, JS_NODE_IF_STATEMENT, js_parse_if);
        case JS_TOKEN_RETURN: return build_statement(parser, JS_NODE_RETURN_STATEMENT, js_parse_return);
        case JS_TOKEN_SWITCH: return build_statement(parser, JS_NODE_SWITCH_STATEMENT, js_parse_switch);
        case JS_TOKEN_THROW: return build_statement(parser, JS_NODE_THROW_STATEMENT, js_parse_throw);
        case JS_TOKEN_TRY: return build_statement(parser, JS_NODE_TRY_STATEMENT, js_parse_try);
        case JS_TOKEN_VAR: return build_statement(parser, JS_NODE_VARIABLE_DECLARATION, js_parse_var);
        case JS_TOKEN_WHILE: return build_statement(parser, JS_NODE_WHILE_STATEMENT, js_parse_while);
        case JS_TOKEN_WITH: return build_statement(parser, JS_NODE_WITH_STATEMENT, js_parse_with);
        // `let` and `const` have no case above, so as the unbraced body of an `if` or a loop they
        // come here and fail in js_parse_primary.
        default: return js_parse_expression_statement(parser, js_skip_comments(parser.lexer));
    }
}

// Blocks and bodies come back through here for the statements in them, so js_parse_nested sees
// each level of `{{{`.
JsNode* js_parse_statement(JsParser& parser) {
    return js_parse_nested(parser, dispatch_statement);
}

}  // namespace

JsNode* js_parse_source_element(JsParser& parser) {
    if (js_match(parser, JS_TOKEN_CONST) || js_match(parser, JS_TOKEN_LET)) {
        return build_statement(parser, JS_NODE_VARIABLE_DECLARATION, js_parse_var);
    }
    return js_parse_statement(parser);
}

bool js_parse_directives(JsParser& parser, JsChildren& elements) {
    while (js_match(parser, JS_TOKEN_STRING)) {
        // What begins with a string is an expression statement.
        if (!elements.add(js_parse_statement(parser))) return false;
        // `'a' + b` begins with a string too, but is no directive. It is in the list already, so
        // the caller goes on behind it.
        if (elements.last->first_child->kind != JS_NODE_LITERAL) break;
    }
    return true;
}

JsNode* js_parse_variable_identifier(JsParser& parser) {
    if (!js_match(parser, JS_TOKEN_IDENTIFIER)) return js_read_unexpected(parser);
    return js_read_identifier(parser, parser.lexer.lookahead.start);
}

JsNode* js_parse_function_body(JsParser& parser) {
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren elements(parser);
    if (!js_expect(parser, JS_TOKEN_OPEN_BRACE) || !js_parse_directives(parser, elements)) return nullptr;

    // A function begins without labels and flags, so its jumps cannot reach a loop outside: `while
    // (a) { function b() { break; } }` is an error.
    const JsScope outer = std::exchange(parser.scope, {});
    parser.scope.in_function_body = true;
    if (!js_parse_statement_list(parser, elements)) {
        // The flags stay, so that the rest of a damaged function is read with its return statements.
        parser.scope.labels = outer.labels;
        return nullptr;
    }
    parser.scope = outer;
    if (!js_expect(parser, JS_TOKEN_CLOSE_BRACE)) return nullptr;
    return js_create_node(parser, JS_NODE_BLOCK_STATEMENT, start, elements);
}

// A declaration must have a name; an expression has one unless a '(' follows `function`. The name
// goes in front of the parameters in the same list, and the body comes last.
JsNode* js_parse_function(JsParser& parser, JsNodeKind kind) {
    const i32 start = parser.lexer.lookahead.start;
    if (!js_read_token(parser)) return nullptr;
    const bool has_name = kind == JS_NODE_FUNCTION_DECLARATION || !js_match(parser, JS_TOKEN_OPEN_PAREN);
    JsChildren parts(parser);
    const bool parsed = (!has_name || parts.add(js_parse_variable_identifier(parser))) &&
                        js_parse_list(parser, parts, js_parse_variable_identifier) &&
                        parts.add(js_parse_function_body(parser));
    return parsed ? js_create_node(parser, kind, start, parts) : nullptr;
}

}  // namespace zq
