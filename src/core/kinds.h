// The kinds of detection by name, as every rule and detector gives them. The module names the categories
// after the same table.
#pragma once

#include "core/types.h"

namespace zq {

// 1 to 5 are informational, 6 to 50 final. A named detection has kind 0.
using DetectionKind = u32;
constexpr DetectionKind KIND_FINAL_MIN = 6;

namespace kind {
#define KIND(number, name, category) constexpr DetectionKind name = number;
#include "core/kinds.def"
#undef KIND
}  // namespace kind

}  // namespace zq
