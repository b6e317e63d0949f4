// The decoder of the Windows Script Encoder format. It copies its input and replaces each block
//
//     #@~^ length == body checksum ==^#~@
//
// by its plain text. Length and checksum are six base64 characters each.
//
// A marker opens a block only when a well-formed one follows it. Anyone can write the marker into a comment
// or a string, and a script is not to be hidden behind one: a malformed block is text, and is copied
// unchanged.
#pragma once

#include <array>

#include "core/host.h"

namespace zq {

constexpr std::string_view ENCODED_SCRIPT_MARKER = "#@~^";

// The length field and its separator, which follow the marker.
constexpr i32 ENCODED_HEADER_LENGTH = 8;
constexpr i32 ENCODED_START_LENGTH = static_cast<i32>(ENCODED_SCRIPT_MARKER.size()) + ENCODED_HEADER_LENGTH;

using Base64Field = std::array<u8, 6>;

// A block's checksum field, its separator and the closing marker.
constexpr i32 ENCODED_END_LENGTH = 12;

// What typing and the decoder learn of an object's bytes to tell whether a marker opens a well-formed block:
// of each byte, whether a body counts it as a character, and whether a block's checksum and closing marker
// can begin there. The bytes are read through the object's stream, once, and only as far as a question
// needs. So a block is judged by its own bytes wherever it ends, and however many come before it, at the cost
// of one reading of the object and a few bits a byte.
struct BlockEnds {
    HostStream stream = nullptr;
    const HostContext* host = nullptr;
    i32 size = 0;            // of the object
    i32 seen = 0;            // bytes read, from the start of the object
    u32 characters = 0;      // that a body counts among them
    u64* counted = nullptr;  // a bit a byte: a body counts it as a character
    u64* ends = nullptr;     // a bit a byte: a checksum and its closing begin there, and no escape is open
    u32* before = nullptr;   // the characters counted before each 64 bytes
    u8* buffer = nullptr;    // for one read, behind the last bytes of the read before it
    // What the bytes read so far leave open.
    bool escaping = false;  // the next byte is the second of an escape
    u64 escaped = 0;        // bit 63 - n: the byte n places back was the second of an escape
};

// Takes no memory until a question needs it.
BlockEnds text_open_block_ends(HostStream stream, i32 size, const HostContext& host);
void text_close_block_ends(BlockEnds& blocks);

// True when `header` begins with six base64 characters and "==". `*length` is then the body's length.
bool text_read_encoded_header(TextSpan header, u32* length);

// `*fits` tells whether a body of `length` characters that starts at offset `body`, behind a header, ends
// where a checksum's six base64 characters and "==^#~@" follow it inside the object, as the decoder counts
// the characters. RES_READ_FAILED when a seek fails or a read gives nothing, RES_OUT_OF_MEMORY when it has no
// memory for what is learnt.
Status text_fits_encoded_body(BlockEnds& blocks, i64 body, u32 length, bool* fits);

// The first marker that starts in `text`, or null.
const u8* text_find_encoded_marker(TextSpan text);

// Both tests together: `*is_block` tells whether the marker at `marker` in `text`, which starts at offset
// `text_offset` of the object, opens a well-formed block. Type detection and the decoder ask the same
// question.
Status text_is_encoded_block(BlockEnds& blocks, TextSpan text, i32 marker, i64 text_offset, bool* is_block);

enum class DecoderPhase : u8 {
    SEEK,
    HEADER,
    CHECK,
    REPLAY,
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
    u32 held = 0;       // bytes of a possible block's start that were read but not written
    u32 remaining = 0;  // characters of the body
    std::array<u8, ENCODED_START_LENGTH> start{};
    Base64Field field{};
    bool found_block = false;
};

// The caller owns both buffers, and may refill one and empty the other between any two steps.
struct EncodedScriptDecoder {
    TextSpan in;
    i32 in_pos = 0;
    i64 in_offset = 0;  // of in[0] in the object
    BlockEnds* blocks = nullptr;
    u8* out = nullptr;
    i32 out_count = 0;
    EncodedScriptState state;
};

// Reads on until the output holds `out_size` bytes, the input is used up or a step fails, where a step
// reads at most one byte and writes at most one. A block is judged by the bytes that `blocks` reads.
// RES_BAD_ENCODING for a checksum field that holds a byte outside ASCII and RES_BAD_DATA for a body that ends
// inside an escape come only from an input that differs from those bytes, and the failures of
// text_fits_encoded_body pass on. The checksum field is read but its value is not compared with the body,
// since a damaged script is still worth scanning. Plain text, a start that opens no block and the rest of a
// page's line it copies a run at a time, as far as both buffers reach, to the same bytes, state and status as
// steps, however the caller cuts the input and empties the output.
Status text_decode_encoded_run(EncodedScriptDecoder& decoder, i32 out_size);

// The run with room for one more byte: it writes at most one, and reads on over the bytes that write none.
Status text_decode_encoded_step(EncodedScriptDecoder& decoder);

// What is left to write at the end of the input: the start of a block that was never completed.
TextSpan text_get_held_bytes(const EncodedScriptDecoder& decoder);

// The 32-bit little-endian number in a field. Other ASCII characters than base64's count as zero.
Status text_decode_base64_field(const Base64Field& field, u32* out);

// The plain byte for the one that follows an '@' in a body.
u8 text_unescape_encoded_char(u8 byte);

}  // namespace zq
