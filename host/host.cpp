/*
 * Fills the function tables through which the module reaches its host, from streams and memory to
 * hash sets and rule programs. The Host constructor installs the slots, and query_table and
 * open_instance give the module access to them. The slots are plain functions or lambdas without
 * captures, so they find what state they need through their arguments: the Host behind the
 * interface pointer, or the stream, pool, set or run behind an opaque handle. Pools, sets and runs
 * are built in blocks of the Host's heap and go back to it through their matching destroy or end
 * slot.
 */
#include "host/host.h"

#include <cstring>
#include <new>
#include <unordered_set>

#include "host/crc32.h"

namespace zq::host {
namespace {

// Gives null when the heap refuses the block. The braces serve classes with a constructor as well
// as the plain aggregate RuleRun, whose verdict then keeps its default.
template <typename T, typename... Arguments>
T* create(Heap& heap, Arguments&&... arguments) {
    void* memory = heap.allocate(sizeof(T));
    return memory ? new (memory) T{std::forward<Arguments>(arguments)...} : nullptr;
}

// Only for items from create, with the same heap. Callers fetch the heap reference from the item
// before its destructor runs; it names the Host's heap, not a part of the item, so it still holds
// for the release.
template <typename T>
void destroy(Heap& heap, T* item) {
    item->~T();
    heap.release(item);
}

// Hands out the addresses of the Host's own tables rather than copies, so a slot replaced later is
// seen through a pointer obtained earlier. An unknown id gives null.
void* query_table(HostInterface* iface, HostHandle, uint32_t id) {
    Host& host = Host::from(iface);
    switch (id) {
        case HOST_INTERFACE_SERVICES: return &host.services;
        case HOST_INTERFACE_OBJECT_INFO: return &host.object_info;
        case HOST_INTERFACE_SCAN_SERVICES: return &host.scan_services;
        default: return nullptr;
    }
}

// The instance is the entry itself, which is why the scan service slots can cast their handle
// straight back to an Entry or an Object. Another id or version gives null.
HostScanHandle open_instance(HostInterface*, void* entry, uint32_t id, uint32_t version) {
    return id == HOST_INTERFACE_SCAN_SERVICES && version == HOST_SCAN_SERVICES_VERSION ? entry : nullptr;
}

void add_streams(HostServices& table) {
    // Reading and writing both return 0 whatever happens, so a short transfer shows only in the
    // count stored through done.
    table.read = [](HostInterface*, HostHandle, HostStream stream, void* buffer, uint64_t size,
                    uint64_t* done) {
        *done = static_cast<Stream*>(stream)->read(buffer, static_cast<size_t>(size));
        return 0;
    };
    table.write = [](HostInterface*, HostHandle, HostStream stream, const void* buffer, uint64_t size,
                     uint64_t* done) {
        *done = static_cast<Stream*>(stream)->append(buffer, static_cast<size_t>(size));
        return 0;
    };
    table.seek = [](HostInterface*, HostHandle, HostStream stream, uint32_t low, uint32_t high,
                    uint32_t whence) {
        // Only absolute positions are accepted. The high half is widened before the shift, since
        // shifting a 32-bit value by 32 is undefined: high 1 and low 5 give 4294967301.
        return whence == HOST_SEEK_SET && static_cast<Stream*>(stream)->seek(uint64_t{high} << 32 | low) ? 0
                                                                                                         : -1;
    };
}

void add_memory(HostServices& table) {
    table.alloc = [](HostInterface* iface, HostHandle, uint32_t size, uint32_t) {
        return Host::from(iface).heap.allocate(size);
    };
    table.zalloc = [](HostInterface* iface, HostHandle, uint32_t size, uint32_t) {
        return Host::from(iface).heap.allocate_zeroed(size);
    };
    table.free = [](HostInterface* iface, HostHandle, void* block) { Host::from(iface).heap.release(block); };

    table.create_pool = [](HostInterface* iface, HostHandle, uint32_t block_size, uint32_t growth,
                           uint32_t) -> HostPool {
        Host& host = Host::from(iface);
        // The heap appears twice: once to hold the Pool object, and once for the Pool to draw its
        // chunks from.
        return create<Pool>(host.heap, host.heap, host.pool_mode, block_size, growth);
    };
    table.pool_alloc = [](HostPool pool, uint32_t size) { return static_cast<Pool*>(pool)->allocate(size); };
    table.pool_alloc_alt = table.pool_alloc;
    // The Pool's destructor releases its chunks before the Pool's own block goes, so blocks from
    // pool_alloc need no release of their own.
    table.destroy_pool = [](HostPool handle) {
        auto* pool = static_cast<Pool*>(handle);
        destroy(pool->heap(), pool);
    };
}

void add_containers(HostObjectInfo& table) {
    table.get_parent = [](HostInterface*, void* entry) -> HostEntry {
        return static_cast<Entry*>(entry)->parent;
    };
    table.get_current_record = [](HostInterface*, HostHandle handle) {
        return Object::from(handle).record();
    };
    table.get_entry_info = [](HostInterface*, HostEntry handle, uint32_t* value, uint32_t* kind,
                              const char** type_name) {
        const Entry& entry = *static_cast<Entry*>(handle);
        *value = 0;
        *kind = entry.kind;
        *type_name = entry.type_name;
        return 0;
    };
}

// The module asks a container only for its size, so the other slots can take their handle for an Object.
void add_object_queries(HostScanServices& table) {
    table.get_size = [](HostScanHandle entry, uint64_t* size) {
        *size = static_cast<Entry*>(entry)->size;
        return 0;
    };
    table.get_buffer = [](HostScanHandle handle, uint32_t which, uint64_t* length) {
        Object& object = Object::from(handle);
        // Any selector other than HOST_BUFFER_HEAD gets the tail.
        const std::span<const uint8_t> bytes = which == HOST_BUFFER_HEAD ? object.head() : object.tail();
        *length = bytes.size();
        return bytes.data();
    };
    table.is_switched_off = [](HostScanHandle handle, uint32_t query_class, uint32_t id) -> int32_t {
        return query_class == SWITCH_QUERY_CLASS && Object::from(handle).is_switched_off(id);
    };
}

// The result counts from the beginning of data, not from start: looking for "ab" in "abxxxxab"
// from 4 gives 6.
int32_t find_bytes(const uint8_t* data, const uint8_t* pattern, uint32_t pattern_length, uint32_t start,
                   uint32_t data_length) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (start >= data_length) return -1;
    const void* hit = memmem(data + start, data_length - start, pattern, pattern_length);
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - data) : -1;
}

