// Building and reading the texts of test cases.
#pragma once

#include <string>
#include <string_view>

#include "words/dictionary.h"

namespace zq {

inline TextSpan span_of(std::string_view text) {
    return text;
}

inline std::string str(TextSpan text) {
    return {text.begin(), text.end()};
}

// The plain text of a dictionary entry.
inline std::string word(WordId id) {
    char buffer[WORD_LENGTH_MAX + 1];
    return {buffer, static_cast<size_t>(kw_copy_word(id, buffer, sizeof buffer))};
}

inline std::string term(TermId id) {
    return str(TermText(id));
}

inline std::string repeat(std::string_view piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    while (count-- > 0) text += piece;
    return text;
}

// Every byte as %HH, `levels` deep: each level but the first writes '%' as %25.
inline std::string percent_nested(std::string_view text, size_t levels) {
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string encoded;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        encoded += "%" + repeat("25", levels - 1) + DIGITS[value >> 4] + DIGITS[value & 15];
    }
    return encoded;
}

inline std::string script_element(const std::string& code) {
    return "<script>" + code + "</script>";
}

inline std::string page_with(const std::string& body) {
    return "<html><head><title>News</title></head><body>" + body + "</body></html>";
}

}  // namespace zq
