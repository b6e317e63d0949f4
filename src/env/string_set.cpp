/*
 * Pairs a hash set of the host with a list of the text copies that the hash set points to.
 * Creation checks the host's function table once and later calls use it unchecked, so they need
 * the same host context. The copies must outlive the hash set, which is why it is destroyed before
 * the list.
 */
#include "env/string_set.h"

namespace zq {
namespace {

constexpr u32 SET_CAPACITY = 1024;

bool has_hash_sets(const HostScanServices* services) {
    return services && services->hashset_create && services->hashset_destroy && services->hashset_add &&
           services->hashset_find && services->hashset_item_hash && services->hashset_item_equal;
}

}  // namespace

Status env_create_string_set(StringSet** out, const HostContext& host) {
    const HostScanServices* services = host.scan_services;
    if (!has_hash_sets(services)) return RES_HOST_FAILURE;
    auto* set = host_new<StringSet>(host);
    if (!set) return RES_OUT_OF_MEMORY;
    // Until it is dismissed, a failed step destroys the half-made set, and `out` stays unwritten.
    ScopeExit undo([&] { env_destroy_string_set(set, host); });

    set->host_set = services->hashset_create(host.iface, host.handle, SET_CAPACITY,
                                             services->hashset_item_hash, services->hashset_item_equal, set);
    if (!set->host_set) return RES_HOST_FAILURE;
    ZQ_TRY(list_create(&set->owned_copies, host));
    undo.dismiss();
    *out = set;
    return RES_OK;
}

void env_destroy_string_set(StringSet* set, const HostContext& host) {
    if (!set) return;
    if (set->host_set) host.scan_services->hashset_destroy(set->host_set);
    list_destroy(set->owned_copies, nullptr, host);
    host_free(set, host);
}

Status env_add_set_string(StringSet& set, TextSpan text, const HostContext& host) {
    // The extra byte is the zero that ends the string, as the host gets a pointer without a
    // length. It is not written below, so it has to come cleared from host_new.
    char* copy = host_new<char>(host, static_cast<size_t>(text.len) + 1);
    if (!copy) return RES_OUT_OF_MEMORY;
    ScopeExit undo([&] { host_free(copy, host); });
    std::copy(text.begin(), text.end(), copy);
    ZQ_TRY(list_append(*set.owned_copies, copy, host));
    // From here the list holds the copy, so it must not be freed here even when the host's add
    // fails.
    undo.dismiss();
    return host.scan_services->hashset_add(set.host_set, copy) > 0 ? RES_OK : RES_OUT_OF_MEMORY;
}

i32 env_find_set_string(const StringSet& set, const char* text, const HostContext& host) {
    return text ? host.scan_services->hashset_find(set.host_set, text) : 0;
}

}  // namespace zq
