/*
 * Tests a linked list that stores caller-owned pointers and changes at its tail. Nodes come from
 * the host's heap, while the data is released by a given function, by the host or not at all,
 * depending on the call. Data on the stack must therefore go through the calls that keep it or
 * through a function that does not free it.
 */
#include "core/list.h"

#include "support/test_host.h"

namespace zq {
namespace {

// Follows the links from first to last, so it also shows that the chain ends in null. Data must
// point to int.
std::vector<int> values(const List* list) {
    std::vector<int> found;
    for (const ListNode* node = list_get_first(list); node; node = list_get_next(node))
        found.push_back(*static_cast<int*>(list_get_data(node)));
    return found;
}

TEST(List, GrowsAndShrinksAtItsTail) {
    TestHost host;
    int items[] = {1, 2, 3};
    List* list = nullptr;
    ASSERT_EQ(list_create(&list, host.context()), RES_OK);
    for (int& item : items) ASSERT_EQ(list_append(*list, &item, host.context()), RES_OK);
    list_pop_tail_keep_data(*list, host.context());
    EXPECT_EQ(values(list), (std::vector{1, 2}));
    EXPECT_EQ(list_get_data(list_get_last(list)), &items[1]);

    // Three pops on two nodes: the last one meets an empty list and must not take the count below
    // zero.
    for (int pops = 0; pops < 3; ++pops) list_pop_tail_keep_data(*list, host.context());
    EXPECT_EQ(list_get_count(list), 0);
    EXPECT_EQ(list_get_first(list), nullptr);
    EXPECT_EQ(list_get_last(list), nullptr);

    // Appending after the list ran empty needs both ends set again.
    ASSERT_EQ(list_append(*list, &items[2], host.context()), RES_OK);
    host.heap.fail_request(1);
    EXPECT_EQ(list_append(*list, &items[0], host.context()), RES_OUT_OF_MEMORY);
    // A failed append leaves the chain and the count as they were.
    EXPECT_EQ(values(list), std::vector{3});
    EXPECT_EQ(list_get_count(list), 1);
    list_destroy_keep_data(list, host.context());
}

TEST(List, FreesItsDataThroughTheGivenFunctionOrTheHost) {
    TestHost host;
    int calls = 0;
    List* list = nullptr;
    ASSERT_EQ(list_create(&list, host.context()), RES_OK);
    ASSERT_EQ(list_append(*list, host_alloc(8, host.context()), host.context()), RES_OK);
    // &calls has to be the tail: the pop hands it to count_call, which just increments it. In the
    // other order list_destroy, given no function, would pass a stack address to the host to free.
    ASSERT_EQ(list_append(*list, &calls, host.context()), RES_OK);

    const ListFreeFn count_call = [](void* data, const HostContext&) { ++*static_cast<int*>(data); };
    list_pop_tail(*list, count_call, host.context());
    EXPECT_EQ(calls, 1);
    list_destroy(list, nullptr, host.context());
}

}  // namespace
}  // namespace zq
