// Decoding escapes until the text is stable, against the plain reading: whole passes until nothing changes.
#include "content/unescape.h"

#include <optional>
#include <vector>

#include "fuzz/harness.h"

namespace zq::fuzz {
namespace {

// A whole pass costs the text's length, and deep nesting needs one a level: past this, only the module's
// way runs.
constexpr i64 WHOLE_PASS_BYTES_MAX = 100'000'000;
constexpr size_t GROWTH_MAX = 0x10000;

struct Copy {
    explicit Copy(const std::string& text) : bytes(text.begin(), text.end()) { bytes.push_back(0); }
    TextBuffer buffer() { return {bytes.data(), static_cast<i32>(bytes.size() - 1)}; }
    std::vector<u8> bytes;
};

// Empty when whole passes would take too long.
std::optional<std::string> unescaped_by_whole_passes(const std::string& text) {
    Copy copy(text);
    TextBuffer buffer = copy.buffer();
    for (i64 read = 0, length = -1; buffer.len != length; read += buffer.len) {
        if (read > WHOLE_PASS_BYTES_MAX) return std::nullopt;
        length = buffer.len;
        text_unescape_once(buffer);
    }
    require(buffer.ptr[buffer.len] == 0, "a zero byte follows the text");
    return std::string(buffer.ptr, buffer.ptr + buffer.len);
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static Module module;
    const Trial trial(module, data, size, GROWTH_MAX);
    const std::optional<std::string> expected = unescaped_by_whole_passes(trial.text);
    for (const auto unescape : {text_unescape, text_unescape_in_runs}) {
        Copy copy(trial.text);
        TextBuffer buffer = copy.buffer();
        if (!trial.passed(unescape(buffer, module.context()))) continue;
        require(buffer.ptr[buffer.len] == 0, "a zero byte follows the text");
        if (expected)
            require(std::string(buffer.ptr, buffer.ptr + buffer.len) == *expected, "as whole passes");
    }
    return 0;
}

}  // namespace
}  // namespace zq::fuzz
