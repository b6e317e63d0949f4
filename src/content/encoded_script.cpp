#include "content/encoded_script.h"

#include "content/encoded_script_tables.h"

namespace zq {
namespace {

using enum DecoderPhase;

constexpr u32 SEPARATOR_LENGTH = 2;
constexpr u32 TRAILER_LENGTH = 6;
constexpr u8 FIRST_NON_ASCII = 0x80;

// Control codes that no alphabet uses stand for themselves.
constexpr auto PLAIN_BYTES = [] {
    std::array<std::array<u8, FIRST_NON_ASCII>, ENCODED_SCRIPT_ALPHABET_COUNT> tables{};
    for (size_t alphabet = 0; alphabet < tables.size(); ++alphabet) {
        for (u8 code = 0; code < ' '; ++code) tables[alphabet][code] = code;
        for (const auto& row : ENCODED_SCRIPT_ALPHABETS) tables[alphabet][row.encoded[alphabet]] = row.plain;
    }
    return tables;
}();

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

void seek_marker(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    if (peek(decoder) == ENCODED_SCRIPT_MARKER[state.held]) {
        take(decoder);
        if (++state.held < ENCODED_SCRIPT_MARKER.size()) return;
        state.held = 0;
        enter(state, LENGTH);
    } else if (state.held > 0) {
        enter(state, REPLAY);
    } else {
        put(decoder, take(decoder));
    }
}

void replay_marker(EncodedScriptDecoder& decoder) {
    EncodedScriptState& state = decoder.state;
    put(decoder, ENCODED_SCRIPT_MARKER[state.count++]);
    if (--state.held == 0) enter(state, SEEK);
}

// True when the field is complete.
bool read_field(EncodedScriptDecoder& decoder, DecoderPhase next) {
    EncodedScriptState& state = decoder.state;
    state.field[state.count++] = take(decoder);
    if (state.count < state.field.size()) return false;
    enter(state, next);
    return true;
}

Status read_length(EncodedScriptDecoder& decoder) {
    if (!read_field(decoder, SEPARATOR)) return RES_OK;
    decoder.state.found_block = true;
    return text_decode_base64_field(decoder.state.field, &decoder.state.remaining);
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
        case REPLAY: replay_marker(decoder); break;
        case LENGTH: return read_length(decoder);
        case SEPARATOR: skip(decoder, SEPARATOR_LENGTH, BODY); break;
        case BODY: decode_body(decoder); break;
        case ESCAPE: return decode_escape(decoder);
        case CHECKSUM: return read_checksum(decoder);
        case TRAILER: skip(decoder, TRAILER_LENGTH, TO_TAG_END); break;
        // In a page, the next block can only come after this script's end tag and another start tag.
        case TO_TAG_END: copy_through(decoder, '>', TO_TAG_START); break;
        case TO_TAG_START: copy_through(decoder, '<', SEEK); break;
    }
    return RES_OK;
}

TextSpan text_get_held_marker(const EncodedScriptDecoder& decoder) {
    return TextSpan(ENCODED_SCRIPT_MARKER).first(static_cast<i32>(decoder.state.held));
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
