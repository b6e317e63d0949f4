// The tokens of a script. Operators that the parser treats alike share a type.
#pragma once

#include "core/types.h"

namespace zq {

enum JsTokenType : u8 {
    JS_TOKEN_NONE,  // what is left of a '/' that began no valid regular expression
    JS_TOKEN_EOF,   // the end of the script, or a zero byte
    JS_TOKEN_NUMERIC,
    JS_TOKEN_STRING,
    JS_TOKEN_REGEXP,

    // Punctuators.
    JS_TOKEN_OPEN_PAREN,
    JS_TOKEN_CLOSE_PAREN,
    JS_TOKEN_OPEN_BRACKET,
    JS_TOKEN_CLOSE_BRACKET,
    JS_TOKEN_OPEN_BRACE,
    JS_TOKEN_CLOSE_BRACE,
    JS_TOKEN_COMMA,
    JS_TOKEN_DOT,
    JS_TOKEN_COLON,
    JS_TOKEN_SEMICOLON,
    JS_TOKEN_QUESTION,
    JS_TOKEN_NOT,     // ! ~
    JS_TOKEN_UPDATE,  // ++ --
    JS_TOKEN_PLUS,
    JS_TOKEN_MINUS,
    JS_TOKEN_SLASH,
    JS_TOKEN_LOGICAL,  // && ||
    JS_TOKEN_BINARY,   // every other binary operator
    JS_TOKEN_ASSIGN,
    JS_TOKEN_SLASH_ASSIGN,
    JS_TOKEN_COMPOUND_ASSIGN,  // every other assignment operator

    // Names.
    JS_TOKEN_IDENTIFIER,
    JS_TOKEN_CONSTANT,       // true false null
    JS_TOKEN_UNARY_KEYWORD,  // delete typeof void
    JS_TOKEN_RESERVED,       // class enum export extends import super yield
    JS_TOKEN_BREAK,
    JS_TOKEN_CASE,
    JS_TOKEN_CATCH,
    JS_TOKEN_CONST,
    JS_TOKEN_CONTINUE,
    JS_TOKEN_DEBUGGER,
    JS_TOKEN_DEFAULT,
    JS_TOKEN_DO,
    JS_TOKEN_ELSE,
    JS_TOKEN_FINALLY,
    JS_TOKEN_FOR,
    JS_TOKEN_FUNCTION,
    JS_TOKEN_IF,
    JS_TOKEN_IN,
    JS_TOKEN_INSTANCEOF,
    JS_TOKEN_LET,
    JS_TOKEN_NEW,
    JS_TOKEN_RETURN,
    JS_TOKEN_SWITCH,
    JS_TOKEN_THIS,
    JS_TOKEN_THROW,
    JS_TOKEN_TRY,
    JS_TOKEN_VAR,
    JS_TOKEN_WHILE,
    JS_TOKEN_WITH,
};

struct JsToken {
    JsTokenType type;
    bool follows_newline;  // there is a line break between the token before and this one
    i32 gap_end;           // where the white space and comments before it end; `start`, except before \"
    i32 start;
    i32 end;
};

constexpr bool js_is_punctuator(JsTokenType type) {
    return type >= JS_TOKEN_OPEN_PAREN && type < JS_TOKEN_IDENTIFIER;
}

// What may follow a '.' as the name of a property.
constexpr bool js_is_name_token(JsTokenType type) {
    return type >= JS_TOKEN_IDENTIFIER;
}

}  // namespace zq
