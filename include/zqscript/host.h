// What a host provides. The module calls no operating-system service: everything goes through these tables.
//
// Each table is an array of pointers with a fixed slot order. The module never touches a `reserved` slot,
// whose name gives the index of its first entry.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Handles that mean something to the host alone.
typedef void* HostHandle;
typedef void* HostStream;
typedef void* HostPool;
typedef void* HostEntry;
typedef void* HostScanHandle;
typedef void* HostHashSet;
typedef void* HostRuleRun;

enum { HOST_INTERFACE_OBJECT_INFO = 0, HOST_INTERFACE_SERVICES = 1, HOST_INTERFACE_SCAN_SERVICES = 12 };
enum { HOST_SCAN_SERVICES_VERSION = 3 };
enum { HOST_SEEK_SET = 0 };
enum { HOST_POOL_FLAGS = 1 };  // passed for every pool that the module creates
enum { HOST_BUFFER_HEAD = 1, HOST_BUFFER_TAIL = 2 };
enum { HOST_BUFFER_MAX = 20480 };
enum { SWITCH_QUERY_CLASS = 3 };

typedef struct HostInterface HostInterface;
struct HostInterface {
    void* reserved_0[1];
    // The table with that HOST_INTERFACE_ id, or null.
    void* (*query_interface)(HostInterface*, HostHandle, uint32_t id);
    // The scan services of the current object (given the handle) or of a container entry, or null.
    HostScanHandle (*open_interface_instance)(HostInterface*, void* handle_or_entry, uint32_t id,
                                              uint32_t version);
};

typedef struct HostServices {
    void* reserved_0[2];
    // Both tell the bytes moved through `done`. Their result is ignored.
    int32_t (*read)(HostInterface*, HostHandle, HostStream, void* buffer, uint64_t size, uint64_t* done);
    int32_t (*write)(HostInterface*, HostHandle, HostStream, const void* buffer, uint64_t size,
                     uint64_t* done);
    void* reserved_4[1];
    // 0 when done, -1 on failure.
    int32_t (*seek)(HostInterface*, HostHandle, HostStream, uint32_t offset_low, uint32_t offset_high,
                    uint32_t whence);
    void* reserved_6[10];
    void* (*alloc)(HostInterface*, HostHandle, uint32_t size, uint32_t flags);
    void (*free)(HostInterface*, HostHandle, void* block);
    void* (*zalloc)(HostInterface*, HostHandle, uint32_t size, uint32_t flags);
    void* reserved_19[11];
    // Zero-filled memory, aligned for a pointer or a 64-bit number, that goes only with the whole pool.
    void* (*pool_alloc)(HostPool, uint32_t size);
    void* (*pool_alloc_alt)(HostPool, uint32_t size);  // never called
    HostPool (*create_pool)(HostInterface*, HostHandle, uint32_t block_size, uint32_t growth, uint32_t flags);
    void (*destroy_pool)(HostPool);
} HostServices;

typedef struct HostObjectRecord {
    void* reserved_0[1];
    const wchar_t* name;  // the object's name inside its container
} HostObjectRecord;

typedef struct HostObjectInfo {
    void* reserved_0[10];
    // The container entry that holds the current object (given the handle) or another entry; null at the top.
    // Every scanned object needs one.
    HostEntry (*get_parent)(HostInterface*, void* handle_or_entry);
    void* reserved_11[13];
    const HostObjectRecord* (*get_current_record)(HostInterface*, HostHandle);
    void* reserved_25[30];
    // 0 when the three outputs were written.
    int32_t (*get_entry_info)(HostInterface*, HostEntry, uint32_t* value, uint32_t* kind,
                              const char** type_name);
} HostObjectInfo;

typedef struct HeuristicsBridge HeuristicsBridge;

// How the host's rule engine reads the variables of a scan and reports. Each callback sets `*missing` to 0
// when it knows the id, else to 1. None may be called after rules_end_run.
typedef struct HeuristicsCallbacks {
    uint32_t version;
    uint32_t (*get_scalar)(HeuristicsBridge*, uint32_t id, uint32_t* missing);
    const char* (*get_string)(HeuristicsBridge*, uint32_t id, uint32_t* length, uint32_t* missing);
    int32_t (*function_value)(HeuristicsBridge*, uint32_t id, const char* argument, uint32_t unused,
                              uint32_t* missing);
    // 1 to go on, 0 to stop.
    uint32_t (*report)(HeuristicsBridge*, uint32_t detection_number, const char* name);
} HeuristicsCallbacks;

typedef uint32_t (*HostItemHash)(const void* item);
typedef int32_t (*HostItemEqual)(const void* left, const void* right);

typedef struct HostScanServices {
    void* reserved_0[4];
    // The first or last bytes of the object, at most HOST_BUFFER_MAX.
    const uint8_t* (*get_buffer)(HostScanHandle, uint32_t which, uint64_t* length);
    void* reserved_5[30];
    // The offset of the first occurrence, negative when there is none.
    int32_t (*find_bytes)(const uint8_t* data, const uint8_t* pattern, uint32_t pattern_length,
                          uint32_t start, uint32_t data_length);
    void* reserved_36[10];
    // 0 when the size was written.
    int32_t (*get_size)(HostScanHandle, uint64_t* size);
    void* reserved_47[7];
    uint32_t (*checksum)(uint32_t initial, const uint8_t* data, uint32_t length);
    void* reserved_55[20];
    // Non-zero when that detection number or stage is switched off.
    int32_t (*is_switched_off)(HostScanHandle, uint32_t query_class, uint32_t id);
    void* reserved_76[47];
    HostHashSet (*hashset_create)(HostInterface*, HostHandle, uint32_t capacity, HostItemHash, HostItemEqual,
                                  void* owner);
    void (*hashset_destroy)(HostHashSet);
    // Above 0 when added. The set keeps the pointer, not a copy.
    int32_t (*hashset_add)(HostHashSet, const char* item);
    void* reserved_126[1];
    // Non-zero when present.
    int32_t (*hashset_find)(HostHashSet, const char* item);
    void* reserved_128[4];
    HostItemEqual hashset_item_equal;
    void* reserved_133[5];
    HostItemHash hashset_item_hash;
    void* reserved_139[18];
    // 0 when loaded. The host copies the callbacks during the call.
    int32_t (*rules_load)(HostInterface*, HostHandle, const HeuristicsCallbacks*, const uint8_t* program,
                          uint32_t size, uint32_t* rules);
    void (*rules_unload)(HostInterface*, HostHandle, uint32_t rules);
    void* reserved_159[1];
    // Null on failure. The bridge is the first argument of every callback of the run.
    HostRuleRun (*rules_begin_run)(HostInterface*, HostHandle, uint32_t rules, HeuristicsBridge*);
    void (*rules_end_run)(HostRuleRun);
    void* reserved_162[1];
    int32_t (*rules_run)(HostRuleRun);
    // Non-zero to suppress the detections of this scan.
    int32_t (*rules_get_verdict)(HostRuleRun);
} HostScanServices;

#ifdef __cplusplus
}
#endif
