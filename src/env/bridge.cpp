/*
 * Connects a rule program in the host's engine with the variables and results of a scan. One
 * bridge loads the program and owns its handle; a clone borrows that handle and is what a run
 * hands to the host for the callbacks. heur_run_rules points the clone at a store and a result
 * list before the run begins, and the callbacks read and report through these. The owning bridge
 * must outlive all runs of its clones, because destroying it unloads the program.
 */
#include "env/bridge.h"

#include "env/functions.h"
#include "words/dictionary.h"

struct HeuristicsBridge {
    zq::HostContext host;
    zq::u32 rules_handle;  // 0 when no program is loaded
    // Only in a clone, from its first run on.
    const zq::RuleVariableStore* store;
    zq::ResultList* results;
    // Sticks at the first failed report of a run; heur_run_rules returns it at the end.
    Status report_status;
};

namespace zq {
namespace {

constexpr u32 CALLBACKS_VERSION = 1;
constexpr i32 LOAD_ATTEMPTS = 2;

bool has_rule_engine(const HostScanServices* services) {
    return services && services->rules_load && services->rules_unload && services->rules_begin_run &&
           services->rules_run && services->rules_get_verdict && services->rules_end_run;
}

// Every variable is missing until a store says otherwise.
const RuleVariableStore* begin_query(const HeuristicsBridge* bridge, u32* missing) {
    if (missing) *missing = 1;
    return bridge ? bridge->store : nullptr;
}

u32 heur_get_scalar(HeuristicsBridge* bridge, u32 id, u32* missing) {
    const RuleVariableStore* store = begin_query(bridge, missing);
    if (!store) return 0;
    // The last four digits of an id select the type: 12345 leaves 2345 and is read as a flag,
    // 17000 leaves 7000 and is read as a number.
    const bool is_flag = id % 10000 < 5000;
    return is_flag ? env_get_flag(*store, id, missing) : env_get_number(*store, id, missing);
}

const char* heur_get_string(HeuristicsBridge* bridge, u32 id, u32* length, u32* missing) {
    const RuleVariableStore* store = begin_query(bridge, missing);
    const TextSpan string = store ? env_get_string(*store, id, missing) : TextSpan{};
    if (length) *length = static_cast<u32>(string.len);
    return reinterpret_cast<const char*>(string.ptr);
}

i32 heur_call_function(HeuristicsBridge* bridge, u32 id, const char* argument, u32, u32* missing) {
    const RuleVariableStore* store = begin_query(bridge, missing);
    return store ? env_call_function(*store, id, argument, missing, bridge->host) : 0;
}

u32 heur_report_detection(HeuristicsBridge* bridge, u32 number, const char* name) {
    if (!bridge || !bridge->results || failed(bridge->report_status)) return 0;
    bridge->report_status = result_report_named(*bridge->results, number, name, bridge->host);
    // Answers 1 only while nothing has failed and no final detection heads the list. A report that
    // gets recorded is final and so answers 0, while one that is skipped, such as a switched-off
    // number, changes nothing in the list.
    return !failed(bridge->report_status) && !result_should_stop(*bridge->results);
}

constexpr HeuristicsCallbacks CALLBACKS = {CALLBACKS_VERSION, heur_get_scalar, heur_get_string,
                                           heur_call_function, heur_report_detection};

}  // namespace

Status heur_create_bridge(HeuristicsBridge** out, const HostContext& host) {
    *out = host_new<HeuristicsBridge>(host);
    if (!*out) return RES_OUT_OF_MEMORY;
    (*out)->host = host;
    return RES_OK;
}

Status heur_load_rules(HeuristicsBridge& bridge) {
    const HostContext& host = bridge.host;
    if (!has_rule_engine(host.scan_services)) return RES_HOST_FAILURE;
    const TextSpan program = kw_get_builtin_rule_blob();
    for (i32 attempt = 0; attempt < LOAD_ATTEMPTS; ++attempt) {
        u32 handle = 0;
        if (host.scan_services->rules_load(host.iface, host.handle, &CALLBACKS, program.ptr,
                                           static_cast<u32>(program.len), &handle) == 0) {
            bridge.rules_handle = handle;
            return RES_OK;
        }
    }
    return RES_HOST_FAILURE;
}

void heur_destroy_bridge(HeuristicsBridge* bridge, const HostContext& host) {
    // A nonzero handle stems from a successful load, which had checked that the host offers
    // rules_unload.
    if (bridge && bridge->rules_handle != 0)
        bridge->host.scan_services->rules_unload(bridge->host.iface, bridge->host.handle,
                                                 bridge->rules_handle);
    host_free(bridge, host);
}

Status heur_clone_bridge(HeuristicsBridge** out, const HeuristicsBridge& bridge, const HostContext& host) {
    ZQ_TRY(heur_create_bridge(out, host));
    (*out)->rules_handle = bridge.rules_handle;
    return RES_OK;
}

void heur_free_clone(HeuristicsBridge* clone, const HostContext& host) {
    // The handle is only borrowed, so the program stays loaded for the other clones.
    host_free(clone, host);
}

Status heur_run_rules(HeuristicsBridge& clone, RuleVariableStore& store, ResultList& results) {
    if (clone.rules_handle == 0) return RES_OK;
    const HostContext& host = clone.host;
    const HostScanServices* services = host.scan_services;
    if (!has_rule_engine(services)) return RES_HOST_FAILURE;

    env_add_builtin_functions(store);
    clone.store = &store;
    clone.results = &results;
    // A failure kept from an earlier run would make heur_report_detection refuse every report of
    // this one.
    clone.report_status = RES_OK;

    const HostRuleRun run = services->rules_begin_run(host.iface, host.handle, clone.rules_handle, &clone);
    if (!run) return RES_HOST_FAILURE;
    services->rules_run(run);
    // The verdict has to be read before the run is ended. It also covers detections that were in
    // the list before the run, and a zero verdict does not lift a suppression set earlier.
    if (result_has_any(results) && services->rules_get_verdict(run) != 0)
        result_set_suppressed(results, true);
    services->rules_end_run(run);
    return clone.report_status;
}

}  // namespace zq
