#include <thread>

#include "env/variable_ids.h"
#include "support/module_fixture.h"

namespace zq {
namespace {

using SharedEngine = ModuleFixture;

TEST_F(SharedEngine, ThreadsSeeOnlyTheirOwnObjects) {
    host_.rules = [](const host::RuleScan& rules) {
        rules.report(rules.scalar(VAR_OBJECT_SIZE).value_or(0), "Size");
        return host::RuleVerdict::KEEP;
    };

    std::vector<std::jthread> threads;
    for (size_t lines = 10; lines < 18; ++lines) {
        threads.emplace_back([this, script = repeat("var total = 1;\n", lines)] {
            const auto size = static_cast<u32>(script.size());
            for (int round = 0; round < 20; ++round) {
                EXPECT_EQ(scan(script, {.name = "a.js"}).number, size);
                EXPECT_EQ(scan(script, {.name = "a.js", .switched_off = {size}}).number, 0u);
            }
        });
    }
}

}  // namespace
}  // namespace zq
