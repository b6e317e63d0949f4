/*
 * Reaches the host through its function tables, checking that a slot is there before calling it
 * and turning an absent one into null, zero or an error status. host_create_context comes first:
 * it queries the tables and keeps them in a record that the other functions take. That record
 * lives in the host's own memory, so it is freed through the tables it names. Buffers, sizes and
 * switches are asked of a scan instance, opened anew for each question.
 */
#include "core/host.h"

namespace zq {
namespace {

constexpr u32 CHECKSUM_INITIAL = 0xFFFFFFFF;
constexpr u32 FIRST_SWITCH_ID = 2;

// The cast is unchecked, so `Table` must be the type that belongs to `id`.
template <typename Table>
const Table* query_table(HostInterface* iface, HostHandle handle, u32 id) {
    return static_cast<const Table*>(iface->query_interface(iface, handle, id));
}

template <typename Slot, typename Buffer>
u32 transfer(Slot slot, Buffer buffer, u32 element_size, u32 count, HostStream stream,
             const HostContext& host) {
    // Multiplied in 64 bits: 65536 elements of 65536 bytes would wrap to 0 in 32 bits, but here
    // give 2^32 and are refused.
    const u64 size = u64{element_size} * count;
    if (!slot || size == 0 || size > UINT32_MAX) return 0;
    // Stays 0 if the slot reports nothing; the slot's own return value is not looked at.
    u64 done = 0;
    slot(host.iface, host.handle, stream, buffer, size, &done);
    // Capped at the size asked for, then rounded down to whole elements: 10 bytes moved in
    // elements of 4 count as 2. A zero element size has already returned above.
    return static_cast<u32>(std::min(done, size)) / element_size;
}

HostEntry get_parent_entry(const HostContext& host) {
    const auto get_parent = host.object_info->get_parent;
    return get_parent ? get_parent(host.iface, host.handle) : nullptr;
}

}  // namespace

Status host_create_context(HostContext** out, HostInterface* iface, HostHandle handle) {
    if (!iface || !handle) return RES_BAD_ARGUMENT;
    if (!iface->query_interface) return RES_HOST_FAILURE;
    const HostContext context{iface, handle,
                              query_table<HostServices>(iface, handle, HOST_INTERFACE_SERVICES),
                              query_table<HostObjectInfo>(iface, handle, HOST_INTERFACE_OBJECT_INFO),
                              query_table<HostScanServices>(iface, handle, HOST_INTERFACE_SCAN_SERVICES)};
    // Must precede the copy, because host_copy_context allocates through `services`.
    if (!context.services || !context.object_info || !context.scan_services) return RES_HOST_FAILURE;
    return host_copy_context(out, context);
}

Status host_copy_context(HostContext** out, const HostContext& source) {
    auto* copy = static_cast<HostContext*>(host_alloc(sizeof(HostContext), source));
    if (!copy) return RES_OUT_OF_MEMORY;
    *copy = source;
    *out = copy;
    return RES_OK;
}

void host_destroy_context(HostContext* context) {
    // The block being freed holds the very pointers that free it, so host_free gets a copy that
    // outlives the block.
    if (context) host_free(context, HostContext{*context});
}

u32 host_read(void* buffer, u32 element_size, u32 count, HostStream stream, const HostContext& host) {
    return transfer(host.services->read, buffer, element_size, count, stream, host);
}

u32 host_write(const void* buffer, u32 element_size, u32 count, HostStream stream, const HostContext& host) {
    return transfer(host.services->write, buffer, element_size, count, stream, host);
}

i32 host_seek(HostStream stream, u32 offset_low, u32 offset_high, u32 whence, const HostContext& host) {
    const auto seek = host.services->seek;
    return seek ? seek(host.iface, host.handle, stream, offset_low, offset_high, whence) : -1;
}

void* host_alloc(size_t size, const HostContext& host) {
    const auto alloc = host.services->alloc;
    // The slot takes a 32-bit size; without the range check the cast would turn 0x1'0000'0010 into
    // a request for 16 bytes.
    if (!alloc || !std::in_range<u32>(size)) return nullptr;
    return alloc(host.iface, host.handle, static_cast<u32>(size), 0);
}

void* host_calloc(size_t count, size_t size, const HostContext& host) {
    const auto zalloc = host.services->zalloc;
    u32 total = 0;
    // The builtin checks the exact product against the 32-bit `total`, so 65536 times 65536 is
    // refused even where size_t has 64 bits.
    if (!zalloc || __builtin_mul_overflow(count, size, &total)) return nullptr;
    return zalloc(host.iface, host.handle, total, 0);
}

void* host_realloc(void* old_block, size_t size, size_t keep, const HostContext& host) {
    // Allocated before the old block is freed, so on failure the caller still owns the old one.
    // Bytes past the kept ones are zero. `keep` must not exceed the old block's size, which is
    // unknown here.
    void* block = host_calloc(1, size, host);
    if (block && old_block) {
        std::memcpy(block, old_block, std::min(keep, size));
        host_free(old_block, host);
    }
    return block;
}

void host_free(void* block, const HostContext& host) {
    if (block && host.services->free) host.services->free(host.iface, host.handle, block);
}

HostPool host_create_pool(u32 block_size, u32 growth, u32 flags, const HostContext& host) {
    const auto create_pool = host.services->create_pool;
    return create_pool ? create_pool(host.iface, host.handle, block_size, growth, flags) : nullptr;
}

void* host_pool_alloc(HostPool pool, size_t size, const HostContext& host) {
    const auto pool_alloc = host.services->pool_alloc;
    if (!pool_alloc || !std::in_range<u32>(size)) return nullptr;
    return pool_alloc(pool, static_cast<u32>(size));
}

void host_destroy_pool(HostPool pool, const HostContext& host) {
    if (pool && host.services->destroy_pool) host.services->destroy_pool(pool);
}

HostScanHandle host_open_scan_instance(const HostContext& host) {
    return host_open_scan_instance_for(nullptr, host);
}

HostScanHandle host_open_scan_instance_for(HostEntry entry, const HostContext& host) {
    const auto open = host.iface->open_interface_instance;
    if (!open) return nullptr;
    // Without an entry, the instance is opened for the context's own handle.
    return open(host.iface, entry ? entry : host.handle, HOST_INTERFACE_SCAN_SERVICES,
                HOST_SCAN_SERVICES_VERSION);
}

Status host_get_buffer(TextSpan* out, u32 which, const HostContext& host) {
    if (!host.scan_services->get_buffer) return RES_BAD_ARGUMENT;
    HostScanHandle scan = host_open_scan_instance(host);
    if (!scan) return RES_HOST_FAILURE;
    // The length is capped while still 64 bits wide, before it narrows to i32. A null pointer gets
    // length 0 whatever the host reported, and the status is still RES_OK, so callers must look at
    // the span.
    u64 length = 0;
    const u8* bytes = host.scan_services->get_buffer(scan, which, &length);
    *out = {bytes, bytes ? static_cast<i32>(std::min<u64>(length, HOST_BUFFER_MAX)) : 0};
    return RES_OK;
}

Status host_get_object_name(const wchar_t** out, const HostContext& host) {
    const auto get_record = host.object_info->get_current_record;
    if (!get_record) return RES_BAD_ARGUMENT;
    // A missing record also ends in RES_OK, so a caller must set `*out` beforehand to tell the two
    // apart.
    if (const HostObjectRecord* record = get_record(host.iface, host.handle)) *out = record->name;
    return RES_OK;
}

Status host_get_container_info(ContainerInfo* out, const HostContext& host) {
    const auto get_info = host.object_info->get_entry_info;
    HostEntry entry = get_parent_entry(host);
    if (!entry || !get_info) return RES_HOST_FAILURE;
    return get_info(host.iface, entry, &out->value, &out->kind, &out->type_name) == 0 ? RES_OK
                                                                                      : RES_HOST_FAILURE;
}

Status host_get_parent_size(u64* out, const HostContext& host) {
    const auto get_size = host.scan_services->get_size;
    HostEntry entry = get_parent_entry(host);
    HostScanHandle scan = entry ? host_open_scan_instance_for(entry, host) : nullptr;
    u64 size = 0;
    // Read as signed, a size above INT64_MAX is negative, so all 64 bits set counts as -1 and
    // fails, as does a size of 0. `*out` is written only on success.
    if (!scan || !get_size || get_size(scan, &size) != 0 || static_cast<i64>(size) <= 0)
        return RES_HOST_FAILURE;
    *out = size;
    return RES_OK;
}

u32 host_get_checksum(TextSpan text, const HostContext& host) {
    const auto checksum = host.scan_services->checksum;
    return checksum ? checksum(CHECKSUM_INITIAL, text.ptr, static_cast<u32>(text.len)) : 0;
}

bool host_is_switched_off(u32 id, const HostContext& host) {
    const auto is_switched_off = host.scan_services->is_switched_off;
    // A host that lacks the slot, or opens no scan instance, leaves every id switched on.
    if (id < FIRST_SWITCH_ID || !is_switched_off) return false;
    HostScanHandle scan = host_open_scan_instance(host);
    return scan && is_switched_off(scan, SWITCH_QUERY_CLASS, id) != 0;
}

}  // namespace zq
