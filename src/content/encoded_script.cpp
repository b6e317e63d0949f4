#include "content/encoded_script.h"

#include <bit>

#include "content/encoded_script_tables.h"

namespace zq {
namespace {

using enum DecoderPhase;

constexpr i32 LENGTH_FIELD = 6;
// The checksum is followed by its separator and the closing marker.
constexpr std::string_view CLOSING = "==^#~@";
static_assert(ENCODED_END_LENGTH == LENGTH_FIELD + static_cast<i32>(CLOSING.size()));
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

// A byte that may stand at `index` of a header: a length field and its separator, six base64 characters and
// "==", as a checksum and its closing "==^#~@" also begin.
constexpr bool fits_field(i32 index, u8 byte) {
    return index < LENGTH_FIELD ? is_base64(byte) : byte == CLOSING[index - LENGTH_FIELD];
}
static_assert(ENCODED_HEADER_LENGTH <= ENCODED_END_LENGTH);

constexpr i32 WORD_BITS = 64;
constexpr i32 READ_LENGTH = 0x4000;

void set_bit(u64* bits, i32 at) {
    bits[at / WORD_BITS] |= u64{1} << (at % WORD_BITS);
}

bool has_bit(const u64* bits, i32 at) {
    return (bits[at / WORD_BITS] >> (at % WORD_BITS) & 1) != 0;
}

// One block for all that is learnt, zero-filled, since bits are only ever set.
Status allocate(BlockEnds& blocks) {
    const size_t words = static_cast<size_t>(blocks.size) / WORD_BITS + 1;
    const size_t length = words * (2 * sizeof(u64) + sizeof(u32)) + READ_LENGTH;
    auto* block = static_cast<u8*>(host_calloc(length, 1, *blocks.host));
    if (!block) return RES_OUT_OF_MEMORY;
    blocks.counted = reinterpret_cast<u64*>(block);
    blocks.ends = blocks.counted + words;
    blocks.before = reinterpret_cast<u32*>(blocks.ends + words);
    blocks.buffer = reinterpret_cast<u8*>(blocks.before + words);
    return RES_OK;
}

// True when `byte` completes six base64 characters and "==^#~@".
bool completes_trailer(BlockEnds& blocks, u8 byte) {
    if (blocks.closing > 0 && byte == CLOSING[blocks.closing]) {
        if (++blocks.closing < CLOSING.size()) return false;
        blocks.closing = 0;
        blocks.base64_run = 0;
        return true;
    }
    blocks.closing = byte == CLOSING[0] && blocks.base64_run == LENGTH_FIELD ? 1 : 0;
    blocks.base64_run = is_base64(byte) ? static_cast<u8>(std::min(blocks.base64_run + 1, LENGTH_FIELD)) : 0;
    return false;
}

// A body counts its characters as the decoder does: the second byte of an escape, and every byte that is no
// UTF-8 continuation. Every body starts behind a header's '=', where no escape is open, and so counts the
// bytes that it shares with another body alike: what is learnt serves every body.
void learn(BlockEnds& blocks, u8 byte) {
    const i32 at = blocks.seen++;
    if (at % WORD_BITS == 0) blocks.before[at / WORD_BITS] = blocks.characters;
    const bool is_escaped = blocks.escaping;
    if (is_escaped || !is_utf8_continuation(byte)) {
        set_bit(blocks.counted, at);
        ++blocks.characters;
    }
    blocks.escaping = !is_escaped && byte == '@';
    blocks.escaped = blocks.escaped << 1 | u32{is_escaped};
    // A body that reaches a trailer behind the '@' of an escape ends inside the escape, which is no block.
    constexpr i32 BACK = ENCODED_END_LENGTH - 1;
    if (completes_trailer(blocks, byte) && (blocks.escaped >> BACK & 1) == 0) set_bit(blocks.ends, at - BACK);
}

// Reads on, so that the first `count` bytes of the object are known. A stream may hand over less than was
// asked for, as the decoder's own reads allow; only one that gives nothing fails.
Status read_to(BlockEnds& blocks, i64 count) {
    if (!blocks.counted) ZQ_TRY(allocate(blocks));
    while (blocks.seen < count) {
        const auto length = static_cast<u32>(std::min(blocks.size - blocks.seen, READ_LENGTH));
        if (host_seek(blocks.stream, static_cast<u32>(blocks.seen), 0, HOST_SEEK_SET, *blocks.host) != 0)
            return RES_READ_FAILED;
        const u32 got = host_read(blocks.buffer, 1, length, blocks.stream, *blocks.host);
        if (got == 0) return RES_READ_FAILED;
        for (const u8 byte : std::span(blocks.buffer, got)) learn(blocks, byte);
    }
    return RES_OK;
}

// The characters that come before offset `at`, which has been read.
u32 characters_before(const BlockEnds& blocks, i32 at) {
    const u64 below = (u64{1} << (at % WORD_BITS)) - 1;
    return blocks.before[at / WORD_BITS] +
           static_cast<u32>(std::popcount(blocks.counted[at / WORD_BITS] & below));
}

// Where the character that is `index` from the start of the object lies, when it lies at `from` or later
// among the bytes read.
i32 place_of_character(const BlockEnds& blocks, i32 from, u32 index) {
    const u32* first = blocks.before + from / WORD_BITS;
    const u32* last = blocks.before + (blocks.seen - 1) / WORD_BITS + 1;
    const auto word = static_cast<i32>(std::upper_bound(first, last, index) - blocks.before) - 1;
    u64 counted = blocks.counted[word];
    for (u32 skipped = blocks.before[word]; skipped < index; ++skipped) counted &= counted - 1;
    return word * WORD_BITS + std::countr_zero(counted);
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
        ZQ_TRY(text_fits_encoded_body(*decoder.blocks, body, length, &fits));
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

BlockEnds text_open_block_ends(HostStream stream, i32 size, const HostContext& host) {
    return {.stream = stream, .host = &host, .size = size};
}

void text_close_block_ends(BlockEnds& blocks) {
    if (blocks.host) host_free(blocks.counted, *blocks.host);
    blocks = {};
}

// The body ends where the character after its last one begins: a continuation byte belongs to the character
// before it.
Status text_fits_encoded_body(BlockEnds& blocks, i64 body, u32 length, bool* fits) {
    *fits = false;
    if (body < 0 || body + length + ENCODED_END_LENGTH > blocks.size) return RES_OK;
    ZQ_TRY(read_to(blocks, body + 1));
    const u32 after = characters_before(blocks, static_cast<i32>(body)) + length;
    while (blocks.characters <= after && blocks.seen < blocks.size) ZQ_TRY(read_to(blocks, blocks.seen + 1));
    if (blocks.characters <= after) return RES_OK;
    const i32 end = place_of_character(blocks, static_cast<i32>(body), after);
    if (end + ENCODED_END_LENGTH > blocks.size) return RES_OK;
    ZQ_TRY(read_to(blocks, end + ENCODED_END_LENGTH));
    *fits = has_bit(blocks.ends, end);
    return RES_OK;
}

// Typing looks for a marker in every object that it reads, most of which hold none. '~' is the rarest of its
// bytes in scripts and pages, and memchr passes over the others fast.
const u8* text_find_encoded_marker(TextSpan text) {
    constexpr i32 RARE = 2;
    static_assert(ENCODED_SCRIPT_MARKER[RARE] == '~');
    const i32 end = text.len - static_cast<i32>(ENCODED_SCRIPT_MARKER.size()) + RARE + 1;
    for (i32 from = RARE; from < end;) {
        const auto* hit = static_cast<const u8*>(std::memchr(text.ptr + from, '~', end - from));
        if (!hit) return nullptr;
        const i32 marker = text.offset_of(hit) - RARE;
        if (text.from(marker).starts_with(ENCODED_SCRIPT_MARKER)) return text.ptr + marker;
        from = marker + RARE + 1;
    }
    return nullptr;
}

Status text_is_encoded_block(BlockEnds& blocks, TextSpan text, i32 marker, i64 text_offset, bool* is_block) {
    *is_block = false;
    const i32 header = marker + static_cast<i32>(ENCODED_SCRIPT_MARKER.size());
    u32 length = 0;
    if (!text_read_encoded_header(text.sub(header, ENCODED_HEADER_LENGTH), &length)) return RES_OK;
    return text_fits_encoded_body(blocks, text_offset + header + ENCODED_HEADER_LENGTH, length, is_block);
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
