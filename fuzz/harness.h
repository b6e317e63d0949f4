// What the fuzz targets share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/engine.h"
#include "module/engine.h"

namespace zq::fuzz {

// Ends the run with a find unless the condition holds.
inline void require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "Broken: %s\n", promise);
    std::abort();
}

// One engine for the whole run, on a host whose pool blocks the sanitizer sees.
struct Module {
    Module() { require(engine.status() == RES_OK, "the engine is created"); }

    // For targets that call below the entry points.
    const ModuleEngine& tables() const { return *engine.get(); }
    const HostContext& context() const { return *tables().host; }

    host::Host host{host::PoolMode::SEPARATE};
    host::Engine engine{*module_get_api(), host};
};

// The leading bytes of every input. They say how the rest is presented; all zero is the plainest way.
struct Controls {
    u8 slice_start;      // in 256ths of the text
    u8 slice_length;     // less one
    u8 stretch;          // how far the text grows by repeats of that slice
    u8 failing_request;  // the allocation that is refused, or 0
    u8 place;            // the object's name and containers
    u8 report_mode;
    u8 switch_share;  // in 255ths: how many detection numbers are switched off
    u8 switch_seed;   // which ones
};
static_assert(sizeof(Controls) == 8, "tools/fuzz puts this many bytes before each seed");

// Most rules ask for a size that a fuzzer would never reach byte by byte. Large texts are slow, so the lower
// half of the values add nothing, and the rest rise in eight steps for each doubling, from 32 bytes to 2 MiB.
inline std::string stretched(std::string_view text, const Controls& controls, size_t growth_max) {
    constexpr int FIRST_STEP = 128;
    if (controls.stretch < FIRST_STEP || text.empty()) return std::string(text);
    const int step = controls.stretch - FIRST_STEP;
    const size_t growth = size_t{32 + 4u * (step % 8)} << (step / 8);
    if (growth > growth_max) return std::string(text);
    const size_t start = text.size() * controls.slice_start / 256;
    const std::string_view slice = text.substr(start, controls.slice_length + 1u);

    std::string result(text.substr(0, start));
    while (result.size() < start + growth) result += slice;
    return result += text.substr(start);
}

// One input, from its arrival to the check that nothing was kept.
class Trial {
public:
    Trial(Module& module, const u8* data, size_t size, size_t growth_max = SIZE_MAX)
        : host_(module.host), outstanding_(host_.outstanding()) {
        const std::string_view input(reinterpret_cast<const char*>(data), size);
        const size_t used = input.copy(reinterpret_cast<char*>(&controls), sizeof controls);
        text = stretched(input.substr(used), controls, growth_max);
        host_.heap.fail_request(controls.failing_request);
    }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;
    ~Trial() { require(host_.outstanding() == outstanding_, "all memory is given back"); }

    // Whether a call went well. Only the refused allocation may make it fail.
    bool passed(Status status) const {
        require(!failed(status) || host_.heap.has_failed(), "nothing fails on a sound host");
        return !failed(status);
    }

    // The text in a block of its exact size, so that the sanitizer sees a read of one byte too many.
    std::vector<u8> exact_text() const { return {text.begin(), text.end()}; }

    Controls controls{};
    std::string text;

private:
    host::Host& host_;
    int64_t outstanding_;
};

// Has the sanitizer check every byte of a text that the module handed out.
inline void touch(TextSpan text) {
    require(text.len >= 0, "no length is negative");
    [[maybe_unused]] volatile u8 last = 0;
    for (const u8 byte : text) last = byte;
}

}  // namespace zq::fuzz
