// Neither an encoded-script marker that opens no well-formed block, nor the blocks in front of a script, may
// hide what comes behind them.
#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

constexpr size_t LARGE = 70000;  // more than the host's head and tail buffers together
constexpr u32 MIDDLE = 30000;    // a length that ends a block between them, in a large object

// The same bytes with the marker at `marker` spoilt, so that it opens no block.
std::string spoil_marker(std::string bytes, size_t marker) {
    bytes[marker + 3] = '_';
    return bytes;
}

// The same bytes with the first marker spoilt, so that only the prefix's own text is left to act.
std::string without_marker(std::string bytes) {
    const size_t marker = bytes.find("#@~^");
    return marker == std::string::npos ? bytes : spoil_marker(std::move(bytes), marker);
}

// Where the script's block ends up among the parts of a large object that typing reads: the head, what
// follows a blank head, and the tail.
enum Place { HEAD_BUFFER, AFTER_BLANK_HEAD, TAIL_BUFFER };
struct Placement {
    Place place;
    const char* where;
    std::string before;  // in front of the script's block
    std::string after;
};

class EncodedMarker : public ModuleFixture {
protected:
    // What a host learns of an object: its own detection, or that of the copies decoded from it.
    u32 detection(std::string bytes) const {
        for (int level = 0; level < 4; ++level) {
            Outcome outcome = scan(bytes);
            if (outcome.number != 0 || outcome.type != CT_ENCODED_SCRIPT || outcome.decode_status != RES_OK)
                return outcome.number;
            bytes = std::move(outcome.decoded);
        }
        return 0;
    }
};

TEST_F(EncodedMarker, HidesNoDetection) {
    const struct {
        const char* name;
        std::string opening;  // a comment in the sample's language
        std::string closing;
    } SAMPLES[] = {
        {"hidden_address.js", "/*", "*/"},
        {"launcher.vbs", "'", ""},
        {"injected_frame.html", "<!--", "-->"},
    };
    const std::string PREFIXES[] = {"/*#@~^*/", "'#@~^", "#@~^", "<!--#@~^-->", "var s = \"#@~^//////==\";"};
    for (const auto& [name, opening, closing] : SAMPLES) {
        const std::string small = sample_file(name);
        for (const std::string& script : {small, small + std::string(LARGE, '\n')}) {
            SCOPED_TRACE(std::string(name) + (script.size() > LARGE ? ", large" : ""));
            const u32 number = detection(script);
            ASSERT_NE(number, 0u);

            // The prefixes that keep the script running keep its detection. An empty block is decoded away.
            const std::string rest = closing + "\n" + script;
            const auto fake = [&](u32 length) { return opening + "#@~^" + encode_number(length) + rest; };
            const auto room = [&](size_t left) { return static_cast<u32>(rest.size() - left); };
            for (const std::string& bytes : {opening + "#@~^" + rest, fake(room(0)), fake(room(12)),
                                             fake(MIDDLE), "#@~^AAAAAA==AAAAAA==^#~@\n" + script})
                EXPECT_EQ(detection(bytes), number) << bytes.substr(0, 30);

            // Others may break the script, but the marker in them takes nothing away.
            for (const std::string& prefix : PREFIXES) {
                const std::string bytes = prefix + "\n" + script;
                EXPECT_EQ(detection(bytes), detection(without_marker(bytes))) << prefix;
            }
        }
    }
}

// Scripts of over 100 KiB, whose block ends between the host's head and tail buffers, decode as they did.
TEST_F(EncodedMarker, DecodesLargeScripts) {
    for (const char* name : {"hidden_address.js", "launcher.vbs", "injected_frame.html"}) {
        const std::string script = sample_file(name);
        const std::string large = repeat(script + "\n", 100 * 1024 / script.size() + 1);
        for (const std::string& after : {std::string(), std::string(LARGE, '\n')}) {
            SCOPED_TRACE(std::string(name) + (after.empty() ? "" : ", followed by blank lines"));
            const Outcome outcome = scan(encode_script(large) + after);
            EXPECT_EQ(outcome.type, CT_ENCODED_SCRIPT);
            EXPECT_EQ(outcome.decode_status, RES_OK);
            EXPECT_TRUE(outcome.decoded == large + after);
            EXPECT_EQ(detection(encode_script(large) + after), detection(large + after));
        }
    }
}

