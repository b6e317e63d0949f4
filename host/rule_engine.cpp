/*
 * Turns the module's callbacks into calls with optional results, and keeps a locked table of
 * loaded programs. Loading checks only the leading magic and stores the callbacks, not the
 * program's bytes. Binding a handle to a bridge then yields the object through which rules query
 * one scan.
 */
#include "host/rule_engine.h"

namespace zq::host {
namespace {

constexpr std::string_view PROGRAM_MAGIC = "GWFC";

}  // namespace

std::optional<uint32_t> RuleScan::scalar(uint32_t id) const {
    uint32_t missing = 0;
    const uint32_t value = callbacks_.get_scalar(bridge_, id, &missing);
    return missing ? std::nullopt : std::optional(value);
}

std::optional<std::string> RuleScan::string(uint32_t id) const {
    uint32_t length = 0;
    uint32_t missing = 0;
    const char* text = callbacks_.get_string(bridge_, id, &length, &missing);
    if (missing) return std::nullopt;
    // The length comes from the callback, so text may hold zero bytes. Null text that is not
    // missing becomes an empty string.
    return text ? std::string(text, length) : std::string();
}

std::optional<int32_t> RuleScan::call(uint32_t id, const char* argument) const {
    uint32_t missing = 0;
    const int32_t value = callbacks_.function_value(bridge_, id, argument, 0, &missing);
    return missing ? std::nullopt : std::optional(value);
}

bool RuleScan::report(uint32_t detection_number, const char* name) const {
    return callbacks_.report(bridge_, detection_number, name) != 0;
}

uint32_t RulePrograms::load(const HeuristicsCallbacks& callbacks, std::string_view program) {
    if (!program.starts_with(PROGRAM_MAGIC)) return 0;
    const std::lock_guard lock(mutex_);
    // Counting up before use makes the first handle 1, which leaves 0 to mean refusal.
    loaded_[++last_handle_] = callbacks;
    return last_handle_;
}

void RulePrograms::unload(uint32_t handle) {
    const std::lock_guard lock(mutex_);
    loaded_.erase(handle);
}

std::optional<RuleScan> RulePrograms::bind(uint32_t handle, HeuristicsBridge* bridge) const {
    const std::lock_guard lock(mutex_);
    const auto found = loaded_.find(handle);
    if (found == loaded_.end()) return std::nullopt;
    // RuleScan copies the callbacks, so it does not depend on the table entry once the lock is
    // released.
    return RuleScan(found->second, bridge);
}

size_t RulePrograms::count() const {
    const std::lock_guard lock(mutex_);
    return loaded_.size();
}

}  // namespace zq::host
