// What all scans share and only read.
#pragma once

#include "core/scan_context.h"

namespace zq {
struct SwitchTable;
}

struct ModuleEngine {
    zq::SwitchTable* switches;
    zq::HostContext* host;
    zq::KeywordTable* keywords;
    HostPool pool;
    zq::WordDictionary* word_dictionary;  // lies in the pool
    zq::HtmlSharedTables* html_tables;
    HeuristicsBridge* heuristics;
};

namespace zq {

// The engine keeps its own copy of `host`. A failure leaves nothing allocated and `*out` alone.
Status module_build_engine(ModuleEngine** out, const HostContext& host);
// Its instances must be gone.
void module_free_engine(ModuleEngine* engine);

}  // namespace zq
