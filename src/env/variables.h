// What one scan has found out about its object, for the rule sets and the host's rule program.
#pragma once

#include <span>

#include "core/scan_context.h"
#include "env/variable_ids.h"

namespace zq {

// One per scan. Every variable starts as 0 or empty.
struct RuleVariableStore;

using EnvFunction = i32 (*)(const ScanContext& context, u32 id, TextSpan argument);

struct EnvFunctionRow {
    VariableId id;
    EnvFunction function;
};

Status env_create(RuleVariableStore** out, const HostContext& host);
// Accepts null.
void env_destroy(RuleVariableStore* store, const HostContext& host);

// A setter refuses an id of another class with RES_BAD_ARGUMENT.
Status env_set_flag(RuleVariableStore& store, u32 id, bool value);
Status env_set_number(RuleVariableStore& store, u32 id, u32 value);
// Both keep a copy. An empty string is refused; without memory the string is left unset.
Status env_set_string(RuleVariableStore& store, u32 id, TextSpan text, const HostContext& host);
Status env_add_set_member(RuleVariableStore& store, u32 id, TextSpan text, const HostContext& host);

// For an id of another class a getter answers 0 or an empty span, and `*missing` is 1; else it is 0.
bool env_get_flag(const RuleVariableStore& store, u32 id, u32* missing = nullptr);
u32 env_get_number(const RuleVariableStore& store, u32 id, u32* missing = nullptr);
// No zero byte follows the string.
TextSpan env_get_string(const RuleVariableStore& store, u32 id, u32* missing = nullptr);

// The context that functions are called with. It must be set before one is called.
void env_set_scan_context(RuleVariableStore& store, const ScanContext& context);
// Rows with an id that names no function variable are ignored.
void env_add_functions(RuleVariableStore& store, std::span<const EnvFunctionRow> rows);
// The answer of a function, -1 without an argument; for the set, non-zero when the argument is a member.
i32 env_call_function(const RuleVariableStore& store, u32 id, const char* argument, u32* missing,
                      const HostContext& host);

}  // namespace zq
