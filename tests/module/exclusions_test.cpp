#include "module/exclusions.h"

#include "module/instance.h"
#include "module/instance_fixture.h"

namespace zq {
namespace {

using Exclusions = InstanceFixture;

TEST_F(Exclusions, NeedTheirWordsInTheRightPlace) {
    const std::pair<std::string, bool> CASES[] = {
        {"var total = 1;", false},
        {"; " + word(w::unset_1441), true},
        {"; " + word(w::unset_1722), false},
        {"; " + word(w::unset_605) + ";" + word(w::unset_1722), true},
        {"; " + word(w::unset_1798) + ";" + word(w::unset_1000), false},
        {"; " + word(w::unset_1798) + ";" + word(w::unset_1000) + ";" + word(w::unset_1491), true},
        {word(w::unset_163), true},
        {";" + word(w::unset_163), false},
        {"; " + word(w::unset_295), true},
        {";" + word(w::unset_295), false},
        {";a" + word(w::unset_295) + " " + word(w::unset_295), false},
    };
    const Instance instance = open("");
    for (auto [text, excluded] : CASES) {
        ScanContext context{};
        context.keyword_index = instance->keyword_index;
        context.text = {reinterpret_cast<u8*>(text.data()), static_cast<i32>(text.size())};
        ASSERT_EQ(kw_build_index(*context.keyword_index, KW_SLOT_ALL, context.text, host_.context()), RES_OK);
        EXPECT_EQ(scan_is_excluded(context), excluded) << text;
    }
}

}  // namespace
}  // namespace zq
