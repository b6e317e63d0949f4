// What the files of the parser share. Nothing else includes it.
//
// A parse function answers its node, or null when it failed; one that makes no node answers false. A failure
// rewinds nothing and restores no flag: the next top-level element is tried in the state that it left.
#pragma once

#include "js/lexer.h"
#include "js/parser.h"
#include "js/string_map.h"

namespace zq {

// Every bracket, argument and function expression passes through an assignment expression, so their depth
// bounds the stack. The same count is the parser's budget of errors: an assignment expression that fails
// keeps its level, so a failure uses up a level for each assignment expression that fails with it, later
// expressions have that much less room, and once kept levels fill the limit, no further element is tried. It
// stays one count because together the two decide where a broken script is given up, and with it the tree
// that the detectors see; counted apart, they could change detections.
constexpr i32 JS_MAX_ASSIGN_DEPTH = 48;
// Bounds the stack for what does not: statements, prefix operators and `new`. A construct nested deeper
// fails its top-level element, which keeps what it had read whole, and the parse reads on at no cost from
// the construct that it had open at JS_REREAD_LEVEL (see parser.cpp).
constexpr i32 JS_MAX_NESTING = 500;
// So a script that nests this deep of its own is read as it is, however deep it stands.
constexpr i32 JS_REREAD_LEVEL = JS_MAX_NESTING / 2;

// The head of a block too large for the arena, which the parser takes from the host and frees with itself.
struct JsLargeBlock {
    JsLargeBlock* previous;
};

// Which jumps are allowed. Each function body begins a scope of its own.
struct JsScope {
    StringMap labels;
    bool in_function_body;
    bool in_iteration;
    bool in_switch;
};

// Nodes linked as siblings, the first one first.
struct JsNodeChain {
    JsNode* first;
    JsNode* last;
};

// Where a construct began and what the parse knew there, so that it can be read again.
struct JsPlace {
    JsLexer lexer;
    JsScope scope;
};

struct JsParser {
    JsLexer lexer;
    JsScope scope;
    bool allow_in;         // false in the head of a for statement, where `in` is no operator
    i32 assignment_depth;  // the open assignment expressions and the levels that failures kept
    i32 nesting;
    bool too_deep;  // the element being read went past JS_MAX_NESTING
    // Of the construct open at JS_REREAD_LEVEL, which is read again when the element goes too deep.
    JsPlace reread;
    // What the constructs that failed with the element that went too deep had read whole, in source order.
    JsNodeChain salvaged;

    const HostContext* host;
    HostPool arena;
    JsLargeBlock* large_blocks;  // what the arena's blocks cannot hold, the last one first
    std::span<JsNode> spare_nodes;
    size_t batch_size;
    bool out_of_memory;

    // Answered in place of a name or an operand for which a reserved word stood. It never enters the tree.
    JsNode nothing;
    JsNode* root;
    i32 failed_elements;
};

// The children of a node that is still being parsed. When the node fails because its element went past
// JS_MAX_NESTING, they are kept in `salvaged`, unless they lie in the construct that is read again.
struct JsChildren {
    JsParser& parser;
    JsNode* first = nullptr;
    JsNode* last = nullptr;

    explicit JsChildren(JsParser& owner) : parser(owner) {}
    JsChildren(const JsChildren&) = delete;
    JsChildren& operator=(const JsChildren&) = delete;

    ~JsChildren() {
        if (!first || !parser.too_deep || parser.nesting >= JS_REREAD_LEVEL) return;
        // The constructs fail from the innermost out, and each one's children come before those of the
        // constructs inside it.
        last->link = parser.salvaged.first;
        if (!parser.salvaged.first) parser.salvaged.last = last;
        parser.salvaged.first = first;
    }

