// Small text routines that the rule sets share.
#pragma once

#include <span>

#include "words/keywords.h"

namespace zq {

// Each answers the offset of the byte it stops at, or text.len when there is none.
i32 text_find_byte(TextSpan text, u8 byte);
i32 text_skip_byte_run(TextSpan text, u8 byte);
i32 text_skip_class(TextSpan text, u8 classes);  // skips the bytes of these CC_ classes
i32 text_skip_blanks(TextSpan text);             // skips the bytes up to 32
i32 text_skip_line(TextSpan text);               // stops after the first run of CR and LF

// Walking back from `position`, the first byte outside the CC_ classes. The text's first byte is never
// examined: NOT_FOUND when the walk reaches it.
i32 text_skip_class_back(TextSpan text, i32 position, u8 classes);

// True for an empty text too.
bool text_is_all_digits(TextSpan text);
// The value of the leading digits in radix 10 or 16, wrapping; 0 for any other radix.
u32 text_parse_number(TextSpan text, i32 radix);
// How many of * + - / stand between a number that is no part of a name and a digit, blanks allowed.
i32 text_count_numeric_operators(TextSpan text);

// -1, 0 or 1 as the first `length` bytes compare; SPANS_NOT_COMPARABLE when either text lacks that many.
i32 text_compare_spans(TextSpan left, TextSpan right, i32 length);
constexpr i32 SPANS_NOT_COMPARABLE = -2;

// The run of CC_NAME bytes that the text begins with after any spaces; empty when there is none.
TextSpan text_find_name_token(TextSpan text);
// The same for letters, digits and '_'.
TextSpan text_find_identifier(TextSpan text);

// The contents of the string that the first quote opens. The pointer is null when there is no quote or the
// string is not closed, which tells that case from an empty string.
TextSpan text_find_quoted_string(TextSpan text);

struct NameValue {
    TextSpan name;
    TextSpan value;

    explicit operator bool() const { return !value.empty(); }
};

// The name = "value" that the text begins with. False when there is none or its value is empty.
NameValue text_parse_name_value(TextSpan text);
// Whether '=', optional blanks and a quote stand right before `position`, all after the text's first byte.
bool text_is_attribute_value_start(TextSpan text, i32 position);

// Whether the text begins with a switch over a constant: a string, a number or a truth value.
bool text_is_plain_call_argument(TextSpan text, const KeywordTable& table);

// Writes `source` from its last byte back, as far as it fits before a terminating zero, and returns the copy.
TextSpan text_reverse_copy(TextSpan source, std::span<u8> out);
// Decodes base64 with the shuffled alphabet of one packer until `out` is full or the second or third byte of
// a group is zero or not ASCII. Returns the number of bytes written.
i32 text_decode_base64_variant(TextSpan source, std::span<u8> out);

}  // namespace zq
