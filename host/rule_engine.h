// The stand-in host's rule engine. It has no language: its rules are a function that its user supplies.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zqscript/host.h"

namespace zq::host {

// The four callbacks, bound to one scan. A variable that the module calls missing has no value.
class RuleScan {
public:
    RuleScan(const HeuristicsCallbacks& callbacks, HeuristicsBridge* bridge)
        : callbacks_(callbacks), bridge_(bridge) {}

    std::optional<uint32_t> scalar(uint32_t id) const;
    std::optional<std::string> string(uint32_t id) const;
    std::optional<int32_t> call(uint32_t id, const char* argument) const;
    // Reports a named detection. False when the rules should stop.
    bool report(uint32_t detection_number, const char* name) const;

private:
    HeuristicsCallbacks callbacks_;
    HeuristicsBridge* bridge_;
};

enum class RuleVerdict { KEEP, SUPPRESS };

using Rules = std::function<RuleVerdict(const RuleScan&)>;

// The programs that are loaded. Any number of threads may use it.
class RulePrograms {
public:
    // The program's handle, or 0 when the bytes are no rule program.
    uint32_t load(const HeuristicsCallbacks& callbacks, std::string_view program);
    void unload(uint32_t handle);
    // No value for a handle that is not loaded.
    std::optional<RuleScan> bind(uint32_t handle, HeuristicsBridge* bridge) const;
    size_t count() const;

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, HeuristicsCallbacks> loaded_;
    uint32_t last_handle_ = 0;
};

}  // namespace zq::host
