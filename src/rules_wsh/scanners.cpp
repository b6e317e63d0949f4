/*
 * Reads names, numbers and arguments out of the text around a call. The argument reader walks from
 * the first '(' and fills a small fixed record, which can then be matched against a pattern of
 * types. Results are views into the text passed in, so they last no longer than it does.
 */
#include "rules_wsh/scanners.h"

namespace zq {
namespace {

// The length of a string's body, in which a backslash escapes a backslash or a quote.
i32 string_body_length(TextSpan text) {
    i32 length = 0;
    while (length < text.len && text[length] != '"') {
        const u8 next = text.at(length + 1);
        // An escaped pair is stepped over whole, so its quote does not end the body: a\"b" has a
        // body of 4 bytes. An unclosed string runs to the end of the text.
        length += text[length] == '\\' && (next == '\\' || next == '"') ? 2 : 1;
    }
    return length;
}

}  // namespace

bool CallArguments::are(std::initializer_list<CallArgumentType> types) const {
    // The counts must agree too, so a pattern of one name does not match a call with two.
    return std::ranges::equal(types, std::span(arg_type, count),
                              [](CallArgumentType wanted, CallArgumentType found) {
                                  return wanted == CALL_ARG_NONE || wanted == found;
                              });
}

CallArguments wshrules_parse_call_args(TextSpan text) {
    CallArguments call;
    if (text.len < 3) return call;
    // Nothing here checks for room in the three slots; the loop condition does. The returned
    // length lets the caller step over the argument.
    const auto add = [&call](TextSpan argument, CallArgumentType type) {
        call.args[call.count] = argument;
        call.arg_type[call.count++] = type;
        return argument.len;
    };
    // Each turn takes an argument, if one starts here, and the byte after it.
    for (i32 at = text_find_byte(text, '(') + 1; at < text.len && call.count < 3; ++at) {
        // In f(a,"b") the name at 2 moves `at` to the comma at 3, and the string at 4 moves it by
        // 1 + 2 to the ')' at 7, which ends the list. Other bytes are passed over, so f(g(x))
        // yields g and x.
        if (is_name(text[at])) {
            at += add(wshrules_find_name(text.from(at)), CALL_ARG_NAME);
        } else if (text[at] == '"') {
            const TextSpan rest = text.from(at + 1);
            at += add(rest.first(string_body_length(rest)), CALL_ARG_STRING) + 2;
        }
        if (text.at(at) == ')') break;
    }
    return call;
}

TextSpan wshrules_find_name(TextSpan text) {
    return text_find_name_token(text);
}

// Just the first name is tried: "x = f(1)" gives nothing, because x has no '(' right behind it.
TextSpan wshrules_find_call_name(TextSpan text) {
    const TextSpan rest = text.from(text.offset_of(std::ranges::find_if(text, is_name)));
    const i32 length = text_skip_class(rest, CC_NAME);
    return rest.at(length) == '(' ? rest.first(length) : TextSpan();
}

TextSpan wshrules_find_number(TextSpan text) {
    // The whole run of digits is measured, so 123456 gives nothing rather than its first five
    // digits.
    const TextSpan rest = text.from(text_skip_byte_run(text, ' '));
    const i32 digits = text_skip_class(rest, CC_DIGIT);
    return between(digits, 3, 5) ? rest.first(digits) : TextSpan();
}

i32 wshrules_count_left_bounded_word(const RuleView& v) {
    return v.count_whole({w::if_blank}, WB_LEFT);
}

i32 wshrules_count_whole_word_triple(const RuleView& v) {
    return v.count_whole({w::loop, w::for_, w::wend});
}

TextSpan sole_name_argument(TextSpan call) {
    const CallArguments arguments = wshrules_parse_call_args(call);
    return arguments.are({CALL_ARG_NAME}) ? arguments.args[0] : TextSpan();
}

TextSpan short_argument_at(const RuleView& v, Pos paren) {
    return v.at(paren) == '(' ? v.slice(paren + 1, v.find_bytes(paren + 1, 20, ")")) : TextSpan();
}

}  // namespace zq