// The markers of a well-formed block may stand in comments or strings of a plain script, whose own engine
// runs the script between them and decodes nothing. The object is still decoded, but it is also judged as it
// stands: as the same file with its marker spoilt, wherever the block lies.
TEST_F(EncodedMarker, JudgesABlockInACommentOrAStringAsThePlainScript) {
    constexpr size_t HEAD = HOST_BUFFER_MAX;
    const struct {
        const char* sample;
        const char* form;
        std::string opening;  // what stands in front of the header, and what closes its line
        std::string after_header;
        std::string before_checksum;  // what opens the line of the checksum, and what closes it
        std::string closing;
    } FORMS[] = {
        {"hidden_address.js", "block comments", "/*", "*/\n", "\n/*", "*/"},
        {"hidden_address.js", "line comments", "//", "\n", "\n//", ""},
        {"hidden_address.js", "strings", "var s = \"", "\";\n", "\nvar t = \"", "\";"},
        {"hidden_address.js", "a page's script element", "<html><body><script>//", "\n", "\n//",
         "</script></body></html>"},
        {"launcher.vbs", "comment lines", "'", "\n", "\n'", ""},
        {"launcher.vbs", "remarks", "Rem ", "\n", "\nRem ", ""},
        {"launcher.vbs", "strings", "s = \"", "\"\n", "\nt = \"", "\""},
        {"launcher.vbs", "a page's script element", "<html><body><script language=\"vbscript\">'", "\n",
         "\n'", "</script></body></html>"},
    };
    const Placement PLACES[] = {
        {HEAD_BUFFER, "in the head", "", ""},
        {AFTER_BLANK_HEAD, "after a blank head", std::string(HEAD + 520, ' '), std::string(HEAD + 520, ' ')},
        {TAIL_BUFFER, "in the tail", std::string(2 * HEAD + 520, ' '), ""},
    };
    for (const auto& [name, form, opening, after_header, before_checksum, closing] : FORMS) {
        const std::string body = after_header + sample_file(name) + before_checksum;
        const std::string block =
            "#@~^" + encode_number(static_cast<u32>(body.size())) + body + encode_number(0) + "^#~@";
        for (const auto& [place, where, padding, trailing] : PLACES) {
            SCOPED_TRACE(std::string(name) + " between " + form + ", " + where);
            const std::string bytes = padding + opening + block + closing + trailing;
            const std::string spoilt = spoil_marker(bytes, padding.size() + opening.size());
            const Outcome outcome = scan(bytes);
            ASSERT_EQ(outcome.type, CT_ENCODED_SCRIPT);
            EXPECT_EQ(outcome.decode_status, RES_OK);
            const u32 number = scan(spoilt).number;
            EXPECT_NE(number, 0u);
            EXPECT_EQ(outcome.number, number);
        }
    }
}

// However many harmless blocks come first, and wherever the script's block ends, the decoded object is the
// file written in plain text, and is judged as that is. Each block is followed by a comment that holds a '>'
// and a '<', behind which the decoder looks for the next.
TEST_F(EncodedMarker, DecodesAScriptBehindAnyNumberOfBlocks) {
    constexpr size_t HEAD = HOST_BUFFER_MAX;
    const std::string padding(HEAD + 520, ' ');
    const struct {
        const char* name;
        std::string (*harmless)(int number);
        std::string comment;
    } SAMPLES[] = {
        {"hidden_address.js",
         [](int n) { return "var a" + std::to_string(n) + "=" + std::to_string(n) + ";"; }, "//><"},
        {"launcher.vbs", [](int n) { return "' " + std::to_string(n); }, "'><"},
    };
    const Placement PLACES[] = {
        {HEAD_BUFFER, "in the head", "", ""},
        {AFTER_BLANK_HEAD, "between the buffers", padding, padding},
        {TAIL_BUFFER, "in the tail", padding, ""},
    };
    for (const auto& [name, harmless, comment] : SAMPLES) {
        const std::string script = sample_file(name);
        for (const int count : {0, 1, 7, 8, 9, 64, 1000}) {
            for (const auto& [place, where, before, after] : PLACES) {
                // A thousand blocks fill more than the head.
                if (count == 1000 && place == HEAD_BUFFER) continue;
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(count) + " blocks, " + where);
                size_t end = 0;
                const auto file = [&](auto block) {
                    std::string bytes;
                    for (int number = 0; number < count; ++number) {
                        bytes += block(harmless(number));
                        bytes += number == 0 ? "\r\n" + comment + "\r\n" + before : " " + comment + "\r\n";
                    }
                    if (count == 0) bytes += before;
                    bytes += block(script);
                    end = bytes.size();
                    return bytes + "\r\n" + after;
                };
                const std::string plain = file([](const std::string& text) { return text; });
                const std::string encoded = file(encode_script);
                const size_t tail = encoded.size() - HEAD;
                ASSERT_EQ(place, end <= HEAD ? HEAD_BUFFER : end <= tail ? AFTER_BLANK_HEAD : TAIL_BUFFER);

                const Outcome outcome = scan(encoded);
                EXPECT_EQ(outcome.type, CT_ENCODED_SCRIPT);
                EXPECT_TRUE(outcome.decoded == plain);
                EXPECT_EQ(detection(encoded), detection(plain));
            }
        }
    }
}