    // Takes the answer of a parse function and tells whether that succeeded.
    bool add(JsNode* child) {
        if (!child) return false;
        if (child->kind == JS_NODE_NONE) return true;
        (last ? last->link : first) = child;
        last = child;
        return true;
    }
};

// ---- Tokens and errors ----

inline bool js_match(const JsParser& parser, JsTokenType type) {
    return parser.lexer.lookahead.type == type;
}

inline bool js_read_token(JsParser& parser) {
    return js_read_token(parser.lexer);
}

// Always false.
inline bool js_set_syntax_error(JsParser& parser, JsMessage message) {
    return js_set_syntax_error(parser.lexer, message, parser.lexer.index);
}

// The same for a function that answers a node.
inline JsNode* js_reject(JsParser& parser, JsMessage message) {
    js_set_syntax_error(parser, message);
    return nullptr;
}

// Fails, unless the token is a reserved word that ECMAScript 5 gives no meaning, or `let`. Those are
// tolerated, and the caller goes on as if it had found what it wanted.
bool js_set_unexpected_error(JsParser& parser, const JsToken& token);

// Consumes the lookahead as an unexpected token: null, or `nothing` when it is tolerated.
JsNode* js_read_unexpected(JsParser& parser);

// Consumes the lookahead, whatever it is, and tells whether it will do for `type`.
inline bool js_expect(JsParser& parser, JsTokenType type) {
    return js_match(parser, type) ? js_read_token(parser) : js_read_unexpected(parser) != nullptr;
}

// Runs a parse function one level deeper.
template <typename Parse>
JsNode* js_parse_nested(JsParser& parser, Parse parse) {
    if (parser.nesting == JS_MAX_NESTING) {
        parser.too_deep = true;
        return js_reject(parser, JS_MSG_NESTED_TOO_DEEPLY);
    }
    if (++parser.nesting == JS_REREAD_LEVEL) parser.reread = {parser.lexer, parser.scope};
    JsNode* node = parse(parser);
    --parser.nesting;
    return node;
}

// ---- Memory ----

// Zero-filled, from the arena. A failure ends the whole parse.
template <typename T>
T* js_allocate(JsParser& parser, size_t count) {
    T* items = pool_new<T>(parser.arena, *parser.host, count);
    if (!items) parser.out_of_memory = true;
    return items;
}

// The same for bytes, of any number: a run too long for the arena's blocks is a host block of its own.
u8* js_allocate_bytes(JsParser& parser, size_t count);

bool js_store_name(JsParser& parser, StringMap& map, TextSpan name, u16 value);

bool js_add_spare_nodes(JsParser& parser);

// A node that runs from `start` to the index.
inline JsNode* js_create_node(JsParser& parser, JsNodeKind kind, i32 start) {
    if (parser.spare_nodes.empty() && !js_add_spare_nodes(parser)) return nullptr;
    JsNode* node = &parser.spare_nodes.front();
    parser.spare_nodes = parser.spare_nodes.subspan(1);

    node->kind = kind;
    node->start = start;
    node->end = parser.lexer.index;
    return node;
}

// The same with children, which it takes.
inline JsNode* js_create_node(JsParser& parser, JsNodeKind kind, i32 start, JsChildren& children) {
    JsNode* node = js_create_node(parser, kind, start);
    if (!node) return nullptr;
    node->first_child = std::exchange(children.first, nullptr);
    if (JsNode* last = std::exchange(children.last, nullptr)) {
        last->is_last_child = true;
        last->link = node;
    }
    return node;
}

inline JsNode* js_create_text_node(JsParser& parser, JsNodeKind kind, i32 start, i32 end, TextSpan text) {
    JsNode* node = js_create_node(parser, kind, start);
    if (!node) return nullptr;
    node->end = end;
    node->text = text.ptr;
    node->text_length = text.len;
    return node;
}

// Consumes the lookahead as an identifier that begins at `start`.
inline JsNode* js_read_identifier(JsParser& parser, i32 start) {
    const TextSpan name = js_get_token_text(parser.lexer, parser.lexer.lookahead);
    if (!js_read_token(parser)) return nullptr;
    return js_create_text_node(parser, JS_NODE_IDENTIFIER, start, parser.lexer.index, name);
}

// ---- The grammar ----

// What may be assigned to.
inline bool js_is_left_hand_side(const JsNode& node) {
    return node.kind == JS_NODE_IDENTIFIER || node.kind == JS_NODE_MEMBER_EXPRESSION;
}

JsNode* js_parse_expression(JsParser& parser);
JsNode* js_parse_assignment(JsParser& parser);
// An expression between parentheses, which get no node.
JsNode* js_parse_group(JsParser& parser);

// Consumes the lookahead as a literal or a property key.
JsNode* js_read_literal(JsParser& parser, JsNodeKind kind);
JsNode* js_parse_regexp(JsParser& parser);
JsNode* js_parse_array_literal(JsParser& parser);
JsNode* js_parse_object_literal(JsParser& parser);

// A function declaration or a function expression.
JsNode* js_parse_function(JsParser& parser, JsNodeKind kind);
JsNode* js_parse_function_body(JsParser& parser);
// The name of a variable, a function or a parameter.
JsNode* js_parse_variable_identifier(JsParser& parser);

// A statement, or a declaration with `const` or `let`.
JsNode* js_parse_source_element(JsParser& parser);
// The elements at the start of a script or a function that begin with a string, like "use strict".
bool js_parse_directives(JsParser& parser, JsChildren& elements);

// Items separated by commas, between parentheses.
template <typename Parse>
bool js_parse_list(JsParser& parser, JsChildren& items, Parse parse_item) {
    if (!js_expect(parser, JS_TOKEN_OPEN_PAREN)) return false;
    if (js_match(parser, JS_TOKEN_CLOSE_PAREN)) return js_read_token(parser);
    while (items.add(parse_item(parser))) {
        if (js_match(parser, JS_TOKEN_CLOSE_PAREN)) return js_read_token(parser);
        if (!js_expect(parser, JS_TOKEN_COMMA)) break;
    }
    return false;
}

}  // namespace zq
