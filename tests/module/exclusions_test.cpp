#include "module/exclusions.h"

#include "module/instance.h"
#include "module/instance_fixture.h"

namespace zq {
namespace {

using Exclusions = InstanceFixture;

// The module's own marks are words without a text yet, so the test stands ordinary words in for them.
constexpr WordId ANYWHERE[] = {w::eval, w::unescape};
constexpr WordId PAIR[] = {w::split, w::join};
constexpr WordId TRIPLE[] = {w::document, w::write, w::escape};
// A group needs all its words but in no fixed order: join before split matches PAIR, while two
// words of TRIPLE do not suffice.
constexpr WordList TOGETHER[] = {PAIR, TRIPLE};
constexpr WordId AT_START[] = {w::function};
constexpr ExclusionMarks MARKS = {ANYWHERE, TOGETHER, AT_START, w::charcodeat};

TEST_F(Exclusions, NeedTheirWordsInTheRightPlace) {
    const std::pair<std::string, bool> CASES[] = {
        {"var total = 1;", false},
        {"; " + word(w::unescape), true},
        {"; " + word(w::split), false},
        {"; " + word(w::join) + ";" + word(w::split), true},
        {"; " + word(w::document) + ";" + word(w::write), false},
        {"; " + word(w::document) + ";" + word(w::write) + ";" + word(w::escape), true},
        {word(w::function), true},
        {";" + word(w::function), false},
        {"; " + word(w::charcodeat), true},
        {";" + word(w::charcodeat), false},
        {";a" + word(w::charcodeat) + " " + word(w::charcodeat), false},
    };
    const Instance instance = open("");
    // Taken by value because the context wants a pointer to writable bytes, which a reference into
    // the const table could not give.
    for (auto [text, excluded] : CASES) {
        ScanContext context{};
        context.keyword_index = instance->keyword_index;
        context.text = {reinterpret_cast<u8*>(text.data()), static_cast<i32>(text.size())};
        // The index still describes the previous row until it is built again.
        ASSERT_EQ(kw_build_index(*context.keyword_index, KW_SLOT_ALL, context.text, host_.context()), RES_OK);
        EXPECT_EQ(scan_is_excluded_by(context, MARKS), excluded) << text;
        EXPECT_FALSE(scan_is_excluded(context)) << text;
    }
}

}  // namespace
}  // namespace zq
