// The module as a host drives it: one engine, and an instance for each object.
#pragma once

#include "host/host.h"

namespace zq::host {

// How many times a host has the plain text of an encoded script decoded in turn, when it is encoded again.
constexpr int DECODINGS_MAX = 8;

struct Outcome {
    Status status = RES_OK;  // RES_OK or a failure; RES_DETECTED is taken out
    ContentType type = CT_NONE;
    std::string type_name;
    uint32_t severity = 0;  // 0 without a detection
    uint32_t number = 0;
    std::string name;
    // Only for CT_ENCODED_SCRIPT.
    Status decode_status = RES_OK;
    std::string decoded;
};

class Engine {
public:
    Engine(const ModuleApi& api, Host& host);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // How the creation went. After a failure the engine is null and every scan fails.
    Status status() const { return status_; }
    ModuleEngine* get() const { return engine_; }

    // Scans one object, and decodes it when it is an encoded script. Several threads may call it at once.
    Outcome scan(Stream& stream, const ScanOptions& options) const;

private:
    Outcome run(ScanInstance* instance, uint32_t report_mode, uint64_t size) const;

    const ModuleApi& api_;
    Host& host_;
    // The engine needs a host handle of its own for as long as it lives.
    MemoryStream no_bytes_;
    Object no_object_{no_bytes_, {}};
    ModuleEngine* engine_ = nullptr;
    Status status_;
};

}  // namespace zq::host
