#include "content/encoded_script.h"

#include <gtest/gtest.h>

#include "support/script_encoder.h"
#include "support/text.h"

namespace zq {
namespace {

struct Decoded {
    Status status = RES_OK;
    std::string text;
};

// Both buffers hold one byte, so that every step meets their ends. The decoder sees the first `head` and the
// last `tail` bytes of the input, or all of it.
Decoded decode(std::string_view input, size_t head = std::string_view::npos, size_t tail = 0) {
    Decoded result;
    u8 out = 0;
    const ObjectView object{span_of(input.substr(0, head)), span_of(input.substr(input.size() - tail)),
                            static_cast<i64>(input.size())};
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

// A block whose end the view does not show is taken on trust, and its damage is found only when it is
// reached.
TEST(EncodedScript, TrustsABlockWhoseEndIsNotAtHand) {
    const std::string long_text = repeat("x = 1\n", 100);
    EXPECT_EQ(decode(encode_script(long_text), 20, 20).text, long_text);
    EXPECT_EQ(decode("#@~^AQAAAA==@AAAAAA==^#~@", 12).status, RES_BAD_DATA);
    EXPECT_EQ(decode("#@~^AAAAAA==AAAAA\xC3==^#~@", 12).status, RES_BAD_ENCODING);
}

}  // namespace
}  // namespace zq
