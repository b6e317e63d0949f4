/*
 * Checks rules that follow a repeated construct through a script: frames written by
 * document.write, and a long sum of string literals. The frame tests share one builder, and the
 * last test moves the length of its sum across the limit.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

using GenericWalks = ModuleFixture;

std::string frame_writer(size_t frames, const std::string& attributes) {
    return "var page = 1;\n" + repeat("document.write(\"<iframe " + attributes + "></iframe>\");\n", frames);
}

TEST_F(GenericWalks, WrittenFramesAreParsedOneByOne) {
    // The last two rows write four frames, enough in number, so the visible size and the absolute
    // address are what clear them.
    const struct {
        const char* why;
        std::string script;
        u32 number;
    } cases[] = {
        {"three flat frames in a bare script", frame_writer(3, "src=a.htm width=0 height=9"), 10006},
        {"two are too few", frame_writer(2, "src=a.htm width=0 height=9"), 0},
        {"a page needs four",
         "<html><body><script>" + frame_writer(3, "src=a.htm width=9 height=0") + "</script>", 0},
        {"a visible frame", frame_writer(4, "src=a.htm width=1 height=9"), 0},
        {"an absolute address", frame_writer(4, "src=http://example.invalid/ width=0 height=9"), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(scan(row.script).number, row.number) << row.why;
}

TEST_F(GenericWalks, FailingToParseAFrameFailsTheScan) {
    host_.fail_each_allocation([this] {
        const Outcome outcome = scan(frame_writer(3, "src=a.htm width=0 height=9"));
        // A failed allocation may end the scan with an error, or be survived with the frames still
        // found. Success with another number would mean that the failure got lost on the way.
        EXPECT_TRUE(failed(outcome.status) || outcome.number == 10006);
    });
}

// In a page: only there does the content outlast the joining of the text's literals.
TEST_F(GenericWalks, JoinedLiteralsMustRunUnbroken) {
    const auto script = [](const std::string& middle, size_t after) {
        // A literal and its plus sign take 75 bytes. With 159 after the middle the run has 259
        // literals, and 258 are too few. The last two checks still have 259 long ones, but a short
        // literal or a name splits them.
        return "<script>var code = " + repeat("'" + std::string(70, '!') + "' + ", 100) + middle +
               repeat("'" + std::string(70, '!') + "' + ", after) + "0;\neval(code);</script>";
    };
    EXPECT_EQ(scan(script("", 159)).number, 60117u);
    EXPECT_EQ(scan(script("", 158)).number, 0u);
    EXPECT_EQ(scan(script("'four' + ", 159)).number, 0u);
    EXPECT_EQ(scan(script("name + ", 159)).number, 0u);
}

}  // namespace
}  // namespace zq
