#include "content/encoded_script.h"

#include <gtest/gtest.h>

#include "support/script_encoder.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

struct Decoded {
    Status status = RES_OK;
    std::string text;
};

// Both buffers hold one byte, so that every step meets their ends. The decoder sees the first `head` and the
// last `tail` bytes of the input, or all of it, and reads others through `reader`, if there is one.
Decoded decode(std::string_view input, size_t head = std::string_view::npos, size_t tail = 0,
               BlockEndReader* reader = nullptr) {
    Decoded result;
    u8 out = 0;
    const ObjectView object{span_of(input.substr(0, head)), span_of(input.substr(input.size() - tail)),
                            static_cast<i64>(input.size()), reader};
    EncodedScriptDecoder decoder;
    decoder.object = &object;
    decoder.out = &out;
    for (const u8& in : span_of(input)) {
        decoder.in_offset = &in - object.head.ptr;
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

// A block whose end the view does not show is judged by the bytes there, read through the host's stream.
// Damage in between is found only when it is reached.
TEST(EncodedScript, ReadsTheEndOfABlockThatIsNotAtHand) {
    const std::string long_text = repeat("x = 1\n", 100);
    const std::string stray =
        "/*#@~^" + encode_number(static_cast<u32>(long_text.size() / 2)) + "*/\n" + long_text;
    const struct {
        const char* what;
        std::string input;
        std::string output;
        Status status = RES_OK;
    } CASES[] = {
        {"a block", encode_script(long_text), long_text},
        {"a stray marker whose length ends out of sight", stray, stray},
        {"a trailer one byte later", "#@~^" + encode_number(1) + "xxAAAAAA==^#~@",
         "#@~^AQAAAA==xxAAAAAA==^#~@"},
        {"a damaged checksum", "#@~^AAAAAA==AAAAA\xC3==^#~@", "#@~^AAAAAA==AAAAA\xC3==^#~@"},
        {"an escape cut off", "#@~^AQAAAA==@AAAAAA==^#~@", "", RES_BAD_DATA},
    };
    for (const auto& [what, input, output, status] : CASES) {
        TestHost host(input);
        BlockEndReader reader{.stream = host.stream().handle(), .host = &host.context(), .resume = 3};
        const Decoded decoded = decode(input, 12, 2, &reader);
        EXPECT_EQ(decoded.status, status) << what;
        EXPECT_EQ(decoded.text, output) << what;

        // The stream is put back where its owner reads on.
        u8 next = 0;
        EXPECT_EQ(host_read(&next, 1, 1, host.stream().handle(), host.context()), 1u) << what;
        EXPECT_EQ(next, input[3]) << what;
    }

    // Without a reader, or when the host fails the read, nothing is taken on trust.
    const std::string block = encode_script(long_text);
    EXPECT_EQ(decode(block, 20, 2).text, block);
    TestHost host(block.substr(0, 200));
    BlockEndReader reader{.stream = host.stream().handle(), .host = &host.context()};
    EXPECT_EQ(decode(block, 20, 2, &reader).status, RES_READ_FAILED);
}

// Only a few ends are read for an object; a block whose end would need one more is text. An end that was
// read is judged again by the same bytes.
TEST(EncodedScript, ReadsFewBlockEnds) {
    const std::string trailer = "AAAAAA==^#~@";
    const std::string middle = repeat(repeat(".", 100) + trailer, ENCODED_END_READS + 1);
    const std::string input = repeat(" ", 20) + middle + repeat(" ", 20);
    TestHost host(input);
    BlockEndReader reader{.stream = host.stream().handle(), .host = &host.context()};
    const ObjectView object{span_of(input).first(20), span_of(input).last(20), static_cast<i64>(input.size()),
                            &reader};
    const auto fits = [&](i32 end) {
        bool result = false;
        EXPECT_EQ(text_fits_encoded_body(object, 10, static_cast<u32>(end - 10), &result), RES_OK);
        return result;
    };
    const auto end_of = [&](i32 index) { return 20 + index * 112 + 100; };
    for (i32 index = 0; index < ENCODED_END_READS; ++index) EXPECT_TRUE(fits(end_of(index))) << index;
    EXPECT_FALSE(fits(end_of(ENCODED_END_READS)));
    EXPECT_TRUE(fits(end_of(0)));
    EXPECT_EQ(reader.count, ENCODED_END_READS);
}

}  // namespace
}  // namespace zq
