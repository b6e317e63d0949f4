/*
 * Exercises the wrappers through which code reaches its host, with a TestHost that supplies the
 * function tables, the heap and the object's bytes. Tests empty or replace table slots, or make
 * requests fail, and then check what the wrappers return. Expected are a fixed failure answer for
 * a missing slot, sizes checked before the host is called and counts limited to what was asked
 * for.
 */
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

TEST(HostContext, NeedsAllThreeTablesAndMemory) {
    TestHost host;
    HostContext* context = nullptr;
    host.fail_each_allocation([&] {
        const Status status = host_create_context(&context, &host, host.object().handle());
        EXPECT_EQ(status, host.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        // The exchange sets context back to null after each run, so the check for null at the end
        // shows that the failed creations left nothing in it.
        host_destroy_context(std::exchange(context, nullptr));
    });
    EXPECT_EQ(host_create_context(&context, &host, nullptr), RES_BAD_ARGUMENT);

    // Answers with a table for any id but that of the scan services, so creation must fail over a
    // single missing interface.
    host.query_interface = [](HostInterface* iface, HostHandle, u32 id) -> void* {
        return id == HOST_INTERFACE_SCAN_SERVICES ? nullptr : &TestHost::from(iface).services;
    };
    EXPECT_EQ(host_create_context(&context, &host, host.object().handle()), RES_HOST_FAILURE);
    EXPECT_EQ(context, nullptr);
}

TEST(HostContext, MissingSlotsAnswerLikeFailedCalls) {
    // The container size and the switched-off id would give real answers with full tables, so the
    // failures below come from the emptied slots.
    TestHost host("some bytes", {.containers = in_pdf(100), .switched_off = {5}});
    host.services = {};
    host.object_info = {};
    host.scan_services = {};
    const HostContext& context = host.context();
    u8 byte = 0;
    u64 size = 0;
    TextSpan head;
    ContainerInfo container;
    const wchar_t* name = nullptr;

    // The answer depends on the return type: null for memory, 0 for counts and the checksum, -1
    // for a position, a failure status where one is returned, and "not switched off" for an id.
    EXPECT_EQ(host_alloc(1, context), nullptr);
    EXPECT_EQ(host_calloc(1, 1, context), nullptr);
    EXPECT_EQ(host_create_pool(64, 64, HOST_POOL_FLAGS, context), nullptr);
    EXPECT_EQ(host_read(&byte, 1, 1, host.stream().handle(), context), 0u);
    EXPECT_EQ(host_write(&byte, 1, 1, host.stream().handle(), context), 0u);
    EXPECT_EQ(host_seek(host.stream().handle(), 0, 0, HOST_SEEK_SET, context), -1);
    EXPECT_EQ(host_get_buffer(&head, HOST_BUFFER_HEAD, context), RES_BAD_ARGUMENT);
    EXPECT_EQ(host_get_object_name(&name, context), RES_BAD_ARGUMENT);
    EXPECT_EQ(host_get_container_info(&container, context), RES_HOST_FAILURE);
    EXPECT_EQ(host_get_parent_size(&size, context), RES_HOST_FAILURE);
    EXPECT_EQ(host_get_checksum("text", context), 0u);
    EXPECT_FALSE(host_is_switched_off(5, context));
}

TEST(HostContext, SizesThatWouldWrapNeverReachTheHost) {
    TestHost host("some bytes");
    u8 byte = 0;
    // The product is 0x100010000, which 32 bits would cut to 0x10000: a block far smaller than the
    // caller expects. The request count of zero proves that the heap was not asked.
    EXPECT_EQ(host_calloc(0x10001, 0x10000, host.context()), nullptr);
    EXPECT_EQ(host.heap.requests(), 0u);
    EXPECT_EQ(host_read(&byte, 0x10001, 0x10000, host.stream().handle(), host.context()), 0u);
    EXPECT_EQ(host_write(&byte, 0x10001, 0x10000, host.stream().handle(), host.context()), 0u);
    EXPECT_EQ(host_read(&byte, 0, 1, host.stream().handle(), host.context()), 0u);
}

TEST(HostContext, ReadCountsWholeElementsAndNoMoreThanAskedFor) {
    TestHost host("0123456789");
    u8 buffer[12];
    // Ten bytes hold two whole elements of 4; the two bytes left over are not counted.
    EXPECT_EQ(host_read(buffer, 4, 3, host.stream().handle(), host.context()), 2u);

    // Claims 100 bytes more than requested. The wrapper must still report 3 elements, or a caller
    // would read past its buffer.
    host.services.read = [](HostInterface*, HostHandle, HostStream, void*, u64 size, u64* done) {
        *done = size + 100;
        return 0;
    };
    EXPECT_EQ(host_read(buffer, 4, 3, host.stream().handle(), host.context()), 3u);
}

TEST(HostContext, ReallocKeepsTheOldBlockOnFailureAndZeroesTheRest) {
    TestHost host;
    void* block = std::memcpy(host_alloc(4, host.context()), "abcd", 4);
    host.heap.fail_request(1);
    // The result is not assigned to block, because after a failure the old memory is still owned
    // here and is passed in again.
    EXPECT_EQ(host_realloc(block, 6, 3, host.context()), nullptr);
    // Of the new 6 bytes the first 3 are kept and the rest zeroed, so the 'd' of the old block is
    // gone as well.
    block = host_realloc(block, 6, 3, host.context());
    EXPECT_EQ(std::string(static_cast<char*>(block), 6), std::string("abc\0\0\0", 6));
    host_free(block, host.context());
}

TEST(HostContext, HeadAndTailAreTheEndsOfTheObject) {
    // Eight bytes longer than the limit, so head and tail are different spans and both are cut to
    // HOST_BUFFER_MAX.
    const std::string bytes = "head" + repeat(".", HOST_BUFFER_MAX) + "tail";
    TestHost host(bytes);
    TextSpan head;
    TextSpan tail;
    ASSERT_EQ(host_get_buffer(&head, HOST_BUFFER_HEAD, host.context()), RES_OK);
    ASSERT_EQ(host_get_buffer(&tail, HOST_BUFFER_TAIL, host.context()), RES_OK);
    EXPECT_TRUE(head == span_of(bytes).first(HOST_BUFFER_MAX));
    EXPECT_TRUE(tail == span_of(bytes).last(HOST_BUFFER_MAX));
}

TEST(HostContext, AParentSizeMustBePositive) {
    // 2^63 is negative when read as a signed 64-bit number and must fail like 0, with the answer
    // left at 0.
    for (const u64 size : {u64{0}, u64{1} << 63, u64{5000}}) {
        TestHost host("", {.containers = in_pdf(size)});
        u64 answer = 0;
        EXPECT_EQ(host_get_parent_size(&answer, host.context()), size == 5000 ? RES_OK : RES_HOST_FAILURE);
        EXPECT_EQ(answer, size == 5000 ? size : 0);
    }
}

TEST(HostContext, TheFirstTwoIdsCannotBeSwitchedOff) {
    TestHost host("", {.switched_off = {0, 1, 2}});
    // Ids 0 and 1 are listed as switched off yet report false; 3 is false because it is not
    // listed.
    for (const u32 id : {0, 1, 2, 3}) EXPECT_EQ(host_is_switched_off(id, host.context()), id == 2) << id;
}

}  // namespace
}  // namespace zq
