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
// Reads of the bytes where a body ends that one object may cost.
constexpr i32 ENCODED_END_READS = 8;

// Reads the bytes where a body ends, when the host's buffers do not show them. Each read is kept, so that
// typing and the decoder, which share one, judge a block by the same bytes. Once the reads are spent, a block
// whose end is out of sight counts as text.
struct BlockEndReader {
    HostStream stream = nullptr;
    const HostContext* host = nullptr;
    i64 resume = 0;  // where the stream is left after a read: its owner's next byte
    i32 count = 0;   // of the reads kept
    std::array<i64, ENCODED_END_READS> offsets{};
    std::array<std::array<u8, ENCODED_END_LENGTH>, ENCODED_END_READS> ends{};
};

// The bytes of an object that are at hand without reading it again: its first and its last ones. Both views
// may overlap, and cover the whole of a small object. Without a reader, the bytes between them stay unknown.
struct ObjectView {
    TextSpan head;  // from offset 0
    TextSpan tail;  // up to the end
    i64 size = 0;
    BlockEndReader* reader = nullptr;
};

// True when `header` begins with six base64 characters and "==". `*length` is then the body's length.
bool text_read_encoded_header(TextSpan header, u32* length);

// `*fits` tells whether a body of `length` characters that starts at offset `body`, and the checksum and
// trailer behind it, fit in the object, with the checksum's six base64 characters and "==^#~@" where the
// body ends. Where the view does not show that place, the bytes there are read. It is then the earliest
// place where the body can end: the body's bytes out of sight are taken to be one a character.
// RES_READ_FAILED when the host fails that read.
Status text_fits_encoded_body(const ObjectView& object, i64 body, u32 length, bool* fits);

// Both tests together: `*is_block` tells whether the marker at `marker` in `text`, which starts at offset
// `text_offset` of the object, opens a well-formed block. Type detection and the decoder ask the same
// question.
Status text_is_encoded_block(const ObjectView& object, TextSpan text, i32 marker, i64 text_offset,
                             bool* is_block);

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
    const ObjectView* object = nullptr;
    u8* out = nullptr;
    i32 out_count = 0;
    EncodedScriptState state;
};

// Consumes at most one byte and writes at most one: there must be one to read and room for one.
// RES_BAD_ENCODING for a damaged checksum, RES_BAD_DATA for a body that ends inside an escape, both only
// where the view did not show them; RES_READ_FAILED when reading a block's end fails. The checksum is not
// verified, since a damaged script is still worth scanning.
Status text_decode_encoded_step(EncodedScriptDecoder& decoder);

// What is left to write at the end of the input: the start of a block that was never completed.
TextSpan text_get_held_bytes(const EncodedScriptDecoder& decoder);

// The 32-bit little-endian number in a field. Other ASCII characters than base64's count as zero.
Status text_decode_base64_field(const Base64Field& field, u32* out);

// The plain byte for the one that follows an '@' in a body.
u8 text_unescape_encoded_char(u8 byte);

}  // namespace zq
