// The syntax tree of one script. It keeps what the detectors look at: kinds, positions, names and literals.
// Operators and keywords leave no trace beyond the kind.
#pragma once

#include "core/span.h"

namespace zq {

// The node types of ECMAScript 5, each with its children. Children stand in source order, and one that the
// script leaves out (an else branch, an array hole, a function's name) is simply not there.
enum JsNodeKind : u8 {
    JS_NODE_NONE,                    // never the kind of a node
    JS_NODE_ASSIGNMENT_EXPRESSION,   // left, right
    JS_NODE_ARRAY_EXPRESSION,        // elements
    JS_NODE_BLOCK_STATEMENT,         // statements; also a function's body
    JS_NODE_BREAK_STATEMENT,         // label
    JS_NODE_CALL_EXPRESSION,         // callee, arguments
    JS_NODE_CATCH_CLAUSE,            // parameter, block
    JS_NODE_CONDITIONAL_EXPRESSION,  // test, consequent, alternate
    JS_NODE_CONTINUE_STATEMENT,      // label
    JS_NODE_DO_WHILE_STATEMENT,      // body, test
    JS_NODE_DEBUGGER_STATEMENT,
    JS_NODE_EMPTY_STATEMENT,
    JS_NODE_EXPRESSION_STATEMENT,  // expression
    JS_NODE_FOR_STATEMENT,         // init, test, update, body
    JS_NODE_FOR_IN_STATEMENT,      // left, right, body
    JS_NODE_FUNCTION_DECLARATION,  // name, parameters, body
    JS_NODE_FUNCTION_EXPRESSION,   // name, parameters, body
    JS_NODE_IDENTIFIER,
    JS_NODE_IF_STATEMENT,  // test, consequent, alternate
    JS_NODE_LITERAL,
    JS_NODE_LABELED_STATEMENT,    // label, body
    JS_NODE_LOGICAL_EXPRESSION,   // as JS_NODE_BINARY_CHAIN, when the first operator is && or ||
    JS_NODE_MEMBER_EXPRESSION,    // object, property
    JS_NODE_NEW_EXPRESSION,       // callee, arguments
    JS_NODE_OBJECT_EXPRESSION,    // properties
    JS_NODE_PROGRAM,              // statements
    JS_NODE_PROPERTY,             // key, value
    JS_NODE_RETURN_STATEMENT,     // argument
    JS_NODE_SEQUENCE_EXPRESSION,  // expressions
    JS_NODE_SWITCH_STATEMENT,     // discriminant, cases
    JS_NODE_SWITCH_CASE,          // test, statements
    JS_NODE_THIS_EXPRESSION,
    JS_NODE_THROW_STATEMENT,       // argument
    JS_NODE_TRY_STATEMENT,         // block, catch clause, finalizer
    JS_NODE_UNARY_EXPRESSION,      // argument
    JS_NODE_UPDATE_EXPRESSION,     // argument
    JS_NODE_VARIABLE_DECLARATION,  // declarators
    JS_NODE_VARIABLE_DECLARATOR,   // name, initialiser
    JS_NODE_WHILE_STATEMENT,       // test, body
    JS_NODE_WITH_STATEMENT,        // object, body
    // All operands of a run of binary operators, whatever their precedence. Neighbouring strings joined by
    // '+' are folded into one literal, whose text has no quotes and does not lie in the script.
    JS_NODE_BINARY_CHAIN,
    JS_KINDS_END,
};

// A node runs from its first byte up to `end`, with these exceptions, to which the detectors are tuned:
// - A literal or a property key ends at its last byte. A folded literal is as long as its text.
// - An identifier in an expression, `this` and the operator expressions begin where the token before them
//   ends, so they take in the white space between.
// - A member, a call and a postfix update begin where their first child ends. A parent can therefore start
//   after its child, and a walk does not meet the nodes in the order of their starts.
struct JsNode {
    JsNodeKind kind;
    bool is_last_child;
    u16 word_id;  // left 0 by the parser; the profile notes here which word an identifier or literal is
    i32 start;
    i32 end;
    i32 text_length;
    union {
        const u8* text;       // of an identifier or a literal, as written
        JsNode* first_child;  // of any other kind
    };
    JsNode* link;  // the next sibling, or the parent of a last child
};

constexpr bool js_has_text(const JsNode& node) {
    return node.kind == JS_NODE_IDENTIFIER || node.kind == JS_NODE_LITERAL;
}

// Empty unless the node is an identifier or a literal.
inline TextSpan js_get_node_text(const JsNode* node) {
    return node && js_has_text(*node) ? TextSpan{node->text, node->text_length} : TextSpan{};
}

inline JsNode* js_get_first_child(const JsNode& node) {
    return js_has_text(node) ? nullptr : node.first_child;
}

inline JsNode* js_get_next_sibling(const JsNode& node) {
    return node.is_last_child ? nullptr : node.link;
}

// The node after `node` in a pre-order walk of the tree under `top`, or null at its end. It needs no stack,
// which matters since `a.b.b.b...` makes a tree as deep as the script is long.
inline JsNode* js_get_next_node(const JsNode& node, const JsNode& top) {
    if (JsNode* child = js_get_first_child(node)) return child;
    for (const JsNode* done = &node; done != &top; done = done->link) {
        if (!done->is_last_child) return done->link;
    }
    return nullptr;
}

// Whether the node is a literal with at least one byte between a pair of quotes.
inline bool js_is_quoted_string(const JsNode& node) {
    if (node.kind != JS_NODE_LITERAL || node.text_length < 3) return false;
    const u8 quote = node.text[0];
    return (quote == '"' || quote == '\'') && node.text[node.text_length - 1] == quote;
}

// Lower-cases the first 32 bytes of an identifier's or a literal's text. This writes into the script.
void js_lower_name(JsNode& node);

}  // namespace zq
