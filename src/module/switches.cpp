/*
 * Marks listed detection numbers in a table with one row per group. An id is split into group and
 * index, checked against the end of its group, then flagged. The struct is complete only here, so
 * callers hold it by pointer.
 */
#include "module/switches.h"

#include <array>

#include "core/results.h"

namespace zq {
namespace {

constexpr u32 SWITCH_ID_MIN = 2;

// One past the highest detection number of each group.
constexpr std::array<u32, 6> DETECTION_GROUP_ENDS = {636, 10298, 20590, 30405, 40340, 50105};

// The largest remainder sets the row width, so an index below its own group's end fits the row.
constexpr u32 GROUP_FLAGS_MAX = [] {
    u32 most = 0;
    for (const u32 end : DETECTION_GROUP_ENDS) most = std::max(most, end % DETECTION_GROUP_SIZE);
    return most;
}();

}  // namespace

struct SwitchTable {
    bool flags[DETECTION_GROUP_ENDS.size()][GROUP_FLAGS_MAX];
};

Status module_create_switch_table(SwitchTable** out, const HostContext& host) {
    *out = host_new<SwitchTable>(host);
    return *out ? RES_OK : RES_OUT_OF_MEMORY;
}

void module_destroy_switch_table(SwitchTable* table, const HostContext& host) {
    host_free(table, host);
}

Status module_set_switch_flags(SwitchTable& table, std::span<const u32> ids) {
    // Cleared first: after RES_BAD_DATA the old list is gone and ids before the bad one stay
    // marked.
    table = {};
    for (const u32 id : ids) {
        const u32 group = id / DETECTION_GROUP_SIZE;
        const u32 index = id % DETECTION_GROUP_SIZE;
        if (id < SWITCH_ID_MIN || group >= DETECTION_GROUP_ENDS.size()) return RES_BAD_DATA;
        if (index != 0 && id < DETECTION_GROUP_ENDS[group]) table.flags[group][index] = true;
    }
    return RES_OK;
}

}  // namespace zq
