#include "host/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace zq::host {
namespace {

constexpr size_t POOL_ALIGNMENT = sizeof(uint64_t);
// Keeps the sums below from wrapping on a 32-bit build.
constexpr size_t POOL_BLOCK_MAX = PTRDIFF_MAX / 2;

}  // namespace

void* Heap::allocate(size_t size) {
    return admit() ? count_block(std::malloc(size)) : nullptr;
}

void* Heap::allocate_zeroed(size_t size) {
    return admit() ? count_block(std::calloc(1, size)) : nullptr;
}

void Heap::release(void* block) {
    if (block) --outstanding_;
    std::free(block);
}

bool Heap::admit() {
    return ++requests_ != failing_request_;
}

void Heap::fail_request(uint64_t n) {
    failing_request_ = n == 0 ? 0 : requests_ + n;
}

bool Heap::has_failed() const {
    return failing_request_ != 0 && requests_ >= failing_request_;
}

void* Heap::count_block(void* block) {
    if (block) ++outstanding_;
    return block;
}

Pool::Pool(Heap& heap, PoolMode mode, size_t block_size, size_t growth)
    : heap_(heap), mode_(mode), block_size_(block_size), next_chunk_size_(block_size), growth_(growth) {}

Pool::~Pool() {
    while (last_chunk_) heap_.release(std::exchange(last_chunk_, last_chunk_->previous));
}

// Blocks are cleared one by one, since most of a chunk is never used for a small object.
void* Pool::allocate(size_t size) {
    if (size > block_size_ || size > POOL_BLOCK_MAX) return nullptr;
    std::byte* block = mode_ == PoolMode::PACKED ? take(size) : add_chunk(size);
    return block ? std::memset(block, 0, size) : nullptr;
}

std::byte* Pool::add_chunk(size_t size) {
    void* memory = heap_.allocate(sizeof(Chunk) + size);
    if (!memory) return nullptr;
    last_chunk_ = new (memory) Chunk{last_chunk_};
    return reinterpret_cast<std::byte*>(last_chunk_ + 1);
}

std::byte* Pool::take(size_t size) {
    const size_t padded = (std::max<size_t>(size, 1) + POOL_ALIGNMENT - 1) / POOL_ALIGNMENT * POOL_ALIGNMENT;
    if (padded > free_size_) {
        // A large block gets a chunk of its own, so that the rest of the current one is not lost.
        if (padded > next_chunk_size_ / 4) return add_chunk(padded);
        std::byte* chunk = add_chunk(next_chunk_size_);
        if (!chunk) return nullptr;
        free_ = chunk;
        free_size_ = std::exchange(next_chunk_size_, growth_);
    }
    free_size_ -= padded;
    return std::exchange(free_, free_ + padded);
}

}  // namespace zq::host
