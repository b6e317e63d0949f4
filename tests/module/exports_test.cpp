/*
 * Exercises the module's exported functions as a host would: description, argument checks,
 * options, switch list and category list. The argument tests pin down which status each kind of
 * mistake gives, and that a refused option leaves the old value alone. The last two tests run
 * under injected allocation failures, where each call must either succeed completely or report
 * that memory ran out.
 */
#include <set>

#include "module/instance_fixture.h"

namespace zq {
namespace {

using EntryPoints = InstanceFixture;

TEST_F(EntryPoints, DescribeTheModule) {
    EXPECT_EQ(module_get_abi_version(), 1u);
    const ModuleInfo& info = *module_get_info();
    EXPECT_STREQ(info.name, "ZQSCRIPT");
    EXPECT_STREQ(info.dependencies[4].name, "ZQHEUR");
    EXPECT_STREQ(info.dependencies[5].name, "");

    std::array<u32, 4> version{};
    EXPECT_EQ(api_.module_get_version(version.data()), RES_OK);
    EXPECT_EQ(version, (std::array<u32, 4>{8, 3, 4, 50}));
}

TEST_F(EntryPoints, RefuseBadArguments) {
    const Instance owner = open("text");
    // Local copies of the pointers serve as output arguments below, so a create call that wrongly
    // wrote through one would not overwrite the handles the fixture cleans up with.
    ScanInstance* instance = owner.get();
    ModuleEngine* engine = engine_.get();
    const HostHandle handle = host_.object().handle();
    const HostStream stream = host_.stream().handle();
    const HostCallback callback = [](u32, void*, const CallbackInfo*, void*) { return 0u; };
    CategoryNode node{};
    ScanResult result{};
    u32 words[5] = {};

    // Each row has one wrong argument among otherwise usable ones, so a status points to the check
    // for that argument. The calls run from top to bottom while the array is filled, and only then
    // are the results compared. A null switch list is refused even with a count of 0.
    const Status STATUSES[] = {
        api_.module_create_engine(nullptr, &host_, handle),
        api_.module_create_engine(&engine, nullptr, handle),
        api_.module_create_engine(&engine, &host_, nullptr),
        api_.module_get_version(nullptr),
        api_.module_get_category_list(nullptr, &node.next),
        api_.module_get_category_list(engine, nullptr),
        api_.module_free_category_list(nullptr, &node),
        api_.module_free_category_list(engine, nullptr),
        api_.module_set_switch_list(nullptr, words, 0),
        api_.module_set_switch_list(engine, nullptr, 0),
        api_.module_create_instance(nullptr, &host_, handle, stream, 4, 0, nullptr, &instance),
        api_.module_create_instance(engine, nullptr, handle, stream, 4, 0, nullptr, &instance),
        api_.module_create_instance(engine, &host_, nullptr, stream, 4, 0, nullptr, &instance),
        api_.module_create_instance(engine, &host_, handle, nullptr, 4, 0, nullptr, &instance),
        api_.module_create_instance(engine, &host_, handle, stream, 4, 0, nullptr, nullptr),
        api_.module_set_instance_option(nullptr, OPTION_REPORT_MODE, 0),
        api_.module_set_instance_option(instance, 2, 0),
        api_.module_get_instance_option(nullptr, OPTION_REPORT_MODE, words),
        api_.module_get_instance_option(instance, 0, words),
        api_.module_get_instance_option(instance, OPTION_REPORT_MODE, nullptr),
        api_.module_scan(nullptr, &result),
        api_.module_scan(instance, nullptr),
        api_.module_destroy_instance(nullptr),
        api_.module_get_instance_type(nullptr, words),
        api_.module_get_instance_type(instance, nullptr),
        api_.module_set_callback(nullptr, CALLBACK_NOTIFY, callback, nullptr),
        api_.module_set_callback(instance, CALLBACK_NOTIFY, nullptr, nullptr),
        api_.module_set_callback(instance, 0, callback, nullptr),
        api_.module_clear_callback(nullptr, CALLBACK_NOTIFY),
        api_.module_clear_callback(instance, 2),
        api_.module_decode_encoded_script(nullptr, 0, stream),
        api_.module_decode_encoded_script(instance, 0, nullptr),
        api_.module_destroy_engine(nullptr),
    };
    // Iterates by reference because the row number, counted from 0, comes from the element's
    // address within the array; a copy would have an unrelated address.
    for (const Status& status : STATUSES) EXPECT_EQ(status, RES_BAD_ARGUMENT) << "row " << &status - STATUSES;
}

TEST_F(EntryPoints, KeepTheReportModeWhenANewOneIsOutOfRange) {
    const Instance instance = open("text");
    EXPECT_EQ(api_.module_set_instance_option(instance.get(), OPTION_REPORT_MODE, 2), RES_OK);
    // A known option with a bad value gives RES_OUT_OF_RANGE, whereas an unknown option gives
    // RES_BAD_ARGUMENT in the test above.
    EXPECT_EQ(api_.module_set_instance_option(instance.get(), OPTION_REPORT_MODE, 3), RES_OUT_OF_RANGE);
    u32 mode = 0;
    EXPECT_EQ(api_.module_get_instance_option(instance.get(), OPTION_REPORT_MODE, &mode), RES_OK);
    // Still the 2 set before the refused call; mode starts at 0, so a getter that wrote nothing
    // would show up here.
    EXPECT_EQ(mode, REPORT_MODE_ALL);
}

TEST_F(EntryPoints, ValidateTheSwitchList) {
    const auto apply = [this](std::vector<u32> ids) {
        return api_.module_set_switch_list(engine_.get(), ids.data(), static_cast<u32>(ids.size()));
    };
    // The accepted ids ascend and end at 59999. A list that goes down, such as 5 then 1, and the
    // id 60000 are both refused as bad data.
    EXPECT_EQ(apply({2, 635, 636, 10000, 20589, 59999}), RES_OK);
    EXPECT_EQ(apply({5, 1}), RES_BAD_DATA);
    EXPECT_EQ(apply({60000}), RES_BAD_DATA);
}

TEST_F(EntryPoints, ListEveryKindOnceWithItsName) {
    host_.fail_each_allocation([this] {
        CategoryNode* list = nullptr;
        const Status status = api_.module_get_category_list(engine_.get(), &list);
        // The body has to hold with and without a failed allocation, so the expected status
        // depends on whether one happened in this run.
        ASSERT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        // After a failure there is no list to walk or to give back.
        if (status != RES_OK) return;

        std::set<u32> kinds;
        for (const CategoryNode* node = list; node; node = node->next) {
            // insert() reports false for a kind already seen. With every kind between 1 and 50 and
            // none repeated, a final size of 50 proves that each number occurs exactly once.
            EXPECT_TRUE(node->kind >= 1 && node->kind <= 50 && kinds.insert(node->kind).second);
            EXPECT_STRNE(node->name, "");
        }
        EXPECT_EQ(kinds.size(), 50u);
        // The list is not in numeric order: kind 5 comes first.
        EXPECT_EQ(list->kind, 5u);
        EXPECT_EQ(list->name, word(w::name_suspicious_script));
        // The list goes back to the engine that made it, within the same run, so nothing is
        // carried into the next one.
        EXPECT_EQ(api_.module_free_category_list(engine_.get(), list), RES_OK);
    });
}

TEST(EngineCreation, LeavesNothingBehindWhenMemoryRunsOut) {
    TestHost host;
    host.pool_mode = host::PoolMode::PACKED;
    host.fail_each_allocation([&] {
        // The wrapper lives inside the body, so each run creates its own engine and lets go of it
        // before the next. A failed creation must leave the pointer null as well as return the
        // status.
        const host::Engine engine(*module_get_api(), host);
        EXPECT_EQ(engine.status(), host.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        EXPECT_EQ(engine.get() == nullptr, host.heap.has_failed());
    });
}

}  // namespace
}  // namespace zq
