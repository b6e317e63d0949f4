// The decoder of encoded scripts, through the entry points.
#include "content/encoded_script.h"
#include "fuzz/harness.h"

namespace zq::fuzz {
namespace {

// Enough to cross the ends of the input and output blocks.
constexpr size_t GROWTH_MAX = 0x10000;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static Module module;
    const Trial trial(module, data, size, GROWTH_MAX);
    // The marker makes every input an encoded script.
    const std::string_view marker =
        trial.text.starts_with(ENCODED_SCRIPT_MARKER) ? "" : ENCODED_SCRIPT_MARKER;
    host::MemoryStream stream(std::string(marker) + trial.text);

    const host::Outcome outcome = module.engine.scan(stream, {});
    if (!trial.passed(outcome.status) || outcome.type != CT_ENCODED_SCRIPT) return 0;
    // Typing and the decoder judge a block by the same bytes, so an object typed as encoded decodes. A host
    // scans what was decoded, which may be encoded again.
    if (trial.passed(outcome.decode_status))
        require(outcome.decoded.size() < stream.size(), "repeated decoding comes to an end");
    return 0;
}

}  // namespace
}  // namespace zq::fuzz
