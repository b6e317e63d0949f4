// The library's outer face. Each entry point checks its pointers and hands the work on.
#include "module/categories.h"
#include "module/decode_driver.h"
#include "module/instance.h"
#include "module/scan_driver.h"
#include "module/switches.h"

namespace zq {
namespace {

constexpr u32 ABI_VERSION = 1;
// Fills the reserved words of the module record and the last field of each dependency row.
constexpr u32 UNSET = 0xFFFFFFFF;

constexpr ModuleDependency MODULE_DEPENDENCIES[] = {
    {"ZQSCN", 8, 3, 4, {UNSET, UNSET}},  {"ZQCORE", 8, 3, 9, {UNSET, UNSET}},
    {"ZQPACK", 8, 2, 9, {UNSET, UNSET}}, {"ZQHELP", 8, 1, 16, {UNSET, UNSET}},
    {"ZQHEUR", 8, 1, 2, {UNSET, UNSET}}, {"", 0, 0, 0, {UNSET, UNSET}},
};

constexpr ModuleInfo MODULE_INFO = {
    .name = "ZQSCRIPT",
    .version = {8, 3, 4, 50},
    .build_year = 2018,
    .build_month = 3,
    .build_day = 7,
    .build_hour = 18,
    .build_minute = 56,
    .build_second = 10,
    .padding = 0,
    .reserved = {UNSET, UNSET},
    .dependencies = MODULE_DEPENDENCIES,
    .description = "Quorvexus script detection module",
    .unused = {},
};

// Calls `build` with a context that lasts for that call.
template <typename Build>
Status with_host(HostInterface* iface, HostHandle handle, Build build) {
    HostContext* host = nullptr;
    ZQ_TRY(host_create_context(&host, iface, handle));
    // Set up only once creation has succeeded, so a failed creation returns above with nothing to
    // release. The context goes away when `build` returns, on success and failure alike, so
    // whatever outlives the call needs a copy of its own, such as the one scan_build_instance
    // makes.
    const ScopeExit release([host] { host_destroy_context(host); });
    return build(*host);
}

Status module_create_engine(ModuleEngine** out, HostInterface* iface, HostHandle handle) {
    if (!out || !iface || !handle) return RES_BAD_ARGUMENT;
    return with_host(iface, handle,
                     [out](const HostContext& host) { return module_build_engine(out, host); });
}

Status module_get_version(u32 out[4]) {
    if (!out) return RES_BAD_ARGUMENT;
    // Writes 8, 3, 4 and 50. The bound in the parameter is not enforced by the language, so the
    // caller must supply room for four values.
    std::ranges::copy(MODULE_INFO.version, out);
    return RES_OK;
}

Status module_get_category_list(ModuleEngine* engine, CategoryNode** out) {
    return engine && out ? module_build_category_list(out, *engine->host) : RES_BAD_ARGUMENT;
}

// The nodes go back through the engine's own host context, the one they were built with. The list
// must therefore be freed with the same engine, and before that engine is destroyed.
Status module_free_category_list(ModuleEngine* engine, CategoryNode* list) {
    if (!engine || !list) return RES_BAD_ARGUMENT;
    module_free_category_nodes(list, *engine->host);
    return RES_OK;
}

Status module_set_switch_list(ModuleEngine* engine, const u32* ids, u32 count) {
    // A null `ids` is refused even when `count` is 0. The flags are written to the engine, not to
    // an instance.
    return engine && ids ? module_set_switch_flags(*engine->switches, {ids, count}) : RES_BAD_ARGUMENT;
}

Status module_create_instance(ModuleEngine* engine, HostInterface* iface, HostHandle handle,
                              HostStream object, u32 size_low, u32 size_high, const wchar_t* object_name,
                              ScanInstance** out) {
    // `object_name` is not tested here and goes on as given, null included.
    if (!engine || !iface || !handle || !object || !out) return RES_BAD_ARGUMENT;
    return with_host(iface, handle, [&](const HostContext& host) {
        return scan_build_instance(*engine, object, size_low, size_high, object_name, out, host);
    });
}

Status module_set_instance_option(ScanInstance* instance, u32 option, u32 value) {
    // Another option gives RES_BAD_ARGUMENT, while a mode above REPORT_MODE_ALL gives
    // RES_OUT_OF_RANGE from the setter. The old mode stays in both cases.
    return instance && option == OPTION_REPORT_MODE ? scan_set_report_mode(*instance, value)
                                                    : RES_BAD_ARGUMENT;
}

Status module_get_instance_option(ScanInstance* instance, u32 option, u32* out) {
    if (!instance || option != OPTION_REPORT_MODE || !out) return RES_BAD_ARGUMENT;
    *out = instance->report_mode;
    return RES_OK;
}

Status module_scan(ScanInstance* instance, ScanResult* out) {
    // A status other than RES_OK need not be a failure, since RES_DETECTED reports a written
    // detection.
    return instance && out ? scan_object(*instance, *out) : RES_BAD_ARGUMENT;
}

Status module_destroy_instance(ScanInstance* instance) {
    if (!instance) return RES_BAD_ARGUMENT;
    scan_free_instance(instance);
    return RES_OK;
}

Status module_get_instance_type(ScanInstance* instance, u32 out[5]) {
    if (!instance || !out) return RES_BAD_ARGUMENT;
    scan_get_type_name(*instance, out);
    return RES_OK;
}

Status module_set_callback(ScanInstance* instance, u32 index, HostCallback fn, void* user) {
    return instance ? scan_set_callback_entry(*instance->callbacks, index, fn, user) : RES_BAD_ARGUMENT;
}

Status module_clear_callback(ScanInstance* instance, u32 index) {
    return instance ? scan_clear_callback_entry(*instance->callbacks, index) : RES_BAD_ARGUMENT;
}

Status module_decode_encoded_script(ScanInstance* instance, u32, HostStream output) {
    // The unnamed second argument is ignored, whatever its value.
    return instance && output ? scan_decode_encoded_script(*instance, output) : RES_BAD_ARGUMENT;
}

Status module_destroy_engine(ModuleEngine* engine) {
    if (!engine) return RES_BAD_ARGUMENT;
    // Instances hold a plain pointer to their engine and read its tables again when they are
    // scanned anew, so they must be destroyed first.
    module_free_engine(engine);
    return RES_OK;
}

// The entries are matched by position, so each function must stand at the place of its member in
// ModuleApi.
constexpr ModuleApi MODULE_API = {
    module_create_engine,       module_get_version,           module_get_category_list,
    module_free_category_list,  module_set_switch_list,       module_create_instance,
    module_set_instance_option, module_get_instance_option,   module_scan,
    module_destroy_instance,    module_get_instance_type,     module_set_callback,
    module_clear_callback,      module_decode_encoded_script, module_destroy_engine,
};

}  // namespace
}  // namespace zq

uint32_t module_get_abi_version() {
    return zq::ABI_VERSION;
}

const ModuleInfo* module_get_info() {
    // The record is a constant with static storage: the caller gets a pointer to it, not a copy,
    // and must not free it.
    return &zq::MODULE_INFO;
}

const ModuleApi* module_get_api() {
    return &zq::MODULE_API;
}
