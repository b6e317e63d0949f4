// Exact, case-sensitive substring searches. Each finds the first occurrence.
#pragma once

#include "core/host.h"

namespace zq {

// Null when there is none or either text is empty. Linear in time, and allocates nothing.
const u8* text_find(TextSpan hay, TextSpan needle);

// As text_find, but an empty needle is found at the start, and a zero byte of the needle ends the comparison.
const u8* text_find_span(TextSpan hay, TextSpan needle);

// The host's own search: an offset, negative when there is none.
i32 text_find_by_host(TextSpan data, TextSpan pattern, const HostContext& host);

}  // namespace zq
