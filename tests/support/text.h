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

inline std::string script_element(const std::string& code) {
    return "<script>" + code + "</script>";
}

inline std::string page_with(const std::string& body) {
    return "<html><head><title>News</title></head><body>" + body + "</body></html>";
}

}  // namespace zq
