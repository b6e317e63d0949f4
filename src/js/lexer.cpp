#include "js/lexer.h"

#include <array>

#include "content/script_reading.h"
#include "core/byte_scan.h"
#include "js/reserved_words.h"
#include "words/dictionary.h"

namespace zq {
namespace {

constexpr u8 DIGIT = 0x01;
constexpr u8 OCTAL_DIGIT = 0x02;
constexpr u8 HEX_DIGIT = 0x04;
constexpr u8 NAME_START = 0x08;  // without the backslash of an escape
constexpr u8 BLANK = 0x10;
constexpr u8 LINE_BREAK = 0x20;
constexpr u8 GAP_START = 0x40;    // may begin a comment, markup or a directive of conditional compilation
constexpr u8 STRING_STOP = 0x80;  // means something inside a string
constexpr u8 NAME_PART = NAME_START | DIGIT;

constexpr std::array<u8, 256> BYTE_CLASS = [] {
    std::array<u8, 256> table{};
    const auto mark = [&table](std::string_view members, u8 bits) {
        for (const u8 byte : members) table[byte] |= bits;
    };
    mark("0123456789", DIGIT | HEX_DIGIT);
    mark("01234567", OCTAL_DIGIT);
    mark("abcdefABCDEF", HEX_DIGIT);
    mark("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$_", NAME_START);
    mark(" \t\v\f\xa0", BLANK);
    mark("\n\r", LINE_BREAK | STRING_STOP);
    mark("/<-]@", GAP_START);
    mark("\"'\\", STRING_STOP);
    return table;
}();

// The punctuators that are one byte whatever follows.
constexpr std::array<JsTokenType, 256> SINGLE_PUNCTUATORS = [] {
    std::array<JsTokenType, 256> table{};
    table['('] = JS_TOKEN_OPEN_PAREN;
    table[')'] = JS_TOKEN_CLOSE_PAREN;
    table['['] = JS_TOKEN_OPEN_BRACKET;
    table[']'] = JS_TOKEN_CLOSE_BRACKET;
    table['{'] = JS_TOKEN_OPEN_BRACE;
    table['}'] = JS_TOKEN_CLOSE_BRACE;
    table[','] = JS_TOKEN_COMMA;
    table[':'] = JS_TOKEN_COLON;
    table[';'] = JS_TOKEN_SEMICOLON;
    table['?'] = JS_TOKEN_QUESTION;
    table['~'] = JS_TOKEN_NOT;
    return table;
}();

constexpr i32 UNICODE_ESCAPE_DIGITS = 4;

constexpr bool is(u8 byte, u8 classes) {
    return (BYTE_CLASS[byte] & classes) != 0;
}

// A place in the script. Past the end it sees zero bytes, which belong to no class.
struct Cursor {
    const u8* at;
    const u8* end;

    bool at_end() const { return at == end; }
    u8 peek(i32 distance = 0) const { return distance < end - at ? at[distance] : 0; }

