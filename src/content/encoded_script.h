// The decoder of the Windows Script Encoder format. It copies its input and replaces each block
//
//     #@~^ length == body checksum ==^#~@
//
// by its plain text. Length and checksum are six base64 characters each.
#pragma once

#include <array>

#include "core/span.h"

namespace zq {

constexpr std::string_view ENCODED_SCRIPT_MARKER = "#@~^";

using Base64Field = std::array<u8, 6>;

enum class DecoderPhase : u8 {
    SEEK,
    REPLAY,
    LENGTH,
    SEPARATOR,
    BODY,
    ESCAPE,
    CHECKSUM,
    TRAILER,
    TO_TAG_END,
    TO_TAG_START
};

struct EncodedScriptState {
    DecoderPhase phase = DecoderPhase::SEEK;
    u32 count = 0;      // of what the phase has handled so far
    u32 held = 0;       // bytes of a possible marker that were read but not written
    u32 remaining = 0;  // characters of the body
    Base64Field field{};
    bool found_block = false;
};

// The caller owns both buffers, and may refill one and empty the other between any two steps.
struct EncodedScriptDecoder {
    TextSpan in;
    i32 in_pos = 0;
    u8* out = nullptr;
    i32 out_count = 0;
    EncodedScriptState state;
};

// Consumes at most one byte and writes at most one: there must be one to read and room for one.
// RES_BAD_ENCODING for a damaged field, RES_BAD_DATA for a body that ends inside an escape. The checksum is
// not verified, since a damaged script is still worth scanning.
Status text_decode_encoded_step(EncodedScriptDecoder& decoder);

// What is left to write at the end of the input: the start of a marker that was never completed.
TextSpan text_get_held_marker(const EncodedScriptDecoder& decoder);

// The 32-bit little-endian number in a field. Other ASCII characters than base64's count as zero.
Status text_decode_base64_field(const Base64Field& field, u32* out);

// The plain byte for the one that follows an '@' in a body.
u8 text_unescape_encoded_char(u8 byte);

}  // namespace zq
