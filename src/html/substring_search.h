// Searches many texts for many needles at once.
#pragma once

#include <span>

#include "core/host.h"

namespace zq {

struct SubstringQuery {
    TextSpan needle;  // not empty
    bool* found;
};

// Tell each query whether its needle occurs in one of the texts, or in one that is longer than it. Apart from
// sorting the needles, the time is linear in the size of all needles and texts.
Status find_substrings(std::span<const SubstringQuery> queries, std::span<const TextSpan> texts,
                       const HostContext& host);
Status find_proper_substrings(std::span<const SubstringQuery> queries, std::span<const TextSpan> texts,
                              const HostContext& host);

}  // namespace zq
