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

// Both buffers hold one byte, so that every step meets their ends.
Decoded decode(std::string_view input) {
    Decoded result;
    u8 out = 0;
    EncodedScriptDecoder decoder;
    decoder.out = &out;
    for (const u8 in : span_of(input)) {
        decoder.in = {&in, 1};
        for (decoder.in_pos = 0; decoder.in_pos == 0;) {
            decoder.out_count = 0;
            result.status = text_decode_encoded_step(decoder);
            if (failed(result.status)) return result;
            result.text += str({&out, decoder.out_count});
        }
    }
    result.text += str(text_get_held_marker(decoder));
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
        {"a body that is cut off", encode_script("abcdef").substr(0, 15), "abc"},
        {"two scripts of a page", encode_script("a") + "</s><s>" + encode_script("b"), "a</s><s>b"},
    };
    for (const auto& [what, input, output] : CASES) {
        const Decoded decoded = decode(input);
        EXPECT_EQ(decoded.status, RES_OK) << what;
        EXPECT_EQ(decoded.text, output) << what;
    }
}

TEST(EncodedScript, RefusesDamagedBlocks) {
    EXPECT_EQ(decode("#@~^AA\x7F"
                     "AAA==")
                  .status,
              RES_BAD_ENCODING);
    EXPECT_EQ(decode("#@~^AAAAAA==AAAAA\xC3==^#~@").status, RES_BAD_ENCODING);
    EXPECT_EQ(decode("#@~^AQAAAA==@AAAAAA==^#~@").status, RES_BAD_DATA);
}

}  // namespace
}  // namespace zq
