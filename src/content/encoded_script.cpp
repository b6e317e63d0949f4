#include "content/encoded_script.h"

#include <bit>

#include "content/encoded_script_tables.h"
#include "core/byte_scan.h"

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

// Of each byte, its value as a base64 character, or NOT_BASE64.
constexpr u8 NOT_BASE64 = 64;
constexpr auto BASE64_VALUES = [] {
    constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static_assert(ALPHABET.size() == NOT_BASE64);
    std::array<u8, 256> values{};
    values.fill(NOT_BASE64);
    for (size_t value = 0; value < ALPHABET.size(); ++value)
        values[static_cast<u8>(ALPHABET[value])] = static_cast<u8>(value);
    return values;
}();

constexpr bool is_base64(u8 byte) {
    return BASE64_VALUES[byte] != NOT_BASE64;
}

constexpr u32 base64_value(u8 byte) {
    return is_base64(byte) ? BASE64_VALUES[byte] : 0;
}

// The number in the 36 bits of six base64 characters: the last four are padding, and the number's lowest
// byte comes first.
constexpr u32 field_number(u64 bits) {
    return __builtin_bswap32(static_cast<u32>(bits >> 4));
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
// Of the bytes read before, those in which a trailer that ends in the current read can begin.
constexpr i32 HISTORY = 16;
static_assert(HISTORY >= ENCODED_END_LENGTH - 1 && READ_LENGTH % WORD_BITS == 0);

void set_bit(u64* bits, i32 at) {
    bits[at / WORD_BITS] |= u64{1} << (at % WORD_BITS);
}

bool has_bit(const u64* bits, i32 at) {
    return (bits[at / WORD_BITS] >> (at % WORD_BITS) & 1) != 0;
}

// One block for all that is learnt, zero-filled, since bits are only ever set. The history in front of
// the first read holds zero bytes, which no trailer contains.
Status allocate(BlockEnds& blocks) {
    const size_t words = static_cast<size_t>(blocks.size) / WORD_BITS + 1;
    const size_t length = words * (2 * sizeof(u64) + sizeof(u32)) + HISTORY + READ_LENGTH;
    auto* block = static_cast<u8*>(host_calloc(length, 1, *blocks.host));
    if (!block) return RES_OUT_OF_MEMORY;
    blocks.counted = reinterpret_cast<u64*>(block);
    blocks.ends = blocks.counted + words;
    blocks.before = reinterpret_cast<u32*>(blocks.ends + words);
    blocks.buffer = reinterpret_cast<u8*>(blocks.before + words) + HISTORY;
    return RES_OK;
}

// Bit i: byte i of up to 64 is an '@', or a UTF-8 continuation.
struct ByteMarks {
    u64 at = 0;
    u64 continuations = 0;
};

ByteMarks mark_segment(const u8* bytes, i32 length) {
    constexpr u64 TOP_TWO_BITS = BYTE_ONES * 0xC0;
    constexpr i32 STEP = sizeof(u64);
    ByteMarks marks;
    for (i32 i = 0; i < length; i += STEP) {
        // Zero bytes after the end are neither.
        u64 block = 0;
        if (length - i >= STEP) {
            block = load_block<u64>(bytes + i);
        } else {
            std::memcpy(&block, bytes + i, static_cast<size_t>(length - i));
        }
        marks.at |= gather_marks(mark_bytes(block, '@')) << i;
        marks.continuations |= gather_marks(mark_bytes(block & TOP_TWO_BITS, 0x80)) << i;
    }
    return marks;
}

// The second bytes of escapes among up to 64 whose '@' bytes are `at`, when `escaping` tells whether the
// first of them is one. In a run of '@' that an unescaped byte comes before, the bytes that stand an odd
// number of places behind its start are escaped, up to and including the one behind the run.
constexpr u64 escape_seconds(u64 at, bool escaping) {
    constexpr u64 EVEN_PLACES = 0x5555'5555'5555'5555;
    const u64 openers = at & ~u64{escaping};
    const u64 starts = openers & ~(openers << 1);
    // Adding a run's start carries the whole run away.
    const u64 from_even = openers & (openers + (starts & ~EVEN_PLACES));
    const u64 from_odd = openers & ~from_even;
    return u64{escaping} | (from_even << 1 & ~EVEN_PLACES) | (from_odd << 1 & EVEN_PLACES);
}
static_assert(escape_seconds(0b0111, false) == 0b1010 && escape_seconds(0b0111, true) == 0b0101);
static_assert(escape_seconds(0b0110, false) == 0b0100 && escape_seconds(u64{1} << 63, false) == 0);

// True when the 12 bytes at `start` are six base64 characters and "==^#~@".
bool is_trailer(const u8* start) {
    return start[ENCODED_END_LENGTH - 2] == CLOSING[CLOSING.size() - 2] &&
           std::memcmp(start + LENGTH_FIELD, CLOSING.data(), CLOSING.size()) == 0 &&
           std::all_of(start, start + LENGTH_FIELD, is_base64);
}

// Learns the next `length` bytes of the object, which lie in one word of the bits and behind at least
// HISTORY bytes of what came before them. A body counts its characters as the decoder does: the second
// byte of an escape, and every byte that is no UTF-8 continuation. Every body starts behind a header's '=',
// where no escape is open, and so counts the bytes that it shares with another body alike: what is learnt
// serves every body.
void learn(BlockEnds& blocks, const u8* bytes, i32 length) {
    const i32 at = blocks.seen;
    const u64 in_segment = length == WORD_BITS ? ~u64{0} : (u64{1} << length) - 1;
    const ByteMarks marks = mark_segment(bytes, length);
    const u64 escaped = escape_seconds(marks.at, blocks.escaping) & in_segment;
    const u64 counted = (escaped | ~marks.continuations) & in_segment;
    if (at % WORD_BITS == 0) blocks.before[at / WORD_BITS] = blocks.characters;
    blocks.counted[at / WORD_BITS] |= counted << (at % WORD_BITS);
    blocks.characters += count_bits(counted);

    // A trailer ends in an '@'. A body that reaches one behind the '@' of an escape ends inside the escape,
    // which is no block.
    constexpr i32 BACK = ENCODED_END_LENGTH - 1;
    for (u64 closings = marks.at; closings != 0; closings &= closings - 1) {
        const i32 first = std::countr_zero(closings) - BACK;
        const u64 escapes = first >= 0 ? escaped >> first : blocks.escaped >> (WORD_BITS + first);
        if ((escapes & 1) == 0 && is_trailer(bytes + first)) set_bit(blocks.ends, at + first);
    }

    const i32 last = length - 1;
    blocks.escaping = (marks.at >> last & 1) != 0 && (escaped >> last & 1) == 0;
    blocks.escaped =
        length == WORD_BITS ? escaped : blocks.escaped >> length | escaped << (WORD_BITS - length);
    blocks.seen += length;
}

// Reads on, so that the first `count` bytes of the object are known. A stream may hand over less than was
// asked for, as the decoder's own reads allow; only one that gives nothing fails.
Status read_on(BlockEnds& blocks, i64 count) {
    if (!blocks.counted) ZQ_TRY(allocate(blocks));
    while (blocks.seen < count) {
        const auto length = static_cast<u32>(std::min(blocks.size - blocks.seen, READ_LENGTH));
        if (host_seek(blocks.stream, static_cast<u32>(blocks.seen), 0, HOST_SEEK_SET, *blocks.host) != 0)
            return RES_READ_FAILED;
        const auto got = static_cast<i32>(host_read(blocks.buffer, 1, length, blocks.stream, *blocks.host));
        if (got == 0) return RES_READ_FAILED;
        for (i32 done = 0; done < got;) {
            const i32 segment = std::min(got - done, WORD_BITS - blocks.seen % WORD_BITS);
            learn(blocks, blocks.buffer + done, segment);
            done += segment;
        }
        std::memmove(blocks.buffer - HISTORY, blocks.buffer + got - HISTORY, HISTORY);
    }
    return RES_OK;
}

// Most questions are about bytes that were read already.
Status read_to(BlockEnds& blocks, i64 count) {
    return blocks.seen >= count ? RES_OK : read_on(blocks, count);
}

// The characters that come before offset `at`, which has been read.
u32 characters_before(const BlockEnds& blocks, i32 at) {
    const u64 below = (u64{1} << (at % WORD_BITS)) - 1;
    return blocks.before[at / WORD_BITS] + count_bits(blocks.counted[at / WORD_BITS] & below);
}

// Where the character that is `index` from the start of the object lies, when it lies at `from` or later
// among the bytes read. Most characters are a byte each, so the words just behind `from` are asked before a
// binary search.
i32 place_of_character(const BlockEnds& blocks, i32 from, u32 index) {
    constexpr i32 NEAR = 4;
    const i32 last = (blocks.seen - 1) / WORD_BITS;
    i32 word = from / WORD_BITS;
    for (const i32 near = std::min(last, word + NEAR); word < near && blocks.before[word + 1] <= index;)
        ++word;
    if (word < last && blocks.before[word + 1] <= index)
        word = static_cast<i32>(std::upper_bound(blocks.before + word + 1, blocks.before + last + 1, index) -
                                blocks.before) -
               1;
    return word * WORD_BITS + place_of_set_bit(blocks.counted[word], index - blocks.before[word]);
}

// Where the character behind a body of `length` characters that starts at `body` begins, or -1 when the
// object ends first. Most bodies are short, and end in the word of bits in which they start.
Status find_body_end(BlockEnds& blocks, i32 body, u32 length, i32* end) {
    ZQ_TRY(read_to(blocks, body + 1));
    const u64 following = blocks.counted[body / WORD_BITS] >> (body % WORD_BITS);
    if (length < count_bits(following)) {
        *end = body + place_of_set_bit(following, length);
        return RES_OK;
    }
    const u32 after = characters_before(blocks, body) + length;
    while (blocks.characters <= after && blocks.seen < blocks.size) ZQ_TRY(read_to(blocks, blocks.seen + 1));
    *end = -1;
    // A character takes a byte at least, so the end lies `length` bytes on or further.
    if (blocks.characters > after) *end = place_of_character(blocks, body + static_cast<i32>(length), after);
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

// How many of these bytes steps hold as the start of a block: all when they are a marker and a header, else
// those in front of the first that breaks the start off.
i32 start_length(const std::array<u8, ENCODED_START_LENGTH>& bytes) {
    constexpr auto MARKER_LENGTH = static_cast<i32>(ENCODED_SCRIPT_MARKER.size());
    i32 held = 0;
    while (held < MARKER_LENGTH && bytes[held] == ENCODED_SCRIPT_MARKER[held]) ++held;
    if (held < MARKER_LENGTH) return held;
    while (held < ENCODED_START_LENGTH && fits_field(held - MARKER_LENGTH, bytes[held])) ++held;
    return held;
}

void copy(EncodedScriptDecoder& decoder, i32 count) {
    std::memcpy(decoder.out + decoder.out_count, decoder.in.ptr + decoder.in_pos, static_cast<size_t>(count));
    decoder.in_pos += count;
    decoder.out_count += count;
}

void replay_run(EncodedScriptDecoder& decoder, i32 room) {
    EncodedScriptState& state = decoder.state;
    const auto count = std::min(state.held - state.count, static_cast<u32>(room));
    std::memcpy(decoder.out + decoder.out_count, state.start.data() + state.count, count);
    decoder.out_count += static_cast<i32>(count);
    state.count += count;
    if (state.count < state.held) return;
    state.held = 0;
    enter(state, SEEK);
}

// Consumes at most one byte and writes at most one: there must be one to read and room for one.
Status step(EncodedScriptDecoder& decoder) {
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

// Copies the plain text up to the next "#@", with which every marker begins, and reads the start of a block
// there in one go when both buffers hold all of it and the input a byte behind it. A start that breaks off or
// opens no block is copied, as steps replay it, and steps go on behind it: no other marker can begin among
// its bytes.
Status copy_plain(EncodedScriptDecoder& decoder, TextSpan rest, i32 room) {
    const i32 length = std::min(rest.len, room);
    // A '#' that the next byte breaks off is copied as steps replay it, so that a run of them costs no step
    // each. The byte behind the room tells that of the last '#' in it, and one that ends the input is left to
    // steps, which hold it for the next input.
    const TextSpan window = rest.first(std::min(rest.len, room + 1));
    i32 start = find_pair<'#', '@'>(window, 0);
    if (start == window.len && window.len == rest.len && rest[rest.len - 1] == '#') start = rest.len - 1;
    const i32 plain = std::min(start, length);
    if (plain > 0) copy(decoder, plain);
    if (plain == length) return RES_OK;
    // Steps check a start only when the input holds a byte behind it.
    if (rest.len - plain <= ENCODED_START_LENGTH || room - plain < ENCODED_START_LENGTH) return step(decoder);

    EncodedScriptState& state = decoder.state;
    std::memcpy(state.start.data(), rest.ptr + plain, state.start.size());
    const i32 held = start_length(state.start);
    if (held < ENCODED_START_LENGTH) {
        copy(decoder, held);
        return RES_OK;
    }
    decoder.in_pos += held;
    state.held = static_cast<u32>(held);
    enter(state, CHECK);
    ZQ_TRY(check_block(decoder));
    // The output has room for the whole start.
    if (state.phase == REPLAY) replay_run(decoder, room - plain);
    return RES_OK;
}

Status decode_body_run(EncodedScriptDecoder& decoder, i32 out_size) {
    EncodedScriptState& state = decoder.state;
    while (decoder.in_pos < decoder.in.len && decoder.out_count < out_size) {
        if (state.phase == BODY) {
            decode_body(decoder);
        } else if (state.phase == ESCAPE) {
            ZQ_TRY(decode_escape(decoder));
        } else {
            break;
        }
    }
    return RES_OK;
}

void copy_run_through(EncodedScriptDecoder& decoder, TextSpan rest, i32 room, u8 last, DecoderPhase next) {
    const i32 length = std::min(rest.len, room);
    const auto* found = static_cast<const u8*>(std::memchr(rest.ptr, last, static_cast<size_t>(length)));
    copy(decoder, found ? rest.offset_of(found) + 1 : length);
    if (found) enter(decoder.state, next);
}

}  // namespace

Status text_decode_encoded_run(EncodedScriptDecoder& decoder, i32 out_size) {
    while (decoder.in_pos < decoder.in.len && decoder.out_count < out_size) {
        const TextSpan rest = decoder.in.from(decoder.in_pos);
        const i32 room = out_size - decoder.out_count;
        switch (decoder.state.phase) {
            case SEEK:
                if (decoder.state.held > 0) {
                    ZQ_TRY(step(decoder));
                } else {
                    ZQ_TRY(copy_plain(decoder, rest, room));
                }
                break;
            case REPLAY: replay_run(decoder, room); break;
            case BODY:
            case ESCAPE: ZQ_TRY(decode_body_run(decoder, out_size)); break;
            case TO_TAG_END: copy_run_through(decoder, rest, room, '>', TO_TAG_START); break;
            case TO_TAG_START: copy_run_through(decoder, rest, room, '<', SEEK); break;
            default: ZQ_TRY(step(decoder)); break;
        }
    }
    return RES_OK;
}

Status text_decode_encoded_step(EncodedScriptDecoder& decoder) {
    return text_decode_encoded_run(decoder, decoder.out_count + 1);
}

TextSpan text_get_held_bytes(const EncodedScriptDecoder& decoder) {
    const EncodedScriptState& state = decoder.state;
    const TextSpan held(state.start.data(), static_cast<i32>(state.held));
    return state.phase == REPLAY ? held.from(static_cast<i32>(state.count)) : held;
}

// Typing and the decoder read a header behind every marker, of which an object can hold hundreds of
// thousands.
bool text_read_encoded_header(TextSpan header, u32* length) {
    static_assert(ENCODED_HEADER_LENGTH == LENGTH_FIELD + 2);
    if (header.len < ENCODED_HEADER_LENGTH || header[LENGTH_FIELD] != CLOSING[0] ||
        header[LENGTH_FIELD + 1] != CLOSING[1])
        return false;
    u64 bits = 0;
    for (const u8 byte : header.first(LENGTH_FIELD)) {
        if (!is_base64(byte)) return false;
        bits = bits << 6 | BASE64_VALUES[byte];
    }
    *length = field_number(bits);
    return true;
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
    i32 end = 0;
    ZQ_TRY(find_body_end(blocks, static_cast<i32>(body), length, &end));
    if (end < 0 || end + ENCODED_END_LENGTH > blocks.size) return RES_OK;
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
    *out = field_number(bits);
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
