// Tells keywords from identifiers with one multiplication and one comparison.
#pragma once

#include <array>

#include "core/span.h"
#include "js/token.h"

namespace zq {
namespace js_keywords {

constexpr i32 LENGTH_MAX = 10;
constexpr u32 SLOT_BITS = 7;
// Any number will do that gives each keyword a slot of its own.
constexpr u64 MULTIPLIER = 0xb2221a58008a05a7;

// Packs a name of up to LENGTH_MAX bytes into a number, six bits to a byte. Bytes other than lower-case
// letters share one code, which no keyword holds.
template <typename Text>
constexpr u64 pack(Text name) {
    u64 key = 0;
    for (const u8 byte : name) key = key << 6 | std::min(static_cast<u8>(byte - 'a') + 1, 63);
    return key;
}

constexpr size_t slot_of(u64 key) {
    return static_cast<size_t>(key * MULTIPLIER >> (64 - SLOT_BITS));
}

struct Keyword {
    u64 key = 0;
    JsTokenType type = JS_TOKEN_IDENTIFIER;

    constexpr Keyword() = default;
    constexpr Keyword(std::string_view name, JsTokenType token_type) : key(pack(name)), type(token_type) {}
};

constexpr Keyword JS_KEYWORDS[] = {
    {"break", JS_TOKEN_BREAK},
    {"case", JS_TOKEN_CASE},
    {"catch", JS_TOKEN_CATCH},
    {"class", JS_TOKEN_RESERVED},
    {"const", JS_TOKEN_CONST},
    {"continue", JS_TOKEN_CONTINUE},
    {"debugger", JS_TOKEN_DEBUGGER},
    {"default", JS_TOKEN_DEFAULT},
    {"delete", JS_TOKEN_UNARY_KEYWORD},
    {"do", JS_TOKEN_DO},
    {"else", JS_TOKEN_ELSE},
    {"enum", JS_TOKEN_RESERVED},
    {"export", JS_TOKEN_RESERVED},
    {"extends", JS_TOKEN_RESERVED},
    {"false", JS_TOKEN_CONSTANT},
    {"finally", JS_TOKEN_FINALLY},
    {"for", JS_TOKEN_FOR},
    {"function", JS_TOKEN_FUNCTION},
    {"if", JS_TOKEN_IF},
    {"import", JS_TOKEN_RESERVED},
    {"in", JS_TOKEN_IN},
    {"instanceof", JS_TOKEN_INSTANCEOF},
    {"let", JS_TOKEN_LET},
    {"new", JS_TOKEN_NEW},
    {"null", JS_TOKEN_CONSTANT},
    {"return", JS_TOKEN_RETURN},
    {"super", JS_TOKEN_RESERVED},
    {"switch", JS_TOKEN_SWITCH},
    {"this", JS_TOKEN_THIS},
    {"throw", JS_TOKEN_THROW},
    {"true", JS_TOKEN_CONSTANT},
    {"try", JS_TOKEN_TRY},
    {"typeof", JS_TOKEN_UNARY_KEYWORD},
    {"var", JS_TOKEN_VAR},
    {"void", JS_TOKEN_UNARY_KEYWORD},
    {"while", JS_TOKEN_WHILE},
    {"with", JS_TOKEN_WITH},
    {"yield", JS_TOKEN_RESERVED},
};

inline constexpr auto SLOTS = [] {
    std::array<Keyword, 1 << SLOT_BITS> slots;
    for (const Keyword& keyword : JS_KEYWORDS) slots[slot_of(keyword.key)] = keyword;
    return slots;
}();

static_assert(std::ranges::all_of(JS_KEYWORDS, [](const Keyword& keyword) {
    return SLOTS[slot_of(keyword.key)].key == keyword.key;
}));

}  // namespace js_keywords

// The type of the token that a name makes. Case counts, and escapes are not decoded.
inline JsTokenType js_classify_name(TextSpan name) {
    if (name.len < 2 || name.len > js_keywords::LENGTH_MAX) return JS_TOKEN_IDENTIFIER;
    const u64 key = js_keywords::pack(name);
    const js_keywords::Keyword& candidate = js_keywords::SLOTS[js_keywords::slot_of(key)];
    return candidate.key == key ? candidate.type : JS_TOKEN_IDENTIFIER;
}

}  // namespace zq
