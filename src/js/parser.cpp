#include "js/parser.h"

#include "js/parser_state.h"

namespace zq {
namespace {

// The host serves no request larger than the block size, so nothing larger is asked of the arena.
constexpr u32 ARENA_BLOCK_SIZE = 0x20000;
constexpr u32 ARENA_GROWTH = 0x10000;
// Most scripts of a page are tiny, so the batches of nodes start small.
constexpr size_t BATCH_SIZE_MIN = 16;
constexpr size_t BATCH_SIZE_MAX = 2048;
static_assert(BATCH_SIZE_MAX * sizeof(JsNode) <= ARENA_BLOCK_SIZE);
// Longer runs of bytes would soon leave most of each block unused.
constexpr size_t ARENA_BYTES_MAX = ARENA_BLOCK_SIZE / 4;

// A failed attempt may have read to the end of the script, so this also bounds the time.
constexpr i32 RETRIES_MAX = 20;

JsMessage describe_unexpected(JsTokenType type) {
    switch (type) {
        case JS_TOKEN_EOF: return JS_MSG_UNEXPECTED_END;
        case JS_TOKEN_IDENTIFIER: return JS_MSG_UNEXPECTED_IDENTIFIER;
        case JS_TOKEN_NUMERIC: return JS_MSG_UNEXPECTED_NUMBER;
        case JS_TOKEN_STRING: return JS_MSG_UNEXPECTED_STRING;
        default: return JS_MSG_UNEXPECTED_TOKEN;
    }
}

bool may_retry(const JsParser& parser) {
    return !parser.out_of_memory && parser.failed_elements <= RETRIES_MAX &&
           parser.assignment_depth < JS_MAX_ASSIGN_DEPTH;
}

// A construct nested past JS_MAX_NESTING fails its top-level element, since the stack bounds the depth, but
// the script may be valid, and a sender can put such a construct in front of anything, behind it or around
// it. So the element keeps what its constructs had read whole below JS_REREAD_LEVEL, and the parse reads on
// from the start of the construct that it had open at that level, which now stands at the top: the deeper
// constructs come out as top-level elements, and a script that nests up to that level of its own is read
// whole, wherever the limit falls in it. Then the closing brackets and the rest of the constructs that were
// left open (an `else`, a `catch`, the next property) fail one by one, and from then on the parse reads on
// from each failure at no cost. Where that rest ends only the lost context could tell, so this lasts to the
// end of the script. A failure costs nothing only when the parse reads on from further into the script than
// after the last one that did, which keeps the time linear: read again, what lay between the construct's
// start and the failure stands JS_REREAD_LEVEL - 1 levels higher, so that the next construct read again can
// begin only in the last few levels of it, and the one after that only behind the failure. No byte is read
// more than three times. One that nests 48 assignments deep still ends the parse.
struct Recovery {
    bool past_nesting = false;
    i32 furthest_failure = -1;
};

// Whether the failure of an element costs nothing. When it does, the parse reads on as at the start of a
// script, with the assignment depth that the element began with, and from the construct to be read again
// when it went too deep.
bool forgive(JsParser& parser, Recovery& recovery, JsChildren& elements, i32 assignment_depth) {
    const bool too_deep = std::exchange(parser.too_deep, false);
    const JsNodeChain salvaged = std::exchange(parser.salvaged, {});
    recovery.past_nesting |= too_deep;
    const i32 failure = too_deep ? parser.reread.lexer.index : parser.lexer.index;
    if (!recovery.past_nesting || parser.out_of_memory || failure <= recovery.furthest_failure) return false;
    if (!too_deep && parser.assignment_depth >= JS_MAX_ASSIGN_DEPTH) return false;

    recovery.furthest_failure = failure;
    parser.assignment_depth = assignment_depth;
    parser.allow_in = true;
    if (too_deep) {
        if (salvaged.first) {
            (elements.last ? elements.last->link : elements.first) = salvaged.first;
            elements.last = salvaged.last;
        }
        const JsLexer learnt = parser.lexer;
        parser.lexer = parser.reread.lexer;
        parser.lexer.met_conditional = learnt.met_conditional;
        parser.lexer.first_error = learnt.first_error;
        parser.scope = parser.reread.scope;
    }
    // The labels of the statements that failed are out of scope.
    parser.scope.labels = {};
    return true;
}

void js_parse_program_elements(JsParser& parser, JsChildren& elements) {
    Recovery recovery;
    if (!js_parse_directives(parser, elements) && !forgive(parser, recovery, elements, 0)) {
        ++parser.failed_elements;
        return;
    }
    while (parser.lexer.index < parser.lexer.source.len && !js_match(parser, JS_TOKEN_EOF)) {
        const i32 assignment_depth = parser.assignment_depth;
        if (elements.add(js_parse_source_element(parser)) ||
            forgive(parser, recovery, elements, assignment_depth))
            continue;
        ++parser.failed_elements;
        if (!may_retry(parser)) return;
    }
}

JsNode* js_parse_program(JsParser& parser) {
    if (!js_scan_lookahead(parser.lexer)) {
        ++parser.failed_elements;
        return nullptr;
    }
    const i32 start = js_skip_comments(parser.lexer);
    JsChildren elements(parser);
    js_parse_program_elements(parser, elements);
    if (!elements.first || parser.out_of_memory) return nullptr;
    return js_create_node(parser, JS_NODE_PROGRAM, start, elements);
}

}  // namespace

bool js_set_unexpected_error(JsParser& parser, const JsToken& token) {
    if (token.type == JS_TOKEN_RESERVED || token.type == JS_TOKEN_LET) return true;
    return js_set_syntax_error(parser.lexer, describe_unexpected(token.type), token.start);
}

JsNode* js_read_unexpected(JsParser& parser) {
    const JsToken token = parser.lexer.lookahead;
    return js_read_token(parser) && js_set_unexpected_error(parser, token) ? &parser.nothing : nullptr;
}

bool js_store_name(JsParser& parser, StringMap& map, TextSpan name, u16 value) {
    if (failed(js_add_map_key(map, name, value, parser.arena, *parser.host))) parser.out_of_memory = true;
    return !parser.out_of_memory;
}

bool js_add_spare_nodes(JsParser& parser) {
    parser.batch_size = std::clamp(2 * parser.batch_size, BATCH_SIZE_MIN, BATCH_SIZE_MAX);
    JsNode* nodes = js_allocate<JsNode>(parser, parser.batch_size);
    if (nodes) parser.spare_nodes = {nodes, parser.batch_size};
    return nodes != nullptr;
}

u8* js_allocate_bytes(JsParser& parser, size_t count) {
    if (count <= ARENA_BYTES_MAX) return js_allocate<u8>(parser, count);
    auto* block = static_cast<JsLargeBlock*>(host_calloc(1, sizeof(JsLargeBlock) + count, *parser.host));
    if (!block) {
        parser.out_of_memory = true;
        return nullptr;
    }
    block->previous = std::exchange(parser.large_blocks, block);
    return reinterpret_cast<u8*>(block + 1);
}

Status js_create_parser(JsParser** out, const HostContext& host) {
    auto* parser = host_new<JsParser>(host);
    if (!parser) return RES_OUT_OF_MEMORY;
    parser->arena = host_create_pool(ARENA_BLOCK_SIZE, ARENA_GROWTH, HOST_POOL_FLAGS, host);
    if (!parser->arena) {
        host_free(parser, host);
        return RES_OUT_OF_MEMORY;
    }
    parser->host = &host;
    parser->allow_in = true;
    *out = parser;
    return RES_OK;
}

void js_destroy_parser(JsParser* parser, const HostContext& host) {
    if (!parser) return;
    while (JsLargeBlock* block = parser->large_blocks) {
        parser->large_blocks = block->previous;
        host_free(block, host);
    }
    host_destroy_pool(parser->arena, host);
    host_free(parser, host);
}

Status js_parse_script(JsParser& parser, TextSpan script, JsReading reading) {
    parser.lexer.source = script;
    parser.lexer.reading = reading;
    parser.root = js_parse_program(parser);
    return parser.out_of_memory ? RES_OUT_OF_MEMORY : RES_OK;
}

JsNode* js_get_root(const JsParser& parser) {
    return parser.root;
}

i32 js_get_failed_elements(const JsParser& parser) {
    return parser.failed_elements;
}

JsSyntaxError js_get_first_error(const JsParser& parser) {
    return parser.lexer.first_error;
}

bool js_met_conditional_compilation(const JsParser& parser) {
    return parser.lexer.met_conditional;
}

}  // namespace zq
