#include "content/encoded_script.h"

#include "content/encoded_script_tables.h"

namespace zq {
namespace {

using enum DecoderPhase;

constexpr i32 LENGTH_FIELD = 6;
// The checksum is followed by its separator and the closing marker.
constexpr std::string_view CLOSING = "==^#~@";
static_assert(ENCODED_END_LENGTH == LENGTH_FIELD + static_cast<i32>(CLOSING.size()));
constexpr u8 FIRST_NON_ASCII = 0x80;
constexpr i32 NOT_AT_HAND = -1;

// Control codes that no alphabet uses stand for themselves.
constexpr auto PLAIN_BYTES = [] {
    std::array<std::array<u8, FIRST_NON_ASCII>, ENCODED_SCRIPT_ALPHABET_COUNT> tables{};
    for (size_t alphabet = 0; alphabet < tables.size(); ++alphabet) {
        for (u8 code = 0; code < ' '; ++code) tables[alphabet][code] = code;
        for (const auto& row : ENCODED_SCRIPT_ALPHABETS) tables[alphabet][row.encoded[alphabet]] = row.plain;
    }
    return tables;
}();

constexpr bool is_base64(u8 byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '+' || byte == '/';
}

constexpr u32 base64_value(u8 byte) {
    if (byte >= 'A' && byte <= 'Z') return byte - 'A';
    if (byte >= 'a' && byte <= 'z') return byte - 'a' + 26;
    if (byte >= '0' && byte <= '9') return byte - '0' + 52;
    if (byte == '+') return 62;
    return byte == '/' ? 63 : 0;
}

constexpr bool is_utf8_continuation(u8 byte) {
    return (byte & 0xC0) == 0x80;
}

u8 peek(const EncodedScriptDecoder& decoder) {
    return decoder.in[decoder.in_pos];
}

u8 take(EncodedScriptDecoder& decoder) {
    return decoder.in[decoder.in_pos++];
}

void put(EncodedScriptDecoder& decoder, u8 byte) {
    decoder.out[decoder.out_count++] = byte;
}

void enter(EncodedScriptState& state, DecoderPhase phase) {
    state.phase = phase;
    state.count = 0;
}

// A byte that may stand at `index` of a field and the closing: six base64 characters, then "==^#~@". A
// header is the first eight of these bytes, a length field and its separator; a trailer is all twelve.
constexpr bool fits_field(i32 index, u8 byte) {
    return index < LENGTH_FIELD ? is_base64(byte) : byte == CLOSING[index - LENGTH_FIELD];
}
static_assert(ENCODED_HEADER_LENGTH <= ENCODED_END_LENGTH);

// Where the body that starts at `at` ends by the decoder's count, or, when a byte of it is not at hand, the
// earliest place where it can end.
struct BodyEnd {
    i64 at;
    bool is_exact;
};

i32 byte_at(const ObjectView& object, i64 offset) {
    if (offset < 0 || offset >= object.size) return NOT_AT_HAND;
    if (offset < object.head.len) return object.head[static_cast<i32>(offset)];
    const i64 tail_start = object.size - object.tail.len;
    return offset >= tail_start ? object.tail[static_cast<i32>(offset - tail_start)] : NOT_AT_HAND;
}

// Walks the body as decode_body and decode_escape do. A body that runs off the object ends at its size.
BodyEnd find_body_end(const ObjectView& object, i64 at, u32 remaining) {
    while (at < object.size) {
        const i32 byte = byte_at(object, at);
        if (byte == NOT_AT_HAND) return {at + remaining, false};
        if (is_utf8_continuation(static_cast<u8>(byte))) {
            ++at;
            continue;
        }
        if (remaining == 0) return {at, true};
        --remaining;
        ++at;
        if (byte != '@') continue;
        // The decoder fails on an escape that the length cuts off.
        if (remaining == 0) break;
        --remaining;
        ++at;
    }
    return {object.size, true};
}

// Unknown bytes are no evidence against a trailer.
bool has_trailer_at(const ObjectView& object, i64 at) {
    for (i32 i = 0; i < ENCODED_END_LENGTH; ++i) {
        const i32 byte = byte_at(object, at + i);
        if (byte != NOT_AT_HAND && !fits_field(i, static_cast<u8>(byte))) return false;
    }
    return true;
}

// The stream has no position to ask for, so it is put back where its owner said it stands.
Status read_block_end(BlockEndReader& reader, i64 at, std::array<u8, ENCODED_END_LENGTH>& out) {
    const auto seek = [&](i64 offset) {
        const auto position = static_cast<u64>(offset);
        return host_seek(reader.stream, static_cast<u32>(position), static_cast<u32>(position >> 32),
                         HOST_SEEK_SET, *reader.host) == 0;
    };
    const auto count = static_cast<u32>(out.size());
    if (!seek(at) || host_read(out.data(), 1, count, reader.stream, *reader.host) != count ||
        !seek(reader.resume))
        return RES_READ_FAILED;
    return RES_OK;
}

// Judges the end by the bytes there, read once for the object. With no read left, the end stays unknown,
// and the block is text: a marker that leads to no trailer in sight is more likely a stray one.
Status has_read_trailer_at(const ObjectView& object, i64 at, bool* fits) {
    *fits = false;
    BlockEndReader* reader = object.reader;
    if (!reader) return RES_OK;
    const auto kept = std::span(reader->offsets).first(static_cast<size_t>(reader->count));
    const auto index = static_cast<i32>(std::ranges::find(kept, at) - kept.begin());
    if (index == reader->count) {
        if (reader->count == ENCODED_END_READS) return RES_OK;
        ZQ_TRY(read_block_end(*reader, at, reader->ends[reader->count]));
        reader->offsets[reader->count++] = at;
    }
    const auto& end = reader->ends[index];
    for (i32 i = 0; i < ENCODED_END_LENGTH; ++i) {
        if (!fits_field(i, end[i])) return RES_OK;
    }
    *fits = true;
    return RES_OK;
}

void hold(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    state.start[state.held++] = take(decoder);
}

void seek_marker(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    if (peek(decoder) == ENCODED_SCRIPT_MARKER[state.held]) {
        hold(decoder);
        if (state.held == ENCODED_SCRIPT_MARKER.size()) enter(state, HEADER);
    } else if (state.held > 0) {
        enter(state, REPLAY);
    } else {
        put(decoder, take(decoder));
    }
}

// A byte that does not belong to a header is not taken: it may start the next marker.
void read_header(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    if (!fits_field(static_cast<i32>(state.held - ENCODED_SCRIPT_MARKER.size()), peek(decoder)))
        return enter(state, REPLAY);
    hold(decoder);
    if (state.held == state.start.size()) enter(state, CHECK);
}

// Takes no byte, so that it also runs when the input ends right after the header.
Status check_block(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    const TextSpan header = TextSpan(state.start.data(), ENCODED_START_LENGTH)
                                .from(static_cast<i32>(ENCODED_SCRIPT_MARKER.size()));
    const i64 body = decoder.in_offset + decoder.in_pos;
    u32 length = 0;
    bool fits = false;
    if (text_read_encoded_header(header, &length))
        ZQ_TRY(text_fits_encoded_body(*decoder.object, body, length, &fits));
    if (!fits) {
        enter(state, REPLAY);
        return RES_OK;
    }
    state.held = 0;
    state.remaining = length;
    state.found_block = true;
    enter(state, BODY);
    return RES_OK;
}

void replay_start(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    put(decoder, state.start[state.count++]);
    if (state.count < state.held) return;
    state.held = 0;
    enter(state, SEEK);
}

// True when the field is complete.
bool read_field(EncodedScriptDecoder& decoder, DecoderPhase next) {
    EncodedScriptState& state = decoder.state;
    state.field[state.count++] = take(decoder);
    if (state.count < state.field.size()) return false;
    enter(state, next);
    return true;
}

Status read_checksum(EncodedScriptDecoder& decoder) {
    u32 checksum = 0;
    return read_field(decoder, TRAILER) ? text_decode_base64_field(decoder.state.field, &checksum) : RES_OK;
}

void skip(EncodedScriptDecoder& decoder, u32 length, DecoderPhase next) {
    take(decoder);
    if (++decoder.state.count == length) enter(decoder.state, next);
}

void decode_body(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    // The length counts characters, so the last one's further bytes come when it is used up.
    if (is_utf8_continuation(peek(decoder))) return put(decoder, take(decoder));
    if (state.remaining == 0) return enter(state, CHECKSUM);

    --state.remaining;
    const u8 byte = take(decoder);
    if (byte == '@') {
        state.phase = ESCAPE;
    } else if (byte >= FIRST_NON_ASCII) {
        put(decoder, byte);
    } else {
        const u8 alphabet = ENCODED_SCRIPT_PATTERN[state.count++ % std::size(ENCODED_SCRIPT_PATTERN)];
        put(decoder, PLAIN_BYTES[alphabet][byte]);
    }
}

Status decode_escape(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    if (state.remaining == 0) return RES_BAD_DATA;
    put(decoder, text_unescape_encoded_char(take(decoder)));
    --state.remaining;
    ++state.count;
    state.phase = BODY;
    return RES_OK;
}

void copy_through(EncodedScriptDecoder& decoder, u8 last, DecoderPhase next) {
    const u8 byte = take(decoder);
    put(decoder, byte);
    if (byte == last) enter(decoder.state, next);
}

}  // namespace

Status text_decode_encoded_step(EncodedScriptDecoder& decoder) {
    switch (decoder.state.phase) {
        case SEEK: seek_marker(decoder); break;
        case HEADER: read_header(decoder); break;
        case CHECK: return check_block(decoder);
        case REPLAY: replay_start(decoder); break;
        case BODY: decode_body(decoder); break;
        case ESCAPE: return decode_escape(decoder);
        case CHECKSUM: return read_checksum(decoder);
        case TRAILER: skip(decoder, static_cast<u32>(CLOSING.size()), TO_TAG_END); break;
        // In a page, the next block can only come after this script's end tag and another start tag.
        case TO_TAG_END: copy_through(decoder, '>', TO_TAG_START); break;
        case TO_TAG_START: copy_through(decoder, '<', SEEK); break;
    }
    return RES_OK;
}

TextSpan text_get_held_bytes(const EncodedScriptDecoder& decoder) {
    const EncodedScriptState& state = decoder.state;
    const TextSpan held(state.start.data(), static_cast<i32>(state.held));
    return state.phase == REPLAY ? held.from(static_cast<i32>(state.count)) : held;
}

bool text_read_encoded_header(TextSpan header, u32* length) {
    if (header.len < ENCODED_HEADER_LENGTH) return false;
    Base64Field field{};
    for (i32 i = 0; i < ENCODED_HEADER_LENGTH; ++i) {
        if (!fits_field(i, header[i])) return false;
        if (i < LENGTH_FIELD) field[i] = header[i];
    }
    return !failed(text_decode_base64_field(field, length));
}

Status text_fits_encoded_body(const ObjectView& object, i64 body, u32 length, bool* fits) {
    *fits = false;
    if (body + length + ENCODED_END_LENGTH > object.size) return RES_OK;
    const BodyEnd end = find_body_end(object, body, length);
    const i64 last = object.size - ENCODED_END_LENGTH;
    if (end.at > last) return RES_OK;
    if (end.is_exact) {
        *fits = has_trailer_at(object, end.at);
        return RES_OK;
    }

    // Somewhere from end.at on. Where that lies in the tail, the trailer must be found there.
    const i64 tail_start = object.size - object.tail.len;
    if (end.at < tail_start) return has_read_trailer_at(object, end.at, fits);
    for (i64 at = end.at; at <= last && !*fits; ++at) *fits = has_trailer_at(object, at);
    return RES_OK;
}

Status text_is_encoded_block(const ObjectView& object, TextSpan text, i32 marker, i64 text_offset,
                             bool* is_block) {
    *is_block = false;
    const i32 header = marker + static_cast<i32>(ENCODED_SCRIPT_MARKER.size());
    u32 length = 0;
    if (!text_read_encoded_header(text.sub(header, ENCODED_HEADER_LENGTH), &length)) return RES_OK;
    return text_fits_encoded_body(object, text_offset + header + ENCODED_HEADER_LENGTH, length, is_block);
}

Status text_decode_base64_field(const Base64Field& field, u32* out) {
    u64 bits = 0;
    for (const u8 byte : field) {
        if (byte >= 0x7F) return RES_BAD_ENCODING;
        bits = bits << 6 | base64_value(byte);
    }
    // Of the 36 bits the last four are padding, and the number's lowest byte comes first.
    *out = __builtin_bswap32(static_cast<u32>(bits >> 4));
    return RES_OK;
}

u8 text_unescape_encoded_char(u8 byte) {
    switch (byte) {
        case '#': return '\r';
        case '&': return '\n';
        case '!': return '<';
        case '*': return '>';
        case '$': return '@';
        default: return byte < FIRST_NON_ASCII ? '?' : byte;
    }
}

}  // namespace zq
