// The whole module, driven through its entry points.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/engine.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {

using host::Outcome;

// The bytes of a file of samples/. The tests that read them are built with the folder's path.
#ifdef SAMPLES_FOLDER
inline std::string sample_file(const char* name) {
    std::ostringstream bytes;
    bytes << std::ifstream(std::filesystem::path(SAMPLES_FOLDER) / name, std::ios::binary).rdbuf();
    return bytes.str();
}
#endif

class ModuleFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine_.status(), RES_OK); }

    // For example: scan(text, {.name = "pdf_js_1", .containers = in_pdf(5000), .switched_off = {20020}}).
    Outcome scan(std::string bytes, const ScanOptions& options = {}) const {
        host::MemoryStream stream(std::move(bytes));
        return engine_.scan(stream, options);
    }

    const ModuleApi& api_ = *module_get_api();
    TestHost host_;
    host::Engine engine_{api_, host_};
};

}  // namespace zq
