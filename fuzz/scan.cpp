// The whole scan, through the entry points.
#include "env/variable_ids.h"
#include "fuzz/harness.h"

namespace zq::fuzz {
namespace {

const host::ScanOptions PLACES[] = {
    {},
    {.name = "a.js"},
    {.name = "a.vbs"},
    {.name = "a.html"},
    {.name = ""},
    {.name = "pdf_js_1", .containers = host::in_pdf(5000)},
    {.name = "pdf_action_1", .containers = host::in_pdf(500000)},
    {.name = "pdf_form_1", .containers = host::in_pdf(20000)},
    {.name = "pdf_uri_1", .containers = host::in_pdf(50000)},
    {.name = "a.xml", .containers = host::in_office_file()},
    {.name = "a.js", .containers = {{.type_name = "ZIP"}}},
    {.name = "a.htm", .containers = {{.type_name = "MIME"}}},
    {.name = "a.htm", .containers = {{.type_name = "CHM"}}},
};

// A host's slot is a plain function, which can only find the current input here.
Controls current;

// The first rule that reports ends a scan, and would hide all later ones from the fuzzer.
int32_t is_switched_off(HostScanHandle, u32, u32 id) {
    if (id >= SWITCH_HTML_ANALYSIS) return false;
    const u32 hash = (id ^ current.switch_seed * 0x01010101u) * 0x9E3779B1u;
    return (hash >> 16) % 255 < current.switch_share;
}

// Stands for a rule program that asks for every variable.
host::RuleVerdict read_everything(const host::RuleScan& rules) {
    for (u32 id = VAR_TYPE_HTML; id <= VAR_URL_HAS_EXTENSION; ++id) rules.scalar(id);
    for (u32 id = VAR_OBJECT_SIZE; id <= VAR_PARENT_SIZE; ++id) rules.scalar(id);
    for (u32 id = VAR_TITLE; id <= VAR_URL_LAST_PART; ++id) rules.string(id);
    rules.call(VAR_URL_PATH_PARTS, "img");
    for (u32 id = VAR_FN_WORD_COUNT; id <= VAR_FN_IMG_LENGTH_SUM; ++id) rules.call(id, "img");
    return host::RuleVerdict::KEEP;
}

struct ScanModule : Module {
    ScanModule() {
        host.scan_services.is_switched_off = is_switched_off;
        host.rules = read_everything;
    }
};

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static ScanModule module;
    const Trial trial(module, data, size);
    current = trial.controls;
    host::ScanOptions options = PLACES[current.place % std::size(PLACES)];
    options.report_mode = current.report_mode % (REPORT_MODE_ALL + 1);

    host::MemoryStream stream(trial.text);
    const host::Outcome outcome = module.engine.scan(stream, options);
    if (trial.passed(outcome.status))
        require((outcome.severity == 0) == (outcome.number == 0), "a detection has a number");
    return 0;
}

}  // namespace
}  // namespace zq::fuzz
