// An encoded-script marker that opens no well-formed block must not hide the object behind it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

constexpr size_t LARGE = 70000;  // more than the host's head and tail buffers together

std::string sample(const char* name) {
    std::ostringstream bytes;
    bytes << std::ifstream(std::filesystem::path(SAMPLES_FOLDER) / name, std::ios::binary).rdbuf();
    return bytes.str();
}

// The same bytes with the marker spoilt, so that only the prefix's own text is left to act.
std::string without_marker(std::string bytes) {
    const size_t marker = bytes.find("#@~^");
    if (marker != std::string::npos) bytes[marker + 3] = '_';
    return bytes;
}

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
        const std::string small = sample(name);
        for (const std::string& script : {small, small + std::string(LARGE, '\n')}) {
            SCOPED_TRACE(std::string(name) + (script.size() > LARGE ? ", large" : ""));
            const u32 number = detection(script);
            ASSERT_NE(number, 0u);

            // The prefixes that keep the script running keep its detection. An empty block is decoded away.
            const std::string rest = closing + "\n" + script;
            const auto fake = [&](size_t room) {
                return opening + "#@~^" + encode_number(static_cast<u32>(rest.size() - room)) + rest;
            };
            for (const std::string& bytes :
                 {opening + "#@~^" + rest, fake(0), fake(12), "#@~^AAAAAA==AAAAAA==^#~@\n" + script})
                EXPECT_EQ(detection(bytes), number) << bytes.substr(0, 30);

            // Others may break the script, but the marker in them takes nothing away.
            for (const std::string& prefix : PREFIXES) {
                const std::string bytes = prefix + "\n" + script;
                EXPECT_EQ(detection(bytes), detection(without_marker(bytes))) << prefix;
            }
        }
    }
}

}  // namespace
}  // namespace zq