// A well-formed block is decoded whatever plain text stands before it: the lines of a script or of a page, a
// script element of an encoded language, a block of its own, and lines that type the object as each of the
// types when no block in it is well formed. The decoded object is the same file with its script in plain
// text, and is judged as that is. A block in front of the script's is decoded first, and the script's own on
// the next level. A block that is not well formed changes nothing: the object is judged as it is with that
// block's marker spoilt.
TEST_F(EncodedMarker, DecodesABlockWhateverPlainTextStandsBeforeIt) {
    constexpr size_t HEAD = HOST_BUFFER_MAX;
    const std::string CRLF = "\r\n";
    const struct {
        std::string before;  // in plain form, with its line break
        ContentType type;    // that the file takes when no block in it is well formed
        std::string after = {};
        std::string encoded_before = before;
        int levels = 1;
    } FRONTS[] = {
        {"On Error Resume Next" + CRLF, CT_VBSCRIPT},
        {"(function(){})();" + CRLF, CT_JAVASCRIPT},
        {"'powershell" + CRLF, CT_VBSCRIPT},
        {"'<script>x=0" + CRLF, CT_HTML, "", "'<script>" + encode_script("x=0") + CRLF, 2},
        {"On Error Resume Next" + CRLF, CT_NONE, "", encode_script("On Error Resume Next" + CRLF), 2},
        {"Option Explicit" + CRLF, CT_NONE},
        {"Dim x" + CRLF, CT_VBSCRIPT},
        {"var a = 1;" + CRLF, CT_JAVASCRIPT},
        {"' a comment" + CRLF, CT_NONE},
        {"// a comment" + CRLF, CT_NONE},
        {"@echo off" + CRLF, CT_VBSCRIPT},
        {"#!/bin/sh" + CRLF, CT_VBSCRIPT},
        {"<html><head><title>News</title></head><body>" + CRLF, CT_HTML, CRLF + "</body></html>"},
        {"<script language=\"jscript.encode\">" + CRLF, CT_HTML, CRLF + "</script>"},
        {"<script language=\"VBScript.Encode\">" + CRLF, CT_HTML, CRLF + "</script>"},
        {"'<iframe>" + CRLF, CT_HTML},
        {"x = chrome.tabs;" + CRLF, CT_OTHER_SCRIPT},
        {"[Adblock Plus 2.0]" + CRLF, CT_NONE},
        {"<?php echo 1; ?>" + CRLF, CT_NONE},
    };
    const Placement PLACES[] = {
        {HEAD_BUFFER, "in the head", "", ""},
        {AFTER_BLANK_HEAD, "after a blank head", std::string(HEAD + 520, ' '), std::string(HEAD + 520, ' ')},
        {TAIL_BUFFER, "in the tail", std::string(2 * HEAD + 520, ' '), ""},
    };
    for (const char* name : {"launcher.vbs", "hidden_address.js"}) {
        const std::string script = sample_file(name);
        const std::string block = encode_script(script);
        // A length one character beyond the body, and a body that its text ends inside.
        constexpr size_t START = 12, FRAME = START + 12;
        const std::string longer =
            "#@~^" + encode_number(static_cast<u32>(block.size() - FRAME + 1)) + block.substr(START);
        const std::string cut_short = block.substr(0, block.size() / 2);
        for (const auto& [before, type, after, encoded_before, levels] : FRONTS) {
            for (const auto& [place, where, padding, trailing] : PLACES) {
                SCOPED_TRACE(std::string(name) + ", behind " + before + ", " + where);
                const auto file = [&](const std::string& front, const std::string& body) {
                    return front + padding + body + CRLF + after + trailing;
                };
                const std::string plain = file(before, script);
                const std::string encoded = file(encoded_before, block);
                const size_t start = encoded_before.size() + padding.size();
                ASSERT_EQ(place, start < HEAD       ? HEAD_BUFFER
                                 : start < 2 * HEAD ? AFTER_BLANK_HEAD
                                                    : TAIL_BUFFER);
                ASSERT_EQ(place == TAIL_BUFFER, start > encoded.size() - HEAD);
                if (place == HEAD_BUFFER) {
                    std::string spoilt = encoded;
                    for (size_t marker = 0; (marker = spoilt.find("#@~^", marker)) != std::string::npos;)
                        spoilt = spoil_marker(spoilt, marker);
                    EXPECT_EQ(scan(spoilt).type, type);
                }

                std::string decoded = encoded;
                Outcome outcome = scan(decoded);
                int level = 0;
                for (; level < 4 && outcome.type == CT_ENCODED_SCRIPT; ++level) {
                    ASSERT_EQ(outcome.decode_status, RES_OK);
                    decoded = std::move(outcome.decoded);
                    outcome = scan(decoded);
                }
                EXPECT_EQ(level, levels);
                EXPECT_TRUE(decoded == plain);
                EXPECT_EQ(outcome.number, scan(plain).number);

                for (const std::string& malformed : {longer, cut_short}) {
                    const std::string bytes = file(encoded_before, malformed);
                    ASSERT_EQ(bytes.compare(start, 4, "#@~^"), 0);
                    EXPECT_EQ(scan(bytes).type, scan(spoil_marker(bytes, start)).type);
                    EXPECT_EQ(detection(bytes), detection(spoil_marker(bytes, start)));
                }
            }
        }
    }
}

}  // namespace
}  // namespace zq
