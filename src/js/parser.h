// Parses one ECMAScript 5 script into a syntax tree. A top-level element with a syntax error is dropped and
// the parse goes on behind the error, so a damaged script still yields whatever can be read.
#pragma once

#include "core/host.h"
#include "js/lexer.h"
#include "js/syntax_error.h"
#include "js/syntax_tree.h"

namespace zq {

struct JsParser;

Status js_create_parser(JsParser** out, const HostContext& host);
// Frees the tree too. Accepts null.
void js_destroy_parser(JsParser* parser, const HostContext& host);

// Once for each parser. The script must outlive the tree. Syntax errors are no failure: the only one is
// RES_OUT_OF_MEMORY. The reading is that of JScript's conditional compilation (see lexer.h).
Status js_parse_script(JsParser& parser, TextSpan script, JsReading reading = JS_READING_JSCRIPT);

// The JS_NODE_PROGRAM, or null when not one element could be parsed.
JsNode* js_get_root(const JsParser& parser);

// How many failed attempts at a top-level element counted against the retries, and the first error met.
i32 js_get_failed_elements(const JsParser& parser);
JsSyntaxError js_get_first_error(const JsParser& parser);

// Whether a directive of JScript's conditional compilation made code where the plain reading sees an error
// or a comment. Only then may the two readings give different trees.
bool js_met_conditional_compilation(const JsParser& parser);

}  // namespace zq
