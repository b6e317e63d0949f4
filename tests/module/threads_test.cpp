/*
 * Scans from eight threads at once through one shared fixture and checks that no thread gets a
 * result that belongs to another or differs from a scan made alone.
 */
#include <thread>

#include "module/typed_objects.h"

namespace zq {
namespace {

using SharedEngine = ModuleFixture;

TEST_F(SharedEngine, ThreadsSeeOnlyTheirOwnObjects) {
    host_.rules = [](const host::RuleScan& rules) {
        rules.report(rules.scalar(VAR_OBJECT_SIZE).value_or(0), "Size");
        return host::RuleVerdict::KEEP;
    };

    std::vector<std::jthread> threads;
    // Eight scripts of 150, 165 and so on up to 255 bytes. The size doubles as the detection
    // number, so a mix-up between threads shows as a wrong number, and switching that number off
    // must give 0.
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

TEST_F(SharedEngine, EightThreadsGiveTheVerdictsOfOne) {
    host_.rules = report_variables;
    const std::vector<TypedObject> objects = typed_objects();
    const auto scan_all = [&] {
        std::vector<std::string> verdicts;
        for (const TypedObject& object : objects)
            verdicts.push_back(summary(scan(object.bytes, object.options)));
        return verdicts;
    };

    // The threads come first, so that they would race for anything that the engine sets up on first use.
    std::array<std::vector<std::string>, 8> verdicts;
    std::vector<std::jthread> threads;
    for (auto& own : verdicts) threads.emplace_back([&] { own = scan_all(); });
    // Joins all the threads, so that their verdicts are complete before they are compared.
    threads.clear();

    const std::vector<std::string> alone = scan_all();
    for (const auto& own : verdicts) EXPECT_EQ(own, alone);
}

}  // namespace
}  // namespace zq
