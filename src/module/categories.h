// The names of the kinds of detection.
#pragma once

#include "core/results.h"

namespace zq {

// Writes as much of the kind's name as fits before a terminating zero. An unknown kind writes nothing.
void module_copy_kind_name(DetectionKind kind, char* buffer, i32 size);

// One node for each kind. A failure leaves nothing allocated and `*out` alone.
Status module_build_category_list(CategoryNode** out, const HostContext& host);
void module_free_category_nodes(CategoryNode* list, const HostContext& host);

}  // namespace zq
