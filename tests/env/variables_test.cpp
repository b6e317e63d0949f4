/*
 * Checks the variable store alone, without a scan: which ids its setters refuse, who owns a stored
 * string, and what it needs from the host.
 */
#include "env/store_fixture.h"

namespace zq {
namespace {

TEST(Variables, SettersRefuseIdsOfOtherClasses) {
    TestHost host;
    const Store store(host.context());
    for (const u32 id : {0u, 10001u, 10025u, 15001u, 15032u, 18001u, 18009u, 19903u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(env_set_flag(store, id, true), RES_BAD_ARGUMENT);
        EXPECT_EQ(env_set_number(store, id, 1), RES_BAD_ARGUMENT);
        EXPECT_EQ(env_set_string(store, id, "text", host.context()), RES_BAD_ARGUMENT);
        EXPECT_EQ(env_add_set_member(store, id, "text", host.context()), RES_BAD_ARGUMENT);
    }
}

TEST(Variables, AStringIsACopyThatTheLastWriteReplaces) {
    TestHost host;
    const Store store(host.context());
    EXPECT_EQ(env_set_string(store, VAR_TITLE, "first", host.context()), RES_OK);
    // The source is a temporary that is gone after this statement, so reading the text back later
    // proves that it was copied.
    EXPECT_EQ(env_set_string(store, VAR_TITLE, span_of(repeat("second", 9)), host.context()), RES_OK);
    EXPECT_EQ(env_set_string(store, VAR_TITLE, "", host.context()), RES_BAD_ARGUMENT);
    EXPECT_EQ(store.string(VAR_TITLE), repeat("second", 9));

    host.heap.fail_request(1);
    // A write that runs out of memory loses the old value too, unlike the refused empty string
    // above, which leaves it in place.
    EXPECT_EQ(env_set_string(store, VAR_TITLE, "third", host.context()), RES_OUT_OF_MEMORY);
    EXPECT_EQ(store.string(VAR_TITLE), "");
}

TEST(Variables, NeedTheHostsHashSets) {
    TestHost host;
    host.scan_services.hashset_find = nullptr;
    // A bare pointer, because the constructor of Store expects creation to succeed.
    RuleVariableStore* store = nullptr;
    EXPECT_EQ(env_create(&store, host.context()), RES_HOST_FAILURE);
}

}  // namespace
}  // namespace zq
