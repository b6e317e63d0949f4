// The detection numbers that the host has listed. A scan does not consult them: it asks the host.
#pragma once

#include <span>

#include "core/host.h"

namespace zq {

struct SwitchTable;

Status module_create_switch_table(SwitchTable** out, const HostContext& host);
// Accepts null.
void module_destroy_switch_table(SwitchTable* table, const HostContext& host);

// Replaces the list. The first id that is below 2 or in no group ends the call with RES_BAD_DATA. An id
// that its group does not use is passed over.
Status module_set_switch_flags(SwitchTable& table, std::span<const u32> ids);

}  // namespace zq
