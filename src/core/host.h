// The module's one way to the host's tables. A missing table or slot gives the answer of a failed call.
#pragma once

#include <span>
#include <type_traits>
#include <utility>

#include "core/span.h"
#include "zqscript/host.h"

namespace zq {

struct HostContext {
    HostInterface* iface;
    HostHandle handle;
    const HostServices* services;
    const HostObjectInfo* object_info;
    const HostScanServices* scan_services;
};

struct ContainerInfo {
    u32 value;
    u32 kind;
    const char* type_name;
};

// Asks the host for its three tables; RES_HOST_FAILURE when one is missing.
Status host_create_context(HostContext** out, HostInterface* iface, HostHandle handle);
Status host_copy_context(HostContext** out, const HostContext& source);
void host_destroy_context(HostContext* context);

// Both answer the number of whole elements moved, never more than `count`.
u32 host_read(void* buffer, u32 element_size, u32 count, HostStream stream, const HostContext& host);
u32 host_write(const void* buffer, u32 element_size, u32 count, HostStream stream, const HostContext& host);
// 0 when done.
i32 host_seek(HostStream stream, u32 offset_low, u32 offset_high, u32 whence, const HostContext& host);

// Null when the host has no memory or the size does not fit 32 bits. Only host_alloc does not zero.
void* host_alloc(size_t size, const HostContext& host);
void* host_calloc(size_t count, size_t size, const HostContext& host);
// A new block with the first `keep` bytes of the old one, which is freed unless the allocation fails.
void* host_realloc(void* old_block, size_t size, size_t keep, const HostContext& host);
// Accepts null, as does host_destroy_pool.
void host_free(void* block, const HostContext& host);

HostPool host_create_pool(u32 block_size, u32 growth, u32 flags, const HostContext& host);
void* host_pool_alloc(HostPool pool, size_t size, const HostContext& host);
void host_destroy_pool(HostPool pool, const HostContext& host);

HostScanHandle host_open_scan_instance(const HostContext& host);
HostScanHandle host_open_scan_instance_for(HostEntry entry, const HostContext& host);

// The object's head or tail, cut to HOST_BUFFER_MAX bytes. Its pointer is null when the host has none.
// RES_BAD_ARGUMENT when the host has no get_buffer, RES_HOST_FAILURE when it opens no scan instance.
Status host_get_buffer(TextSpan* out, u32 which, const HostContext& host);
// Leaves `*out` alone when the host has no record of the object; RES_BAD_ARGUMENT when it has no
// get_current_record.
Status host_get_object_name(const wchar_t** out, const HostContext& host);
Status host_get_container_info(ContainerInfo* out, const HostContext& host);
Status host_get_parent_size(u64* out, const HostContext& host);
u32 host_get_checksum(TextSpan text, const HostContext& host);
// Ids 0 and 1 are always on.
bool host_is_switched_off(u32 id, const HostContext& host);

// Zero-filled records. No constructor or destructor runs, so all-zero must be a T's initial state.
template <typename T>
T* host_new(const HostContext& host, size_t count = 1) {
    static_assert(std::is_trivially_destructible_v<T>);
    return static_cast<T*>(host_calloc(count, sizeof(T), host));
}

template <typename T>
T* pool_new(HostPool pool, const HostContext& host, size_t count = 1) {
    static_assert(std::is_trivially_destructible_v<T>);
    if (count > UINT32_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(host_pool_alloc(pool, count * sizeof(T), host));
}

// A zero-filled array that goes back to the host on every path. False, and empty, when it could not be had.
template <typename T>
class HostArray {
public:
    HostArray(i32 count, const HostContext& host)
        : host_(host),
          items_(count > 0 ? host_new<T>(host, static_cast<size_t>(count)) : nullptr),
          count_(items_ ? count : 0) {}
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;
    ~HostArray() { host_free(items_, host_); }

    explicit operator bool() const { return items_ != nullptr; }
    T* data() const { return items_; }
    i32 size() const { return count_; }
    T* begin() const { return items_; }
    T* end() const { return items_ + count_; }
    T& operator[](i32 index) const { return items_[index]; }

private:
    const HostContext& host_;
    T* items_;
    i32 count_;
};

// Runs an action when the scope ends, unless dismissed.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) action_();
    }

    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

}  // namespace zq
