// A set of strings, kept in a hash set of the host.
#pragma once

#include "core/list.h"

namespace zq {

struct StringSet {
    HostHashSet host_set;
    List* owned_copies;  // the host keeps only pointers
};

// RES_HOST_FAILURE when the host offers no hash sets or refuses to make one.
Status env_create_string_set(StringSet** out, const HostContext& host);
// Accepts null.
void env_destroy_string_set(StringSet* set, const HostContext& host);

// Adds a copy of `text`.
Status env_add_set_string(StringSet& set, TextSpan text, const HostContext& host);
// The host's answer: non-zero when present. Null is no member.
i32 env_find_set_string(const StringSet& set, const char* text, const HostContext& host);

}  // namespace zq
