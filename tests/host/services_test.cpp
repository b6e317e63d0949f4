/*
 * Checks the test host's checksum, pools, hash set and store of rule programs. The pool tests
 * repeat the same work in both pool modes, each time on a fresh heap that counts what is requested
 * and what is still held. The failure test lets allocations fail and compares what the services
 * answer with what the heap says it did.
 */
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

TEST(StandInHost, TheChecksumIsCrc32) {
    const std::pair<const char*, u32> cases[] = {
        {"", 0}, {"123456789", 0xCBF43926}, {"The quick brown fox jumps over the lazy dog", 0x414FA339}};
    const TestHost host;
    for (const auto& [text, checksum] : cases)
        EXPECT_EQ(host_get_checksum(text, host.context()), checksum) << text;
}

TEST(StandInHost, PoolBlocksAreZeroedAlignedAndApart) {
    for (const host::PoolMode mode : {host::PoolMode::PACKED, host::PoolMode::SEPARATE}) {
        host::Heap heap;
        {
            host::Pool pool(heap, mode, 256, 128);
            std::vector<std::span<u8>> blocks;
            for (size_t i = 0; i < 200; ++i) {
                // Every tenth block is large: 27 bytes at i = 9, and 256 from i = 89 on, where 3 *
                // 89 = 267 is cut to the pool's limit. The others take 0 to 22 bytes, and a block
                // of 0 bytes must still have an address.
                const size_t size = i % 10 == 9 ? std::min<size_t>(3 * i, 256) : i % 23;
                const std::span block(static_cast<u8*>(pool.allocate(size)), size);
                ASSERT_NE(block.data(), nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % alignof(u64), 0u);
                EXPECT_EQ(std::ranges::count(block, 0), std::ssize(block));
                // The fill makes an overlap show: a later block on the same bytes would either not
                // read as zero, or wipe the 0xFF that the second loop counts in the earlier one.
                std::ranges::fill(blocks.emplace_back(block), 0xFF);
            }
            for (const std::span<u8> block : blocks)
                EXPECT_EQ(std::ranges::count(block, 0xFF), std::ssize(block));
        }
        // The pool's scope has ended, so everything it took must be back in the heap.
        EXPECT_EQ(heap.outstanding(), 0);
    }
}

TEST(StandInHost, APoolServesNoBlockLargerThanItsBlockSize) {
    for (const host::PoolMode mode : {host::PoolMode::PACKED, host::PoolMode::SEPARATE}) {
        host::Heap heap;
        host::Pool pool(heap, mode, 256, 128);
        EXPECT_NE(pool.allocate(256), nullptr);
        EXPECT_EQ(pool.allocate(257), nullptr);
        // Growth makes later chunks smaller, not the largest block.
        EXPECT_NE(pool.allocate(200), nullptr);
        EXPECT_EQ(heap.requests(), 2u);
    }
}

TEST(StandInHost, EveryKindOfRequestCanFailAndIsAccountedFor) {
    TestHost host;
    const HostContext& context = host.context();
    const HostScanServices& scan = host.scan_services;
    int runs = 0;
    host.fail_each_allocation([&] {
        ++runs;
        void* plain = host_alloc(1, context);
        void* zeroed = host_calloc(1, 1, context);
        HostPool pool = host_create_pool(64, 64, HOST_POOL_FLAGS, context);
        const bool in_pool = pool && host_pool_alloc(pool, 1, context) && host_pool_alloc(pool, 1, context);
        HostHashSet set = scan.hashset_create(&host, context.handle, 8, scan.hashset_item_hash,
                                              scan.hashset_item_equal, nullptr);
        const bool in_set = set && scan.hashset_add(set, "item") > 0;
        // All four kinds of request succeed exactly when the heap refused nothing in this run.
        EXPECT_EQ(plain && zeroed && in_pool && in_set, !host.heap.has_failed());
        EXPECT_GT(host.outstanding(), 0);

        if (set) {
            // The temporary string holds the same letters at another address, so the set must
            // compare contents and not pointers.
            EXPECT_EQ(scan.hashset_find(set, std::string("item").c_str()) != 0, in_set);
            scan.hashset_destroy(set);
        }
        host_destroy_pool(pool, context);
        host_free(zeroed, context);
        host_free(plain, context);
    });
    EXPECT_EQ(runs, 8);
}

TEST(StandInHost, OnlyARuleProgramLoads) {
    host::RulePrograms programs;
    EXPECT_EQ(programs.load({}, "GWF"), 0u);
    const u32 handle = programs.load({}, str(kw_get_builtin_rule_blob()));
    EXPECT_TRUE(programs.bind(handle, nullptr));
    programs.unload(handle);
    EXPECT_FALSE(programs.bind(handle, nullptr));
}

}  // namespace
}  // namespace zq
