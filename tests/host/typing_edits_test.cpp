// A line that the script's engine reads as a label, a name, a string or a comment changes nothing of what the
// script does, and so nothing of what is detected in it.
#include "content/large_script.h"
#include "support/module_fixture.h"

namespace zq {
namespace {

using TypingEdits = ModuleFixture;

TEST_F(TypingEdits, HideNoScriptBehindTheSignsOfAnotherFormat) {
    const std::string script = sample_file("hidden_address.js");
    const Outcome alone = scan(script, {.name = ""});
    ASSERT_NE(alone.number, 0u);
    const struct {
        const char* line;
        bool needs_name;  // typing by content alone still takes the text for something else
    } LINES[] = {
        {"ITSF:;", false},
        {"Rar!=0;", false},
        {"CWS:;", false},
        {"fws=0;", false},
        {"GIFs=0;", false},
        {"BM:;", false},
        {"S0000000:;", false},
        {"//[Adblock Plus 2.0]", false},
        {"// This program cannot be run in DOS mode", false},
        {"var powershell;", false},
        {"'safa7_22';", true},
        {"[adblock=0];", true},
    };
    for (const auto& [line, needs_name] : LINES) {
        const std::string edited = line + std::string("\n") + script;
        const Outcome named = scan(edited, {.name = "hidden_address.js"});
        EXPECT_EQ(named.number, alone.number) << line;
        EXPECT_EQ(named.type, CT_JAVASCRIPT) << line;
        EXPECT_EQ(scan(edited, {.name = ""}).number == alone.number, !needs_name) << line;
    }
}

// The name's reading sizes a large object by its head as typing does, also when neither its head nor its tail
// holds a byte that a text keeps.
TEST_F(TypingEdits, ReadByItsNameALargeScriptBetweenBytesThatAreDropped) {
    const std::string script = sample_file("hidden_address.js");
    const std::string tail(HOST_BUFFER_MAX, '\0');
    for (const size_t size : {size_t{SCAN_WINDOW_DEFAULT}, size_t{SCAN_WINDOW_DEFAULT} + 1}) {
        const std::string object = std::string(size - script.size() - tail.size(), '\0') + script + tail;
        const Outcome named = scan(object, {.name = "hidden_address.js"});
        EXPECT_EQ(named.status, RES_OK) << size;
        EXPECT_EQ(named.type, CT_JAVASCRIPT) << size;
        EXPECT_NE(named.number, 0u) << size;
    }
}

// A bitmap has no trailer: its header says where it ends, and what follows is appended.
TEST_F(TypingEdits, ReadWhatFollowsABitmapAsItsHeaderSays) {
    const std::string script = sample_file("hidden_address.js");
    const auto bitmap = [](size_t declared, size_t length) {
        std::string header = "BM";
        for (const u32 value : {static_cast<u32>(declared), 0u, 54u, 40u}) {
            for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>(value >> shift & 0xFF);
        }
        header.resize(length, '\0');
        return header;
    };
    const size_t LONG = 3 * HOST_BUFFER_MAX;
    const std::pair<const char*, std::string> CASES[] = {
        {"a script behind a small bitmap", bitmap(100, 100) + script},
        {"a script behind a long one", bitmap(LONG, LONG) + script},
        // Its tail is all blanks.
        {"a long script that begins with the letters of a bitmap",
         "BM:;\n" + script + std::string(HOST_BUFFER_MAX, ' ')},
    };
    for (const auto& [what, bytes] : CASES) EXPECT_NE(scan(bytes, {.name = ""}).number, 0u) << what;
}

}  // namespace
}  // namespace zq
