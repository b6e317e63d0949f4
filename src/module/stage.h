// The steps of a scan as rows of a table: what runs, for which content, under which switch.
#pragma once

#include <initializer_list>

#include "core/scan_context.h"

namespace zq {

// A set of content types.
using TypeSet = u32;

template <typename... Types>
constexpr TypeSet only(Types... types) {
    return ((1u << types) | ...);
}

template <typename... Types>
constexpr TypeSet all_but(Types... types) {
    return ~only(types...);
}

constexpr u32 NO_SWITCH = 0;

struct Stage {
    RuleFunction run;
    TypeSet types;
    u32 switch_id = NO_SWITCH;
};

// The host's answers for the four stage switches, asked once for a scan.
class StageSwitches {
public:
    StageSwitches() = default;  // all on
    explicit StageSwitches(const HostContext& host);

    bool is_on(u32 id) const { return id == NO_SWITCH || !off_[id - SWITCH_HTML_ANALYSIS]; }

private:
    std::array<bool, SWITCH_WSH_RULES - SWITCH_HTML_ANALYSIS + 1> off_{};
};

// Runs the stages that apply, in order, until one fails or a detection is final.
Status scan_run_stages(std::initializer_list<Stage> stages, ScanContext& context, ResultList& results,
                       const StageSwitches& switches = {});

}  // namespace zq
