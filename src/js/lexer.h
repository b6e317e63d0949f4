// Cuts a script into tokens, one ahead of the parser. It works on bytes, copies nothing and decodes nothing.
//
// Scripts come out of pages and out of other scripts' strings, so beyond white space and comments it skips
// the markup "<!--" (with the rest of its line), "-->", "<![cdata[", "<!" and "]]>", and it accepts a string
// between escaped quotes.
//
// It reads JScript's conditional compilation in one of two ways, since once a directive has turned it on,
// JScript and every other engine run different code. In JScript's reading, a directive that turns it on, in
// code, behind "//" or at the start of a "/*@" comment, makes code of the rest of every line behind "//@" and
// of every comment that opens with "/*@" and that JScript runs: one that closes with "@*/", or holds a
// comment that closes first, or is never closed. "/*@" and "@*/" are gaps then, and so are the directives,
// with the condition of those that test one and the assignment of those that set a variable; and a name
// behind '@' is a value. Before it, and throughout the plain reading, "/*@" opens a comment, "//@" a line
// comment, and '@' makes no token.
#pragma once

#include "core/byte_scan.h"
#include "core/span.h"
#include "js/syntax_error.h"
#include "js/token.h"

namespace zq {

enum JsReading : u8 {
    JS_READING_JSCRIPT,
    JS_READING_PLAIN,  // every other engine's
};

struct JsLexer {
    TextSpan source;
    JsReading reading;
    i32 index;  // the end of the token consumed last, however far the lookahead reaches
    JsToken lookahead;
    bool in_escaped_quotes;  // from a string that opens with \" until one closes with an escaped quote
    // Conditional compilation is on from the byte after the '@' of the first directive, and off where this is
    // 0. An offset, so that bytes that are read again in front of the directive are read as they were.
    i32 conditional_from;
    PairSearch<'*', '/'> known_close;  // searches begin behind "/*@", past the first byte
    PairSearch<'/', '*'> known_open;
    // What the lexer learnt of the whole script, which stays when bytes are read again: whether a directive
    // turned conditional compilation on or made code of the comment that it opens, where the plain reading
    // sees an error or a comment (until one does, the two readings read alike), and the first error.
    bool met_conditional;
    JsSyntaxError first_error;
};

// Scans the token at the index into the lookahead. When the bytes make no token, the lookahead stays as it
// is and the index moves to where the scan stopped.
bool js_scan_lookahead(JsLexer& lexer);

// Consumes the lookahead and scans the next one.
inline bool js_read_token(JsLexer& lexer) {
    lexer.index = lexer.lookahead.end;
    return js_scan_lookahead(lexer);
}

// Consumes the regular expression whose '/' is ahead. Only the parser can tell it from a division.
bool js_scan_regexp(JsLexer& lexer, JsToken* out);

// Moves the index over the white space and comments before the lookahead, and answers it.
inline i32 js_skip_comments(JsLexer& lexer) {
    lexer.index = std::max(lexer.index, lexer.lookahead.gap_end);
    return lexer.index;
}

inline TextSpan js_get_token_text(const JsLexer& lexer, const JsToken& token) {
    return {lexer.source.ptr + token.start, token.end - token.start};
}

// Always false, for the caller to return.
inline bool js_set_syntax_error(JsLexer& lexer, JsMessage message, i32 index) {
    if (lexer.first_error.message == JS_MSG_NONE) lexer.first_error = {message, index};
    return false;
}

}  // namespace zq
