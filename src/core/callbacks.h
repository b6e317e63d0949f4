// The callback through which an instance notifies its host.
#pragma once

#include "core/host.h"
#include "zqscript/module.h"

namespace zq {

struct CallbackTable {
    struct Entry {
        HostCallback fn;
        void* user;
    };

    void* owner;
    Entry entries[CALLBACK_NOTIFY + 1];
};

Status scan_create_callback_table(CallbackTable** out, void* owner, const HostContext& host);
void scan_destroy_callback_table(CallbackTable* table, const HostContext& host);

// Each refuses an index other than CALLBACK_NOTIFY with RES_BAD_ARGUMENT.
Status scan_set_callback_entry(CallbackTable& table, u32 index, HostCallback fn, void* user);
Status scan_clear_callback_entry(CallbackTable& table, u32 index);
Status scan_invoke_callback(const CallbackTable& table, u32 index, const CallbackInfo& info);

}  // namespace zq
