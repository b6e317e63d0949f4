// A small stand-in for the engine that would normally load the module.
#pragma once

#include "host/memory.h"
#include "host/object.h"
#include "host/rule_engine.h"

namespace zq::host {

// The four tables with every slot filled; a test may replace or clear any of them. Once set up, one Host
// serves any number of threads, each with its own Object as the host handle.
class Host : public HostInterface {
public:
    explicit Host(PoolMode mode = PoolMode::PACKED);

    static Host& from(HostInterface* iface) { return static_cast<Host&>(*iface); }

    // Blocks, pools, hash sets, rule runs and rule programs that were not given back.
    int64_t outstanding() const { return heap.outstanding() + static_cast<int64_t>(programs.count()); }

    HostServices services;
    HostObjectInfo object_info;
    HostScanServices scan_services;

    // Every allocation, pool, hash set, member of a hash set and rule run is one request to this heap.
    Heap heap;
    PoolMode pool_mode;

    Rules rules;  // run as the last stage of every scan; may be empty
    RulePrograms programs;
};

}  // namespace zq::host
