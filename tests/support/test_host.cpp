/*
 * The host lends its services to a scanned object, and on destruction it fails the test if
 * anything is still outstanding.
 */
#include "support/test_host.h"

namespace zq {

TestHost::TestHost(std::string bytes, const ScanOptions& options) : Host(host::PoolMode::SEPARATE) {
    present(std::move(bytes), options);
}

TestHost::~TestHost() {
    EXPECT_EQ(outstanding(), 0) << "not everything was given back to the host";
}

void TestHost::present(std::string bytes, const ScanOptions& options) {
    // The stream is replaced first because the new object is built over it, and the context then
    // takes that object's handle.
    stream_.emplace(std::move(bytes));
    context_.handle = object_.emplace(*stream_, options).handle();
}

}  // namespace zq
