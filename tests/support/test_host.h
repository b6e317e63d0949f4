// The stand-in host for tests that call below the entry points.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/host.h"
#include "host/host.h"

namespace zq {

using host::in_office_file;
using host::in_pdf;
using host::ScanOptions;

// Its pool blocks are separate, so the sanitizer sees them. It fails the test when anything was not given
// back. Slots are replaced in place, as in `host.services.seek = ...`.
class TestHost : public host::Host {
public:
    explicit TestHost(std::string bytes = {}, const ScanOptions& options = {});
    ~TestHost();

    // Replaces the current object. Copies of context() made before still name the old one.
    void present(std::string bytes, const ScanOptions& options = {});

    const HostContext& context() const { return context_; }
    host::Object& object() { return *object_; }
    host::MemoryStream& stream() { return *stream_; }

    // Runs `action` with its first allocation failing, then with its second, and so on, and checks that no
    // run keeps anything. The last run has no failure; `heap.has_failed()` tells the action which kind it
    // was.
    template <typename Action>
    void fail_each_allocation(Action action) {
        const int64_t before = outstanding();
        for (u64 n = 1; n == 1 || heap.has_failed(); ++n) {
            SCOPED_TRACE("failing allocation " + std::to_string(n));
            heap.fail_request(n);
            action();
            EXPECT_EQ(outstanding(), before);
        }
        heap.fail_request(0);
    }

private:
    std::optional<host::MemoryStream> stream_;
    std::optional<host::Object> object_;
    HostContext context_{this, nullptr, &services, &object_info, &scan_services};
};

}  // namespace zq
