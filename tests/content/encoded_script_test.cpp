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

// Both buffers hold one byte, so that every step meets their ends. Blocks are judged by reading `object`,
// which is the input itself unless a test makes the host read otherwise.
Decoded decode(std::string_view input, std::optional<std::string> object = std::nullopt) {
    Decoded result;
    TestHost host(object.value_or(std::string(input)));
    BlockEnds blocks =
        text_open_block_ends(host.stream().handle(), static_cast<i32>(input.size()), host.context());
    const ScopeExit forget_blocks([&] { text_close_block_ends(blocks); });
    u8 out = 0;
    EncodedScriptDecoder decoder;
    decoder.blocks = &blocks;
    decoder.out = &out;
    for (const u8& in : span_of(input)) {
        decoder.in_offset = &in - span_of(input).ptr;
        decoder.in = {&in, 1};
        for (decoder.in_pos = 0; decoder.in_pos == 0;) {
            decoder.out_count = 0;
            result.status = text_decode_encoded_step(decoder);
            if (failed(result.status)) return result;
            result.text += str({&out, decoder.out_count});
        }
    }
    result.text += str(text_get_held_bytes(decoder));
    return result;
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
