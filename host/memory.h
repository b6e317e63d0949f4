// The stand-in host's memory: a heap that keeps count and can be made to fail, and pools on top of it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zq::host {

// Any number of threads may use one heap.
class Heap {
public:
    // Null when refused. Only allocate_zeroed clears the block.
    void* allocate(size_t size);
    void* allocate_zeroed(size_t size);
    void release(void* block);

    // Counts a request for memory that is kept elsewhere. False when it is the one to fail.
    bool admit();

    // Refuses the n-th request from now, counting from 1, and no other. 0 refuses none.
    void fail_request(uint64_t n);
    // Whether the request chosen by fail_request has come.
    bool has_failed() const;

    uint64_t requests() const { return requests_; }
    // Blocks handed out and not given back.
    int64_t outstanding() const { return outstanding_; }

private:
    void* count_block(void* block);

    std::atomic<uint64_t> requests_ = 0;
    std::atomic<uint64_t> failing_request_ = 0;
    std::atomic<int64_t> outstanding_ = 0;
};

enum class PoolMode {
    PACKED,    // blocks are cut from large chunks: fast
    SEPARATE,  // each block is a heap request of its exact size: it can fail, and a sanitizer sees its ends
};

// Zero-filled blocks that are all released with the pool. It takes no memory before its first block, and it
// refuses a block larger than the block size it was made with, as hosts may.
class Pool {
public:
    Pool(Heap& heap, PoolMode mode, size_t block_size, size_t growth);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool();

    void* allocate(size_t size);
    Heap& heap() const { return heap_; }

private:
    struct alignas(uint64_t) Chunk {
        Chunk* previous;
    };

    std::byte* add_chunk(size_t size);
    std::byte* take(size_t size);

    Heap& heap_;
    PoolMode mode_;
    size_t block_size_;
    size_t next_chunk_size_;
    size_t growth_;
    Chunk* last_chunk_ = nullptr;
    std::byte* free_ = nullptr;
    size_t free_size_ = 0;
};

}  // namespace zq::host
