// Views of bytes that something else owns.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/types.h"

namespace zq {

// Bytes to read. They need not end in a zero byte. A missing text is an empty span.
struct TextSpan {
    const u8* ptr = nullptr;
    i32 len = 0;

    constexpr TextSpan() = default;
    constexpr TextSpan(const u8* bytes, i32 length) : ptr(bytes), len(length) {}
    TextSpan(std::string_view text)
        : ptr(reinterpret_cast<const u8*>(text.data())), len(static_cast<i32>(text.size())) {}
    TextSpan(const char* text) : TextSpan(std::string_view(text)) {}

    constexpr bool empty() const { return len <= 0; }
    constexpr const u8* begin() const { return ptr; }
    constexpr const u8* end() const { return ptr + len; }
    constexpr u8 operator[](i32 index) const { return ptr[index]; }

    // The byte at `index`, or 0 outside the span.
    constexpr u8 at(i32 index) const { return index >= 0 && index < len ? ptr[index] : 0; }

    // Parts of the span, cut at its end. One that starts outside the span is empty.
    constexpr TextSpan sub(i32 start, i32 length) const {
        if (start < 0 || start > len) return {};
        return {ptr + start, std::clamp(length, 0, len - start)};
    }
    constexpr TextSpan from(i32 start) const { return sub(start, len); }
    constexpr TextSpan first(i32 length) const { return sub(0, length); }
    constexpr TextSpan last(i32 length) const { return from(len - std::min(length, len)); }

    // Where a pointer into the span lies in it.
    constexpr i32 offset_of(const u8* inside) const { return static_cast<i32>(inside - ptr); }

    bool starts_with(TextSpan prefix) const { return first(prefix.len) == prefix; }
    bool ends_with(TextSpan suffix) const { return last(suffix.len) == suffix; }

    // Compares the bytes, not the places.
    friend bool operator==(TextSpan left, TextSpan right) {
        return left.len == right.len &&
               (left.empty() || std::memcmp(left.ptr, right.ptr, static_cast<size_t>(left.len)) == 0);
    }
};

// A text that is rewritten in place. Its storage holds len + 1 bytes, the last of them zero.
struct TextBuffer {
    u8* ptr = nullptr;
    i32 len = 0;

    constexpr TextSpan span() const { return {ptr, len}; }
    constexpr operator TextSpan() const { return span(); }
};

}  // namespace zq
