#include "content/encoded_script.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/script_encoder.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

struct Decoded {
    Status status = RES_OK;
    std::string text;
};

const host::Host SOUND_HOST;

// A host whose reads hand over at most LIMIT bytes, so that what is learnt of blocks meets the seams of reads
// everywhere.
template <uint64_t LIMIT>
int32_t read_at_most(HostInterface* iface, HostHandle handle, HostStream stream, void* buffer, uint64_t size,
                     uint64_t* done) {
    return SOUND_HOST.services.read(iface, handle, stream, buffer, std::min(size, LIMIT), done);
}

struct Feed {
    i32 in = 1;   // bytes handed to the decoder at a time
    i32 out = 1;  // room for what it writes, emptied when full
    bool in_runs = false;
    decltype(HostServices::read) read = SOUND_HOST.services.read;
};

// Blocks are judged by reading `object`, which is the input itself unless a test makes the host read
// otherwise.
Decoded decode_fed(std::string_view input, const std::optional<std::string>& object, const Feed& feed) {
    Decoded result;
    TestHost host(object.value_or(std::string(input)));
    host.services.read = feed.read;
    BlockEnds blocks =
        text_open_block_ends(host.stream().handle(), static_cast<i32>(input.size()), host.context());
    const ScopeExit forget_blocks([&] { text_close_block_ends(blocks); });
    std::string out(static_cast<size_t>(feed.out), '\0');
    EncodedScriptDecoder decoder;
    decoder.blocks = &blocks;
    decoder.out = reinterpret_cast<u8*>(out.data());
    const auto written = [&] {
        return out.substr(0, static_cast<size_t>(std::exchange(decoder.out_count, 0)));
    };
    const TextSpan whole = span_of(input);
    for (i32 at = 0; at < whole.len && !failed(result.status); at += feed.in) {
        decoder.in_offset = at;
        decoder.in = whole.sub(at, feed.in);
        for (decoder.in_pos = 0; decoder.in_pos < decoder.in.len && !failed(result.status);) {
            if (decoder.out_count == feed.out) result.text += written();
            result.status =
                feed.in_runs ? text_decode_encoded_run(decoder, feed.out) : text_decode_encoded_step(decoder);
        }
    }
    result.text += written();
    if (!failed(result.status)) result.text += str(text_get_held_bytes(decoder));
    return result;
}

// Both buffers hold one byte, so that every step meets their ends. Runs, which take all that they can of
// both, must come to the same bytes and status, whatever the sizes of the buffers and of the host's reads.
Decoded decode(std::string_view input, std::optional<std::string> object = std::nullopt) {
    const Decoded steps = decode_fed(input, object, {});
    const Feed RUNS[] = {
        {.in_runs = true, .read = read_at_most<1>},
        {.in = 13, .out = 12, .in_runs = true, .read = read_at_most<11>},
        {.in = 4096, .out = 29, .in_runs = true, .read = read_at_most<64 + 13>},
        {.in = 0x10000, .out = 0x8000, .in_runs = true},
    };
    for (const Feed& feed : RUNS) {
        const Decoded runs = decode_fed(input, object, feed);
        EXPECT_EQ(runs.status, steps.status) << feed.in << " " << feed.out;
        EXPECT_TRUE(runs.text == steps.text) << feed.in << " " << feed.out;
    }
    return steps;
}

TEST(EncodedScript, AgreesWithThePublishedFormat) {
    const std::string block = "#@~^DgAAAA==\\ko$K6,JC\x7FV^GJqAQAAA==^#~@";
    EXPECT_EQ(decode(block).text, "MsgBox \"Hello\"");
    EXPECT_EQ(encode_script("MsgBox \"Hello\""), block);
}

TEST(EncodedScript, RestoresEveryCharacterAtEveryPlaceOfThePattern) {
    std::string plain;
    for (int byte = 0; byte < 0x80; ++byte) {
        if (byte != 0x7F) plain += std::string(64, static_cast<char>(byte));
    }
    EXPECT_EQ(decode(encode_script(plain)).text, plain);
}

// Typing finds a marker by its rarest byte, wherever that stands.
TEST(EncodedScript, FindsTheFirstMarker) {
    const std::string_view TEXTS[] = {
        "",      "#@~",          "@~^",        "#@~^",          "x#@~^",        "~~#@~^", "#@~#@~^",
        "~#@~^", "#@~~^#@~^ ~~", "ab~cd#@~ef", "ab~#@~^x#@~^y", "#@~^#@~^#@~^", "abc#@~",
    };
    for (const std::string_view text : TEXTS) {
        const TextSpan span = span_of(text);
        const u8* marker = text_find_encoded_marker(span);
        const size_t expected = text.find("#@~^");
        EXPECT_EQ(marker ? static_cast<size_t>(span.offset_of(marker)) : std::string_view::npos, expected)
            << text;
    }
}

