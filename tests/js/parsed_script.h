// Parses a script and writes its tree as one line, for the tests of the lexer and the parser.
#pragma once

#include <vector>

#include "js/parser.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {

// Parses in the constructor and owns the parser that the tree is read through, so nodes taken from
// it may be used only while this object lives.
class ParsedScript {
public:
    explicit ParsedScript(std::string_view script, JsReading reading = JS_READING_JSCRIPT)
        : bytes_(script.begin(), script.end()) {
        EXPECT_EQ(js_create_parser(&parser_, host_.context()), RES_OK);
        // A script with syntax errors has to return RES_OK too. What went wrong is read afterwards
        // through failures() and error().
        EXPECT_EQ(js_parse_script(*parser_, {bytes_.data(), static_cast<i32>(bytes_.size())}, reading),
                  RES_OK);
    }
    // Runs before the members are destroyed, so the host whose context created the parser is still
    // there to release it.
    ~ParsedScript() { js_destroy_parser(parser_, host_.context()); }

    JsNode* root() const { return js_get_root(*parser_); }
    i32 failures() const { return js_get_failed_elements(*parser_); }
    JsSyntaxError error() const { return js_get_first_error(*parser_); }
    bool met_conditional() const { return js_met_conditional_compilation(*parser_); }

    // In pre-order.
    std::vector<JsNode*> nodes() const {
        std::vector<JsNode*> all;
        // Without a root the loop ends at once, so js_get_next_node is not reached with a null
        // one.
        for (JsNode* node = root(); node; node = js_get_next_node(*node, *root())) all.push_back(node);
        return all;
    }

    // Such as "stmt(call(f 1))". Identifiers and literals are their texts.
    std::string outline() const { return root() ? outline_children(*root()) : ""; }

private:
    // Writes the children but not the parent, so the program node does not appear: "this;" gives
    // "stmt(this())". It recurses for each level of the tree, whereas nodes() walks in a loop and
    // suits very deep trees.
    static std::string outline_children(const JsNode& parent) {
        static constexpr const char* NAMES[] = {
            "none",   "assign",   "array",  "block",   "break",  "call",  "catch",    "cond",    "continue",
            "do",     "debugger", "empty",  "stmt",    "for",    "forin", "function", "lambda",  "identifier",
            "if",     "literal",  "label",  "logical", "member", "new",   "object",   "program", "property",
            "return", "sequence", "switch", "case",    "this",   "throw", "try",      "unary",   "update",
            "var",    "decl",     "while",  "with",    "chain"};
        // Catches a kind that is added or removed, but not two that change places. NAMES is
        // indexed by node->kind, so its order has to follow the enum.
        static_assert(std::size(NAMES) == JS_KINDS_END);

        std::string line;
        for (const JsNode* node = js_get_first_child(parent); node; node = js_get_next_sibling(*node)) {
            if (!line.empty()) line += ' ';
            line += js_has_text(*node) ? str(js_get_node_text(node))
                                       : NAMES[node->kind] + ('(' + outline_children(*node) + ')');
        }
        return line;
    }

    TestHost host_;
    std::vector<u8> bytes_;  // with no terminator, so that the sanitizer sees a read past the end
    JsParser* parser_ = nullptr;
};

}  // namespace zq
