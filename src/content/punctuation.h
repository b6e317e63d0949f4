// Counts of short punctuation patterns, which show how a script is built whatever its names are.
#pragma once

#include "core/scan_context.h"

namespace zq {

// The cells of PunctuationCounts. In the patterns Q is a quote, D a digit, O one of + - * / % and _ an
// optional space. In the names OPEN and CLOSE are ( and ), BRACKET and UNBRACKET are [ and ].
enum PunctuationPattern : u8 {
    PUNCT_PLUS_QUOTE = 0,            // +_Q
    PUNCT_QUOTE_QUOTE = 1,           // QQ
    PUNCT_SEMICOLON_QUOTE = 2,       // ;Q
    PUNCT_CLOSE_QUOTE = 3,           // )Q
    PUNCT_APPEND_QUOTE = 4,          // +=_Q
    PUNCT_UNBRACKET_OPEN = 5,        // ](
    PUNCT_BRACKET_QUOTE = 6,         // [Q
    PUNCT_COMMA_QUOTE = 7,           // ,_Q
    PUNCT_CLOSE_PLUS = 8,            // )_+
    PUNCT_CLOSE_UNBRACKET = 9,       // )]
    PUNCT_UNBRACKET_PLUS = 10,       // ]_+
    PUNCT_CLOSE_CLOSE = 11,          // ))
    PUNCT_OPEN_CLOSE = 12,           // ()
    PUNCT_OPEN_QUOTE = 13,           // (Q
    PUNCT_CLOSE_COMMA = 14,          // )_,
    PUNCT_QUOTE_DOT = 15,            // Q.
    PUNCT_CLOSE_DOT = 16,            // ).
    PUNCT_ASSIGN_BRACKET = 17,       // =_[
    PUNCT_ASSIGN_QUOTE = 18,         // =_Q
    PUNCT_QUOTE_COMMA = 19,          // Q_,
    PUNCT_AMPERSAND_QUOTE = 20,      // &_Q
    PUNCT_QUOTE_AMPERSAND = 21,      // Q_&
    PUNCT_CLOSE_AMPERSAND = 22,      // )_&
    PUNCT_QUOTE_COLON = 23,          // Q_:
    PUNCT_COLON_QUOTE = 24,          // :_Q
    PUNCT_OPEN_FUNCTION = 25,        // (function
    PUNCT_BACKSLASH_QUOTE = 26,      // \Q
    PUNCT_PLUS_BRACKET = 27,         // +_[
    PUNCT_UNBRACKET_BRACKET = 28,    // ][
    PUNCT_TWO_BACKSLASHES = 29,      // two backslashes
    PUNCT_CLOSE_ASSIGN = 30,         // )_=
    PUNCT_QUOTE_PLUS = 31,           // Q_+
    PUNCT_EQUALS_QUOTE = 32,         // ==_Q
    PUNCT_ASSIGN_DIGIT = 33,         // =_D after any byte but '='
    PUNCT_EQUALS_DIGIT = 34,         // ==_D
    PUNCT_QUOTE_DIGIT = 35,          // QD
    PUNCT_DIGIT_DOT = 36,            // D.
    PUNCT_CLOSE_EQUALS = 37,         // )_==
    PUNCT_DIGIT_OPERATOR = 38,       // D_O
    PUNCT_OPERATOR_DIGIT = 39,       // O_D
    PUNCT_BIT_OPERATOR = 40,         // ^ ~ << >> and a single & or |
    PUNCT_DIGIT_COMMA = 41,          // D,
    PUNCT_CLOSE_OPEN = 42,           // )(
    PUNCT_DECIMAL_POINT = 43,        // D.D
    PUNCT_LONG_NUMBER = 44,          // five digits after any other byte
    PUNCT_STRICT_EQUALS = 45,        // ===
    PUNCT_CLOSE_BRACKET = 46,        // )[
    PUNCT_OPEN_NEW = 47,             // (new and a space
    PUNCT_UNBRACKET_COMMA = 48,      // ]_,
    PUNCT_PLUS_OPEN = 49,            // +_(
    PUNCT_UNBRACKET_SEMICOLON = 50,  // ];
    PUNCT_NEW_BRACKET = 51,          // new_[
    PUNCT_CLOSE_BRACE = 52,          // )_{
};

// Adds every occurrence of every pattern in `text` to its cell.
void stats_count_punctuation(TextSpan text, PunctuationCounts& counts);

// The context's counts, taken from its scan text by the first call of a scan. `punct_counts` must be set.
const PunctuationCounts& stats_count_punct_ngrams(ScanContext& context);

}  // namespace zq