TEST(EncodedScript, ReplacesBlocksAndCopiesTheRest) {
    const struct {
        const char* what;
        std::string input;
        std::string output;
    } CASES[] = {
        {"no marker", "plain # text", "plain # text"},
        {"a marker that breaks off", "#@~x#@", "#@~x#@"},
        {"a marker inside a broken one", "#@" + encode_script("a"), "#@a"},
        {"an empty body", "a" + encode_script("") + "b", "ab"},
        {"multi-byte characters, the last at the end", "#@~^AwAAAA==\u00e4\\\u20acAAAAAA==^#~@",
         "\u00e4M\u20ac"},
        {"an unknown escape", "#@~^AgAAAA==@xAAAAAA==^#~@", "?"},
        {"two scripts of a page", encode_script("a") + "</s><s>" + encode_script("b"), "a</s><s>b"},
    };
    for (const auto& [what, input, output] : CASES) {
        const Decoded decoded = decode(input);
        EXPECT_EQ(decoded.status, RES_OK) << what;
        EXPECT_EQ(decoded.text, output) << what;
    }
}

TEST(EncodedScript, CopiesMalformedBlocksAsText) {
    const std::string block = encode_script("a");
    const std::string tail = "x = 1\n";
    const std::string CASES[] = {
        "/*#@~^*/",
        "'#@~^\n",
        "<!--#@~^-->",
        "var s = \"#@~^//////==\";",
        "#@~^AA\x7F"
        "AAA==",
        "#@~^AAAAAA=x",
        "a header at the end #@~^AAAAAA==",
        "#@~^" + encode_number(static_cast<u32>(tail.size())) + tail,
        "#@~^" + encode_number(static_cast<u32>(tail.size())) + tail + "............",
        "#@~^AQAAAA==xAAAAAA==^#~X",
        "#@~^AAAAAA==AAAAA\xC3==^#~@",
        "#@~^AQAAAA==@AAAAAA==^#~@",
        encode_script("abcdef").substr(0, 15),
    };
    for (const std::string& input : CASES) {
        const Decoded decoded = decode(input);
        EXPECT_EQ(decoded.status, RES_OK) << input;
        EXPECT_EQ(decoded.text, input);
    }
    EXPECT_EQ(decode("#@~^AB" + block).text, "#@~^ABa");
    EXPECT_EQ(decode("#@~^AAAAAA==" + block).text, "#@~^AAAAAA==a");
}

// A block is judged by the bytes where its body ends, as the decoder counts its characters, however far
// that lies.
TEST(EncodedScript, JudgesABlockByTheBytesWhereItEnds) {
    const std::string long_text = repeat("x = 1\n", 5000);
    const std::string letters = repeat("\u00e4", 30000);
    const std::string stray =
        "/*#@~^" + encode_number(static_cast<u32>(long_text.size() / 2)) + "*/\n" + long_text;
    const std::string end = "AAAAAA==^#~@";
    const struct {
        const char* what;
        std::string input;
        std::string output;
    } CASES[] = {
        {"a long block", encode_script(long_text), long_text},
        {"letters of two bytes", "#@~^" + encode_number(30000) + letters + end, letters},
        {"escapes across the reads", encode_script("a" + repeat("@", 20000)), "a" + repeat("@", 20000)},
        {"an escaped continuation byte", "#@~^BAAAAA==@@@\x80" + end, "?\x80"},
        {"a stray marker whose length ends inside the text", stray, stray},
        {"a trailer one byte later", "#@~^" + encode_number(1) + "xx" + end, "#@~^AQAAAA==xx" + end},
        {"a trailer one byte sooner", "#@~^" + encode_number(2) + "x" + end, "#@~^AgAAAA==x" + end},
        {"a run of escapes cut off", "#@~^AwAAAA==@@@" + end, "#@~^AwAAAA==@@@" + end},
    };
    for (const auto& [what, input, output] : CASES) {
        const Decoded decoded = decode(input);
        EXPECT_EQ(decoded.status, RES_OK) << what;
        EXPECT_TRUE(decoded.text == output) << what;
    }

    // The host's stream is the one source: a read that it fails fails the step, and a block that it does not
    // hold is text.
    const std::string block = encode_script(long_text);
    EXPECT_EQ(decode(block, block.substr(0, 200)).status, RES_READ_FAILED);
    EXPECT_EQ(decode(block, repeat(" ", block.size())).text, block);
}

// Starts of every kind that open no block, over and over, and a '#' that the next byte breaks off: steps hold
// and replay each of them, and runs read the whole of one where both buffers hold it, or copy the '#'.
TEST(EncodedScript, CopiesAStormOfStarts) {
    const std::string STARTS[] = {
        "#@~^",
        "#@~",
        "#@~^AB",
        "#@~^" + encode_number(0),
        "#@~^" + encode_number(20),
        "#@~^" + encode_number(1 << 20),
        "#",
        "#x",
    };
    std::string storm;
    for (int round = 0; round < 400; ++round) {
        for (const std::string& start : STARTS) storm += start;
    }
    const std::string block = encode_script("x") + "><";
    EXPECT_EQ(decode(block + storm).text, "x><" + storm);
}

// Each block is judged alike, whatever came before it: stray markers and other blocks cost no budget.
TEST(EncodedScript, DecodesEveryBlockHoweverManyComeFirst) {
    const std::string stray = "#@~^" + encode_number(50) + "?";
    std::string input;
    std::string output;
    for (int block = 0; block < 200; ++block) {
        const std::string plain = "x" + std::to_string(block);
        input += stray + encode_script(plain) + "><";
        output += stray + plain + "><";
    }
    EXPECT_EQ(decode(input).text, output);
}

}  // namespace
}  // namespace zq
