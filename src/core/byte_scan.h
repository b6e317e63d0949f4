// Building blocks of the loops that run over every byte of a text.
#pragma once

#include <bit>

#include "core/span.h"

namespace zq {

static_assert(std::endian::native == std::endian::little, "a block's first byte must be its lowest");

// The bytes at any address as one number.
template <typename Block>
Block load_block(const u8* bytes) {
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// The top bit of each byte of the block that equals `byte`.
template <typename Block>
constexpr Block mark_bytes(Block block, u8 byte) {
    constexpr Block ONES = ~Block{0} / 0xFF;
    constexpr Block LOW_BITS = ONES * 0x7F;
    const Block difference = block ^ (ONES * byte);
    return ~(((difference & LOW_BITS) + LOW_BITS) | difference | LOW_BITS);
}

// The first offset from `from` on that holds one of BYTES, or text.len.
template <u8... BYTES>
i32 find_any_of(TextSpan text, i32 from) {
    constexpr i32 STEP = sizeof(size_t);
    for (; from <= text.len - STEP; from += STEP) {
        const auto block = load_block<size_t>(text.ptr + from);
        if (const size_t marks = (mark_bytes(block, BYTES) | ...)) return from + std::countr_zero(marks) / 8;
    }
    for (; from < text.len; ++from) {
        if (((text[from] == BYTES) || ...)) return from;
    }
    return text.len;
}

// The first offset from `from` on at which FIRST is followed by SECOND, or text.len.
template <u8 FIRST, u8 SECOND>
i32 find_pair(TextSpan text, i32 from) {
    constexpr i32 STEP = sizeof(size_t);
    for (; from < text.len - STEP; from += STEP) {
        const size_t marks = mark_bytes(load_block<size_t>(text.ptr + from), FIRST) &
                             mark_bytes(load_block<size_t>(text.ptr + from + 1), SECOND);
        if (marks) return from + std::countr_zero(marks) / 8;
    }
    for (; from < text.len - 1; ++from) {
        if (text[from] == FIRST && text[from + 1] == SECOND) return from;
    }
    return text.len;
}

// Cuts pieces out of a text in place, from left to right. Nothing is moved before the first cut, and the
// bytes from the last one of the latest cut on still stand where they stood.
class TextCutter {
public:
    explicit TextCutter(TextBuffer& text) : text_(text) {}

    // Drops the bytes from `start` up to but not including `end`.
    void cut(i32 start, i32 end) {
        const i32 kept = start - read_;
        if (kept > 0 && written_ != read_) std::memmove(text_.ptr + written_, text_.ptr + read_, kept);
        written_ += kept;
        read_ = end;
    }

    // Puts one byte in the place of a longer piece.
    void replace(i32 start, i32 end, u8 byte) {
        cut(start, end);
        text_.ptr[written_++] = byte;
    }

    // The byte that will precede the one at `position` in the result, or 0.
    u8 kept_before(i32 position) const {
        return text_.span().at(position > read_ ? position - 1 : written_ - 1);
    }

    // Gives the text its new length and a terminating zero. True when it became shorter.
    bool finish() {
        if (written_ == read_) return false;
        cut(text_.len, text_.len);
        text_.len = written_;
        text_.ptr[written_] = 0;
        return true;
    }

private:
    TextBuffer& text_;
    i32 read_ = 0;
    i32 written_ = 0;
};

}  // namespace zq