// Holds the caller's pointers, not copies of the strings, so an item must stay alive and unchanged
// while it is in the set. The heap is kept because the add and destroy slots receive no interface
// pointer. The nodes come from the standard allocator, so the heap's count of outstanding blocks
// covers the HashSet itself but not its members.
struct HashSet {
    HashSet(Heap& owner, HostItemHash hash, HostItemEqual equal) : heap(owner), items(0, hash, equal) {}

    Heap& heap;
    std::unordered_set<const void*, HostItemHash, HostItemEqual> items;
};

void add_hash_sets(HostScanServices& table) {
    // Hashes the characters up to the zero byte, so that strings which strcmp finds equal also
    // hash alike, whatever their addresses.
    table.hashset_item_hash = [](const void* item) {
        return static_cast<uint32_t>(std::hash<std::string_view>()(static_cast<const char*>(item)));
    };
    table.hashset_item_equal = [](const void* left, const void* right) -> int32_t {
        return std::strcmp(static_cast<const char*>(left), static_cast<const char*>(right)) == 0;
    };
    // The capacity is passed over: nearly every set stays empty.
    table.hashset_create = [](HostInterface* iface, HostHandle, uint32_t, HostItemHash hash,
                              HostItemEqual equal, void*) -> HostHashSet {
        Heap& heap = Host::from(iface).heap;
        return create<HashSet>(heap, heap, hash, equal);
    };
    table.hashset_destroy = [](HostHashSet handle) {
        auto* set = static_cast<HashSet*>(handle);
        destroy(set->heap, set);
    };
    table.hashset_add = [](HostHashSet handle, const char* item) {
        auto* set = static_cast<HashSet*>(handle);
        // The heap does not supply the node, so the request is counted by hand; this lets a
        // planned failure fall on an insertion too.
        if (!set->heap.admit()) return 0;
        try {
            // Whether the item was new is ignored: a duplicate also returns 1, and 0 means only
            // that memory was refused or ran out.
            set->items.insert(item);
            return 1;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    };
    table.hashset_find = [](HostHashSet set, const char* item) -> int32_t {
        return static_cast<HashSet*>(set)->items.contains(item);
    };
}

// Carries the verdict from rules_run to rules_get_verdict, which are separate calls on the same
// handle. Until a rule function has run, it is KEEP.
struct RuleRun {
    Host& host;
    RuleScan scan;
    RuleVerdict verdict = RuleVerdict::KEEP;
};

void add_rule_engine(HostScanServices& table) {
    table.rules_load = [](HostInterface* iface, HostHandle, const HeuristicsCallbacks* callbacks,
                          const uint8_t* program, uint32_t size, uint32_t* rules) {
        *rules = Host::from(iface).programs.load(*callbacks, {reinterpret_cast<const char*>(program), size});
        // An id of 0 stands for a program that was not loaded.
        return *rules != 0 ? 0 : -1;
    };
    table.rules_unload = [](HostInterface* iface, HostHandle, uint32_t rules) {
        Host::from(iface).programs.unload(rules);
    };
    table.rules_begin_run = [](HostInterface* iface, HostHandle, uint32_t rules,
                               HeuristicsBridge* bridge) -> HostRuleRun {
        Host& host = Host::from(iface);
        const std::optional<RuleScan> scan = host.programs.bind(rules, bridge);
        // Null has two causes here: bind found nothing to run, or the heap refused the block.
        return scan ? create<RuleRun>(host.heap, host, *scan) : nullptr;
    };
    table.rules_run = [](HostRuleRun handle) {
        auto* run = static_cast<RuleRun*>(handle);
        // A Host without a rule function still completes the run successfully, with the verdict
        // left at KEEP.
        if (run->host.rules) run->verdict = run->host.rules(run->scan);
        return 0;
    };
    table.rules_get_verdict = [](HostRuleRun run) -> int32_t {
        return static_cast<RuleRun*>(run)->verdict == RuleVerdict::SUPPRESS;
    };
    table.rules_end_run = [](HostRuleRun handle) {
        auto* run = static_cast<RuleRun*>(handle);
        destroy(run->host.heap, run);
    };
}

}  // namespace

// The tables start out zeroed, and a slot assigned after construction replaces the one installed
// here.
Host::Host(PoolMode mode) : HostInterface{}, services{}, object_info{}, scan_services{}, pool_mode(mode) {
    query_interface = query_table;
    open_interface_instance = open_instance;
    add_streams(services);
    add_memory(services);
    add_containers(object_info);
    add_object_queries(scan_services);
    scan_services.find_bytes = find_bytes;
    scan_services.checksum = crc32;
    add_hash_sets(scan_services);
    add_rule_engine(scan_services);
}

}  // namespace zq::host
