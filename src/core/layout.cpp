// Holds the public records to the layout that hosts are compiled against.
#include "zqscript/module.h"

namespace zq {
namespace {

// Slots are known by their byte position in a 32-bit table.
constexpr size_t slot(size_t position) {
    // A slot keeps its number at either pointer width: 0x28c is slot 163, at byte 652 with 4-byte
    // pointers and 1304 with 8-byte ones. Positions must be multiples of 4, since the division
    // rounds down and 0x0a would pass for 0x08.
    return position / 4 * sizeof(void*);
}

// A slot added or dropped ahead of a checked one stops the build. Only positions are compared, so
// a change to a slot's signature goes unnoticed.
static_assert(offsetof(HostInterface, query_interface) == slot(0x04));
static_assert(offsetof(HostInterface, open_interface_instance) == slot(0x08));

// Checked slots need not be neighbours: 0x0c and 0x14 leave one slot between `write` and `seek`,
// which the record has to keep filled.
static_assert(offsetof(HostServices, read) == slot(0x08));
static_assert(offsetof(HostServices, write) == slot(0x0c));
static_assert(offsetof(HostServices, seek) == slot(0x14));
static_assert(offsetof(HostServices, alloc) == slot(0x40));
static_assert(offsetof(HostServices, free) == slot(0x44));
static_assert(offsetof(HostServices, zalloc) == slot(0x48));
static_assert(offsetof(HostServices, pool_alloc) == slot(0x78));
static_assert(offsetof(HostServices, pool_alloc_alt) == slot(0x7c));
static_assert(offsetof(HostServices, create_pool) == slot(0x80));
static_assert(offsetof(HostServices, destroy_pool) == slot(0x84));

// A data record, counted the same way: `name` starts one pointer's width in, at byte 4 or 8.
static_assert(offsetof(HostObjectRecord, name) == slot(0x04));

static_assert(offsetof(HostObjectInfo, get_parent) == slot(0x28));
static_assert(offsetof(HostObjectInfo, get_current_record) == slot(0x60));
static_assert(offsetof(HostObjectInfo, get_entry_info) == slot(0xdc));

static_assert(offsetof(HostScanServices, get_buffer) == slot(0x10));
static_assert(offsetof(HostScanServices, find_bytes) == slot(0x8c));
static_assert(offsetof(HostScanServices, get_size) == slot(0xb8));
static_assert(offsetof(HostScanServices, checksum) == slot(0xd8));
static_assert(offsetof(HostScanServices, is_switched_off) == slot(0x12c));
static_assert(offsetof(HostScanServices, hashset_create) == slot(0x1ec));
static_assert(offsetof(HostScanServices, hashset_destroy) == slot(0x1f0));
static_assert(offsetof(HostScanServices, hashset_add) == slot(0x1f4));
static_assert(offsetof(HostScanServices, hashset_find) == slot(0x1fc));
static_assert(offsetof(HostScanServices, hashset_item_equal) == slot(0x210));
static_assert(offsetof(HostScanServices, hashset_item_hash) == slot(0x228));
static_assert(offsetof(HostScanServices, rules_load) == slot(0x274));
static_assert(offsetof(HostScanServices, rules_unload) == slot(0x278));
static_assert(offsetof(HostScanServices, rules_begin_run) == slot(0x280));
static_assert(offsetof(HostScanServices, rules_end_run) == slot(0x284));
static_assert(offsetof(HostScanServices, rules_run) == slot(0x28c));
static_assert(offsetof(HostScanServices, rules_get_verdict) == slot(0x290));

// Pins the table to the size of 15 pointers: 60 bytes with 4-byte pointers, 120 with 8-byte ones.
static_assert(sizeof(ModuleApi) == 15 * sizeof(void*));
// From here on, sizes and offsets are plain byte counts that must hold at either pointer width.
static_assert(sizeof(ModuleDependency) == 52);
static_assert(sizeof(CallbackInfo) == 40);
static_assert(sizeof(ScanResult) == 80 && offsetof(ScanResult, severity) == 8 &&
              offsetof(ScanResult, name) == 16);
static_assert(offsetof(ModuleInfo, version) == 32 && offsetof(ModuleInfo, build_year) == 48);
static_assert(offsetof(ModuleInfo, reserved) == 56 && offsetof(ModuleInfo, dependencies) == 64);
// Binding with 4-byte pointers alone; at another width the first operand is already true.
static_assert(sizeof(void*) != 4 || (offsetof(ModuleInfo, description) == 68 && sizeof(ModuleInfo) == 140));

}  // namespace
}  // namespace zq
