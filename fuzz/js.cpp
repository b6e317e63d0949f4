// The JavaScript parser, the profile and the detectors, without the prefilter that shields them in a scan.
#include "core/results.h"
#include "fuzz/harness.h"
#include "js/detection.h"

namespace zq::fuzz {
namespace {

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static Module module;
    const Trial trial(module, data, size);
    ScanContext context{};
    context.host = &module.context();
    context.keywords = module.tables().keywords;
    context.word_dictionary = module.tables().word_dictionary;

    ResultList* results = nullptr;
    if (!trial.passed(result_create(&results, module.context()))) return 0;
    std::vector<u8> script = trial.exact_text();
    trial.passed(jsdet_scan_script(context, {script.data(), static_cast<i32>(script.size())}, *results));
    result_destroy(results, module.context());
    return 0;
}

}  // namespace
}  // namespace zq::fuzz
