// How a script's engine reads the bytes of a JavaScript text: where its strings, regular expressions and
// comments are, and where JScript's conditional compilation stands. The comment stripper, the lexer and the
// page's script reader read by these rules, so that none of them takes what an engine runs for a comment.
#pragma once

#include "core/span.h"
#include "words/dictionary.h"

namespace zq {

constexpr WordId NO_CC_DIRECTIVE{};

// The directive of conditional compilation whose '@' begins the text, as a whole word: no letter, digit, '_'
// or '$' follows it, so that "@settings" is none. NO_CC_DIRECTIVE otherwise.
WordId text_cc_directive(TextSpan text);

// Whether a directive turns conditional compilation on. The others mean something only once it is on.
bool text_cc_turns_on(WordId directive);

}  // namespace zq
