// Why a piece of a script could not be parsed.
#pragma once

#include "core/types.h"

namespace zq {

enum JsMessage : u8 {
    JS_MSG_NONE = 0,
    JS_MSG_UNEXPECTED_TOKEN = 1,  // also bytes that make no token
    JS_MSG_UNEXPECTED_NUMBER = 2,
    JS_MSG_UNEXPECTED_STRING = 3,
    JS_MSG_UNEXPECTED_IDENTIFIER = 4,
    JS_MSG_UNEXPECTED_END = 6,
    JS_MSG_NEWLINE_AFTER_THROW = 7,
    JS_MSG_UNTERMINATED_REGEXP = 9,
    JS_MSG_INVALID_ASSIGN_TARGET = 10,
    JS_MSG_INVALID_FOR_IN_TARGET = 11,
    JS_MSG_MULTIPLE_DEFAULTS = 12,
    JS_MSG_NO_CATCH_OR_FINALLY = 13,
    JS_MSG_UNKNOWN_LABEL = 14,
    JS_MSG_LABEL_REDECLARED = 15,
    JS_MSG_ILLEGAL_CONTINUE = 16,
    JS_MSG_ILLEGAL_BREAK = 17,
    JS_MSG_ILLEGAL_RETURN = 18,
    JS_MSG_ACCESSOR_DATA_PROPERTY = 28,
    JS_MSG_ACCESSOR_GET_SET = 29,
    JS_MSG_NESTED_TOO_DEEPLY = 30,
};

struct JsSyntaxError {
    JsMessage message;
    i32 index;
};

}  // namespace zq
