// Building blocks of the loops that run over every byte of a text.
#pragma once

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A one in each byte: times a byte, it repeats that byte in all eight.
constexpr u64 BYTE_ONES = ~u64{0} / 0xFF;

// A bit for each byte of up to eight, from the top bits of their bytes, as mark_bytes leaves them.
constexpr u64 gather_marks(u64 marks) {
    return ((marks >> 7) * 0x0102'0408'1020'4080) >> 56;
}

// The count of the set bits of each byte of `word`, in that byte. Without an instruction for it,
// std::popcount would call a function.
constexpr u64 bits_in_bytes(u64 word) {
    u64 counts = word - (word >> 1 & BYTE_ONES * 0x55);
    counts = (counts & BYTE_ONES * 0x33) + (counts >> 2 & BYTE_ONES * 0x33);
    return (counts + (counts >> 4)) & BYTE_ONES * 0x0F;
}

// The count of the set bits of `word`.
constexpr u32 count_bits(u64 word) {
    return static_cast<u32>((bits_in_bytes(word) * BYTE_ONES) >> 56);
}
static_assert(count_bits(0) == 0 && count_bits(~u64{0}) == 64 && count_bits(0x8000'0000'0100'0003) == 4);

// Of each byte, where its set bits lie, from the lowest.
inline constexpr auto PLACES_IN_BYTE = [] {
    std::array<std::array<u8, 8>, 256> places{};
    for (u32 byte = 0; byte < places.size(); ++byte) {
        u8 found = 0;
        for (u8 bit = 0; bit < 8; ++bit) {
            if (byte >> bit & 1) places[byte][found++] = bit;
        }
    }
    return places;
}();

// The place of the set bit of `word` that has `rank` set bits below it, of which the word has more.
constexpr i32 place_of_set_bit(u64 word, u32 rank) {
    constexpr u64 TOP_BITS = BYTE_ONES * 0x80;
    // Each byte of `running` counts the bits of its byte and of those below, at most 64: the bytes that count
    // no more than `rank` lie below the one that holds the bit.
    const u64 running = bits_in_bytes(word) * BYTE_ONES;
    const u64 below = ((rank * BYTE_ONES | TOP_BITS) - running) & TOP_BITS;
    const auto byte = static_cast<i32>(((below >> 7) * BYTE_ONES) >> 56);
    const u32 skipped = (running << 8) >> (8 * byte) & 0xFF;
    return 8 * byte + PLACES_IN_BYTE[word >> (8 * byte) & 0xFF][rank - skipped];
}
static_assert(place_of_set_bit(0b1011, 2) == 3 && place_of_set_bit(~u64{0}, 63) == 63);
static_assert(place_of_set_bit(u64{1} << 63 | 1, 1) == 63 && place_of_set_bit(0x100, 0) == 8);

#if defined(__SSE2__)
// Where the machine compares sixteen bytes at once, the searches take them sixteen at a time first.
constexpr i32 WIDE_STEP = 16;

inline __m128i load_wide(const u8* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i mark_wide(__m128i block, u8 byte) {
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(byte)));
}

inline i32 first_mark(__m128i marks) {
    const auto bits = static_cast<u32>(_mm_movemask_epi8(marks));
    return bits ? std::countr_zero(bits) : WIDE_STEP;
}
#endif

// The first offset from `from` on that holds one of BYTES, or text.len.
template <u8... BYTES>
i32 find_any_of(TextSpan text, i32 from) {
#if defined(__SSE2__)
    for (; from <= text.len - WIDE_STEP; from += WIDE_STEP) {
        const __m128i block = load_wide(text.ptr + from);
        if (const i32 at = first_mark((mark_wide(block, BYTES) | ...)); at < WIDE_STEP) return from + at;
    }
#endif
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

// The first offset from `from` on at which FIRST is followed by one of SECONDS, or text.len.
template <u8 FIRST, u8... SECONDS>
i32 find_pair(TextSpan text, i32 from) {
#if defined(__SSE2__)
    for (; from < text.len - WIDE_STEP; from += WIDE_STEP) {
        const __m128i next = load_wide(text.ptr + from + 1);
        const __m128i marks = mark_wide(load_wide(text.ptr + from), FIRST) & (mark_wide(next, SECONDS) | ...);
        if (const i32 at = first_mark(marks); at < WIDE_STEP) return from + at;
    }
#endif
    constexpr i32 STEP = sizeof(size_t);
    for (; from < text.len - STEP; from += STEP) {
        const auto next = load_block<size_t>(text.ptr + from + 1);
        const size_t marks =
            mark_bytes(load_block<size_t>(text.ptr + from), FIRST) & (mark_bytes(next, SECONDS) | ...);
        if (marks) return from + std::countr_zero(marks) / 8;
    }
    for (; from < text.len - 1; ++from) {
        if (text[from] == FIRST && ((text[from + 1] == SECONDS) || ...)) return from;
    }
    return text.len;
}

// A search for FIRST followed by SECOND that keeps its answer: the pair at `found` is the first at or after
// every offset from `from` up to it, so that a walk that asks from place after place, or again over what it
// reads again, searches each stretch once. Empty while `found` is 0, which no search that begins behind the
// first byte answers.
template <u8 FIRST, u8 SECOND>
struct PairSearch {
    i32 from;
    i32 found;

    // The first pair at or after `at`, or the text's length.
    i32 find(TextSpan text, i32 at) {
        if (found == 0 || at < from || at > found) *this = {at, find_pair<FIRST, SECOND>(text, at)};
        return found;
    }
};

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

    // What is written of the result so far: the text up to the latest cut, without the pieces cut.
    TextSpan kept() const { return {text_.ptr, written_}; }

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
