/*
 * Runs 2003 keys through adding, replacing, removing and lookup in one map, among them two that
 * collide and 2000 that differ only after 40 equal characters.
 */
#include "js/string_map.h"

#include <vector>

#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

TEST(StringMap, KeepsReplacesAndRemovesKeys) {
    TestHost host;
    const HostPool pool = host_create_pool(4096, 4096, HOST_POOL_FLAGS, host.context());
    const ScopeExit release([&] { host_destroy_pool(pool, host.context()); });

    // The two names have the same hash.
    std::vector<std::string> keys = {"", "creamwove", "quists"};
    for (int n = 0; n < 2000; ++n) keys.push_back(repeat("k", 40) + std::to_string(n));

    StringMap map;
    const auto add = [&](size_t index, size_t value) {
        return js_add_map_key(map, span_of(keys[index]), static_cast<u16>(value), pool, host.context());
    };
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(add(i, 1), RES_OK);
    // The second pass must overwrite: creamwove at index 1 ends with 2, not 1.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(add(i, i + 1), RES_OK);
    // Even indices go, so quists at 2 is removed while creamwove at 1 must stay reachable under
    // the same hash.
    for (size_t i = 0; i < keys.size(); i += 2) js_remove_map_key(map, span_of(keys[i]));
    js_remove_map_key(map, "absent");

    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(js_get_map_value(map, span_of(keys[i])), i % 2 == 0 ? JS_MAP_ABSENT : i + 1) << keys[i];
    }
    EXPECT_FALSE(js_has_map_key(map, "Creamwove"));
}

}  // namespace
}  // namespace zq
