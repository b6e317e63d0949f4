// How a script's engine reads the bytes of a JavaScript text: where its strings, regular expressions and
// comments are, and where JScript's conditional compilation stands. The comment stripper, the lexer and the
// page's script reader read by these rules, so that none of them takes what an engine runs for a comment.
#pragma once

#include "core/host.h"
#include "core/span.h"
#include "words/dictionary.h"

namespace zq {

constexpr WordId NO_CC_DIRECTIVE{};

// The directive of conditional compilation whose '@' begins the text, as a whole word: no letter, digit, '_'
// or '$' follows it, so that "@settings" is none. NO_CC_DIRECTIVE otherwise.
WordId text_cc_directive(TextSpan text);

// Whether a directive turns conditional compilation on. The others mean something only once it is on.
bool text_cc_turns_on(WordId directive);

// What a '/' that opens no comment begins, by the token in front of it.
enum class ScriptSlash : u8 {
    DIVISION,    // an operand ends there: a name, a number, a string, a regular expression, ']'
    EXPRESSION,  // an expression begins there: the start, a punctuator that ends no operand, `return`...
    EITHER,      // ')' and '}', which may end an operand or a statement's head or block
};
// Judges the '/' that follows `before`, the text in front of it, blanks and line breaks included.
ScriptSlash text_script_slash(TextSpan before);

// Where a string whose quote stands just before `from` ends: behind its closing quote, or at the line feed
// that ends it unclosed, or at the text's end. A CR, which in a prepared text stands for U+2028 or U+2029,
// ends no string. A backslash escapes the byte after it, a line break too, which continues the string. A
// string opened by an escaped quote (`\"`, as in a script written into a string) also ends at the same quote
// escaped.
i32 text_script_string_end(TextSpan text, i32 from, u8 quote, bool opened_escaped = false);
// Where a template literal whose backquote stands just before `from` ends: behind the closing backquote, or
// at the text's end. It spans lines, and its substitutions are read as code, templates in them too, however
// deep they nest; beyond the first levels that takes memory, and RES_OUT_OF_MEMORY when the host has none.
Status text_script_template_end(TextSpan text, i32 from, const HostContext& host, i32* end);
// Where a regular expression whose '/' stands just before `from` ends, behind its flags; -1 when no '/'
// closes it outside a class before the line ends, so that it is no regular expression.
i32 text_script_regex_end(TextSpan text, i32 from);
// Scans the regular expressions met on a walk through a text, as text_script_regex_end does, in time that
// grows with the text alone, where scans that fail at the end of a long line could each read it to its end
// again. A scan that starts among the bytes that the latest failed scan read also fails, unless a '/' closes
// it before the next '[' or ']': from there on the two read alike.
class ScriptRegexScanner {
public:
    i32 end(TextSpan text, i32 from);

private:
    i32 failed_from_ = -1;
    i32 failed_to_ = -1;
};

// The offset of the line break that ends a line comment which begins at or before `from`, or the text's end.
i32 text_script_line_end(TextSpan text, i32 from);

// Removes the block comments of a JavaScript text that its engines read as comments: not a "/*" that stands
// in a string, a template literal, a regular expression or a line comment (the bytes of a line comment stay).
// Comments of JScript's conditional compilation stay: a "/*@" comment that opens with a directive, and,
// once a directive in code, in such a comment or behind "//" has turned conditional compilation on, every
// "/*@" comment that JScript runs, one that ends in "@*/". A "/*@" comment that ends in a plain "*/" is a
// comment to every engine but JScript, which refuses it, and goes. Where the text cannot tell a regular
// expression from a division, a '/' that closes on its line is read as a regular expression, which keeps
// the bytes. RES_OUT_OF_MEMORY as for a template, and then only the comments in front of it are removed.
Status text_strip_script_comments(TextBuffer& text, const HostContext& host);

}  // namespace zq