    bool take(u8 byte) {
        if (at_end() || *at != byte) return false;
        ++at;
        return true;
    }
    bool take(std::string_view text) {
        if (static_cast<size_t>(end - at) < text.size() || std::memcmp(at, text.data(), text.size()) != 0) {
            return false;
        }
        at += text.size();
        return true;
    }
    // False when there was no such byte.
    bool take_run(u8 classes) {
        const u8* start = at;
        while (!at_end() && is(*at, classes)) ++at;
        return at != start;
    }
    void skip_to(u8 classes) {
        while (!at_end() && !is(*at, classes)) ++at;
    }
};

Cursor cursor_at_index(const JsLexer& lexer) {
    return {lexer.source.ptr + lexer.index, lexer.source.end()};
}

bool stop_with_error(JsLexer& lexer, Cursor cursor, JsMessage message) {
    lexer.index = lexer.source.offset_of(cursor.at);
    return js_set_syntax_error(lexer, message, lexer.index);
}

// The scanners leave the cursor behind what they took. Those of tokens answer JS_TOKEN_NONE for an error.

bool js_skip_block_comment(Cursor& cursor, bool& saw_newline) {
    while (!cursor.at_end()) {
        const u8 byte = *cursor.at++;
        if (byte == '*' && cursor.take('/')) return true;
        saw_newline |= is(byte, LINE_BREAK);
    }
    return false;
}

bool skip_markup(Cursor& cursor) {
    if (!cursor.take("<!")) return cursor.take("-->") || cursor.take("]]>");
    if (cursor.take("--")) {
        cursor.skip_to(LINE_BREAK);
    } else {
        cursor.take("[cdata[");
    }
    return true;
}

TextSpan rest_of(const Cursor& cursor) {
    return {cursor.at, static_cast<i32>(cursor.end - cursor.at)};
}

// The plain reading never turns conditional compilation on, so it is never on there either.
bool turns_on(const JsLexer& lexer, WordId directive) {
    return lexer.reading == JS_READING_JSCRIPT && text_cc_turns_on(directive);
}

bool is_on(const JsLexer& lexer, const Cursor& cursor) {
    return lexer.conditional_from != 0 && lexer.source.offset_of(cursor.at) >= lexer.conditional_from;
}

bool closes_code(const Cursor& cursor) {
    return cursor.peek() == '@' && cursor.peek(1) == '*' && cursor.peek(2) == '/';
}

// Takes the directive at the cursor: for `@if` and `@elif` with their condition, between balanced
// parentheses, and for `@set` with its assignment, to the end of the line or of the code. False, with the
// cursor where it was, for a condition that is never closed.
bool skip_directive(Cursor& cursor, WordId directive, bool& saw_newline) {
    Cursor after{cursor.at + kw_get_word_length(directive), cursor.end};
    bool newline = false;
    if (directive == w::at_set) {
        while (!after.at_end() && !is(*after.at, LINE_BREAK) && !closes_code(after)) ++after.at;
    } else if (directive == w::at_if || directive == w::at_elif) {
        while (is(after.peek(), BLANK | LINE_BREAK)) newline |= is(*after.at++, LINE_BREAK);
        if (!after.take('(')) return false;
        for (i32 depth = 1; depth > 0;) {
            if (after.at_end()) return false;
            const u8 byte = *after.at++;
            depth += (byte == '(') - (byte == ')');
            newline |= is(byte, LINE_BREAK);
        }
    }
    cursor = after;
    saw_newline |= newline;
    return true;
}

// Takes what conditional compilation reads as a gap at the '@' at the cursor: a directive, or the "@*/" that
// closes code. The first directive taken records where it is on. False for an '@' that begins no gap.
bool skip_conditional(Cursor& cursor, bool& saw_newline, JsLexer& lexer) {
    const bool on = is_on(lexer, cursor);
    const WordId directive = text_cc_directive(rest_of(cursor));
    if (directive == NO_CC_DIRECTIVE) return on && cursor.take("@*/");
    if (!on && !turns_on(lexer, directive)) return false;
    const i32 at = lexer.source.offset_of(cursor.at);
    if (!skip_directive(cursor, directive, saw_newline)) return false;
    if (lexer.conditional_from == 0) lexer.conditional_from = at + 1;
    lexer.met_conditional = true;
    return true;
}

// Whether JScript runs the comment whose '@' is at the cursor, behind "/*", as code: what closes it is "@*/",
// or a comment inside it closes first. JScript refuses any other close, and every other engine takes the
// comment for a comment, as this reading does too. One that is never closed is code to the end. A run of
// "/*@" that is never closed looks for the close once, not once for each.
bool closes_as_code(const Cursor& cursor, JsLexer& lexer) {
    const TextSpan source = lexer.source;
    const i32 body = source.offset_of(cursor.at) + 1;
    const i32 close = lexer.known_close.find(source, body);
    if (close == source.len) return true;
    return (close > body && source[close - 1] == '@') || lexer.known_open.find(source, body) < close;
}

// Whether what follows the "//" or "/*" just taken is code, as it is behind an '@' once conditional
// compilation is on, or when a directive that turns it on follows. It then takes the '@', unless a directive
// or a value begins with it.
bool opens_code(Cursor& cursor, JsLexer& lexer, bool in_block) {
    if (cursor.peek() != '@') return false;
    if (!is_on(lexer, cursor) && !turns_on(lexer, text_cc_directive(rest_of(cursor)))) return false;
    if (in_block && !closes_as_code(cursor, lexer)) return false;
    if (!is(cursor.peek(1), NAME_START)) ++cursor.at;
    lexer.met_conditional = true;
    return true;
}

// Skips what lies between two tokens. False for a comment that is never closed.
inline bool skip_gap(Cursor& cursor, bool& saw_newline, JsLexer& lexer) {
    while (is(cursor.peek(), BLANK | LINE_BREAK | GAP_START)) {
        if (cursor.take_run(BLANK)) continue;
        if (cursor.take_run(LINE_BREAK)) {
            saw_newline = true;
        } else if (cursor.take("//")) {
            if (!opens_code(cursor, lexer, false)) cursor.skip_to(LINE_BREAK);
        } else if (cursor.take("/*")) {
            if (!opens_code(cursor, lexer, true) && !js_skip_block_comment(cursor, saw_newline)) return false;
        } else if (cursor.peek() == '@') {
            if (!skip_conditional(cursor, saw_newline, lexer)) break;
        } else if (!skip_markup(cursor)) {
            break;
        }
    }
    return true;
}

// A name behind an '@' that begins no directive. Once conditional compilation is on, JScript reads it as the
// value of one of its variables, which is NaN until `@set` gives it another, so any such name is an operand.
bool is_value(const Cursor& cursor, const JsLexer& lexer) {
    return cursor.peek() == '@' && is(cursor.peek(1), NAME_START) && is_on(lexer, cursor) &&
           text_cc_directive(rest_of(cursor)) == NO_CC_DIRECTIVE;
}

JsTokenType scan_value(Cursor& cursor) {
    ++cursor.at;
    cursor.take_run(NAME_PART);
    return JS_TOKEN_IDENTIFIER;
}

bool js_scan_hex_escape(Cursor& cursor) {
    if (!cursor.take('u')) return false;
    for (i32 digits = 0; digits < UNICODE_ESCAPE_DIGITS; ++digits, ++cursor.at) {
        if (!is(cursor.peek(), HEX_DIGIT)) return false;
    }
    return true;
}

inline JsTokenType js_scan_identifier(Cursor& cursor) {
    const u8* start = cursor.at;
    for (cursor.take_run(NAME_PART); cursor.take('\\'); cursor.take_run(NAME_PART)) {
        if (!js_scan_hex_escape(cursor)) return JS_TOKEN_NONE;
    }
    return js_classify_name({start, static_cast<i32>(cursor.at - start)});
}

bool scan_decimal_number(Cursor& cursor) {
    cursor.take_run(DIGIT);
    if (cursor.take('.')) cursor.take_run(DIGIT);
    if (!cursor.take('e') && !cursor.take('E')) return true;
    if (!cursor.take('+')) cursor.take('-');
    return cursor.take_run(DIGIT);
}

JsTokenType js_scan_number(Cursor& cursor) {
    bool has_digits;
    if (cursor.take("0x") || cursor.take("0X")) {
        has_digits = cursor.take_run(HEX_DIGIT);
    } else if (cursor.peek() == '0' && is(cursor.peek(1), DIGIT)) {
        has_digits = cursor.take_run(OCTAL_DIGIT);
    } else {
        has_digits = scan_decimal_number(cursor);
    }
    const bool runs_on = is(cursor.peek(), NAME_PART) || cursor.peek() == '\\';
    return has_digits && !runs_on ? JS_TOKEN_NUMERIC : JS_TOKEN_NONE;
}

// The digits of an escape cannot end a string, so only the byte after a backslash needs care.
JsTokenType js_scan_string(Cursor& cursor, bool& in_escaped_quotes) {
    const u8 quote = *cursor.at++;
    for (cursor.skip_to(STRING_STOP); !cursor.at_end(); cursor.skip_to(STRING_STOP)) {
        const u8 byte = *cursor.at++;
        if (byte == quote) return JS_TOKEN_STRING;
        if (byte == '\n') break;  // the CR of U+2028 or U+2029 ends no string
        if (byte != '\\' || cursor.at_end() || cursor.take("\r\n")) continue;
        if (*cursor.at++ == quote && in_escaped_quotes) {
            in_escaped_quotes = false;
            return JS_TOKEN_STRING;
        }
    }
    return JS_TOKEN_NONE;
}

JsTokenType js_scan_punctuator(Cursor& cursor) {
    const auto or_assignment = [&](JsTokenType plain) {
        return cursor.take('=') ? JS_TOKEN_COMPOUND_ASSIGN : plain;
    };
    const u8 byte = *cursor.at++;
    switch (byte) {
        case '.': return JS_TOKEN_DOT;
        case '/': return cursor.take('=') ? JS_TOKEN_SLASH_ASSIGN : JS_TOKEN_SLASH;
        case '+': return cursor.take(byte) ? JS_TOKEN_UPDATE : or_assignment(JS_TOKEN_PLUS);
        case '-': return cursor.take(byte) ? JS_TOKEN_UPDATE : or_assignment(JS_TOKEN_MINUS);
        case '&':
        case '|': return cursor.take(byte) ? JS_TOKEN_LOGICAL : or_assignment(JS_TOKEN_BINARY);
        case '*':
        case '%':
        case '^': return or_assignment(JS_TOKEN_BINARY);
        case '=':
        case '!':
            if (!cursor.take('=')) return byte == '=' ? JS_TOKEN_ASSIGN : JS_TOKEN_NOT;
            cursor.take('=');
            return JS_TOKEN_BINARY;
        case '<':
        case '>':
            if (cursor.take('=') || !cursor.take(byte)) return JS_TOKEN_BINARY;
            if (byte == '>') cursor.take('>');
            return or_assignment(JS_TOKEN_BINARY);
        default: --cursor.at; return JS_TOKEN_NONE;
    }
}

inline JsTokenType js_scan_token(Cursor& cursor, bool& in_escaped_quotes) {
    const u8 byte = cursor.peek();
    if (const JsTokenType single = SINGLE_PUNCTUATORS[byte]; single != JS_TOKEN_NONE) {
        ++cursor.at;
        return single;
    }
    if (is(byte, NAME_START) || byte == '\\') return js_scan_identifier(cursor);
    if (is(byte, DIGIT) || (byte == '.' && is(cursor.peek(1), DIGIT))) return js_scan_number(cursor);
    if (byte == '"' || byte == '\'') return js_scan_string(cursor, in_escaped_quotes);
    return byte == 0 ? JS_TOKEN_EOF : js_scan_punctuator(cursor);
}

// From behind the opening '/' to behind the closing one.
bool scan_regexp_body(Cursor& cursor) {
    for (bool in_class = false; !cursor.at_end();) {
        const u8 byte = *cursor.at++;
        if (byte == '\\') {
            if (cursor.at_end() || is(*cursor.at++, LINE_BREAK)) return false;
        } else if (in_class) {
            in_class = byte != ']';
        } else if (byte == '/' || is(byte, LINE_BREAK)) {
            return byte == '/';
        } else {
            in_class = byte == '[';
        }
    }
    return false;
}

}  // namespace

bool js_scan_lookahead(JsLexer& lexer) {
    Cursor cursor = cursor_at_index(lexer);
    bool follows_newline = false;
    if (!skip_gap(cursor, follows_newline, lexer)) {
        return stop_with_error(lexer, cursor, JS_MSG_UNEXPECTED_TOKEN);
    }

    const i32 gap_end = lexer.source.offset_of(cursor.at);
    if (cursor.peek() == '\\' && cursor.peek(1) == '"') {
        ++cursor.at;
        lexer.in_escaped_quotes = true;
    }
    const i32 start = lexer.source.offset_of(cursor.at);
    const JsTokenType type =
        is_value(cursor, lexer) ? scan_value(cursor) : js_scan_token(cursor, lexer.in_escaped_quotes);
    if (type == JS_TOKEN_NONE) return stop_with_error(lexer, cursor, JS_MSG_UNEXPECTED_TOKEN);
    lexer.lookahead = {type, follows_newline, gap_end, start, lexer.source.offset_of(cursor.at)};
    return true;
}

bool js_scan_regexp(JsLexer& lexer, JsToken* out) {
    // Should this fail, the next attempt takes the '/' as an unexpected token and goes on behind it.
    lexer.lookahead.type = JS_TOKEN_NONE;

    Cursor cursor = cursor_at_index(lexer);
    bool follows_newline = false;
    const bool skipped = skip_gap(cursor, follows_newline, lexer);
    const i32 start = lexer.source.offset_of(cursor.at);
    if (!skipped || !cursor.take('/') || !scan_regexp_body(cursor)) {
        return stop_with_error(lexer, cursor, JS_MSG_UNTERMINATED_REGEXP);
    }
    do {
        cursor.take_run(NAME_PART);
    } while (cursor.take('\\'));

    lexer.index = lexer.source.offset_of(cursor.at);
    *out = {JS_TOKEN_REGEXP, follows_newline, start, start, lexer.index};
    return js_scan_lookahead(lexer);
}

}  // namespace zq
