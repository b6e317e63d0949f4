/*
 * Keeps a host callback and its user pointer in a table, and calls it on demand with the table's
 * owner and the given info. The table comes zero-filled from the host's memory, so its slot is
 * empty until set.
 */
#include "core/callbacks.h"

namespace zq {

Status scan_create_callback_table(CallbackTable** out, void* owner, const HostContext& host) {
    *out = host_new<CallbackTable>(host);
    if (!*out) return RES_OUT_OF_MEMORY;
    (*out)->owner = owner;
    return RES_OK;
}

void scan_destroy_callback_table(CallbackTable* table, const HostContext& host) {
    host_free(table, host);
}

Status scan_set_callback_entry(CallbackTable& table, u32 index, HostCallback fn, void* user) {
    // Null is refused, so this call cannot empty a slot; scan_clear_callback_entry does that.
    if (index != CALLBACK_NOTIFY || !fn) return RES_BAD_ARGUMENT;
    table.entries[index] = {fn, user};
    return RES_OK;
}

Status scan_clear_callback_entry(CallbackTable& table, u32 index) {
    if (index != CALLBACK_NOTIFY) return RES_BAD_ARGUMENT;
    table.entries[index] = {};
    return RES_OK;
}

Status scan_invoke_callback(const CallbackTable& table, u32 index, const CallbackInfo& info) {
    if (index != CALLBACK_NOTIFY) return RES_BAD_ARGUMENT;
    const CallbackTable::Entry& entry = table.entries[index];
    // Invoking an empty slot is no error and still answers RES_OK.
    if (entry.fn) entry.fn(index, table.owner, &info, entry.user);
    return RES_OK;
}

}  // namespace zq
