#include "host/zqscan/report.h"

#include <cstdio>
#include <numeric>

namespace zq::host {
namespace {

// Whoever names a file must not be able to forge a line or drive the terminal.
std::string escape_controls(std::string_view text) {
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const unsigned char byte : text) {
        if (byte < ' ' || byte == 0x7f) {
            escaped += {'\\', 'x', HEX_DIGITS[byte >> 4], HEX_DIGITS[byte & 0xf]};
        } else {
            escaped += static_cast<char>(byte);
        }
    }
    return escaped;
}

std::string field(std::string_view text) {
    return text.empty() ? "-" : escape_controls(text);
}

void print_failure(std::string_view path, const std::string& reason) {
    print_message(std::string(path) + ": " + reason);
}

}  // namespace

std::string describe_status(Status status) {
    switch (status) {
        case RES_BAD_ARGUMENT: return "the module refused an argument";
        case RES_OUT_OF_MEMORY: return "out of memory";
        case RES_HOST_FAILURE: return "a host service failed";
        case RES_BAD_DATA: return "no complete encoded block to decode";
        case RES_OUT_OF_RANGE: return "an option is out of range";
        case RES_READ_FAILED: return "reading failed";
        case RES_WRITE_FAILED: return "the decoded script could not be stored";
        case RES_BAD_ENCODING: return "the encoded script is damaged";
        default: return "the module failed with status " + std::to_string(status);
    }
}

void print_message(std::string_view message) {
    std::fflush(stdout);
    std::fprintf(stderr, "zqscan: %s\n", escape_controls(message).c_str());
}

void Report::add(std::string_view path, const Outcome& outcome) {
    print_line(path, judge(outcome), outcome);
    if (outcome.status != RES_OK) print_failure(path, describe_status(outcome.status));
}

void Report::add_skipped(std::string_view path) {
    print_line(path, SKIPPED, {});
}

void Report::add_error(std::string_view path, const std::string& reason) {
    print_line(path, ERROR, {});
    print_failure(path, reason);
}

ExitStatus Report::finish() const {
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) print_message("the results could not be written");

    const size_t total = std::accumulate(counts_.begin(), counts_.end(), size_t{0});
    std::string summary = std::to_string(total) + (total == 1 ? " object" : " objects");
    for (size_t verdict = 0; verdict < VERDICT_COUNT; ++verdict)
        summary +=
            (verdict == 0 ? ": " : ", ") + std::to_string(counts_[verdict]) + ' ' + VERDICT_NAMES[verdict];
    std::fprintf(stderr, "%s\n", summary.c_str());

    if (counts_[DETECTED] > 0) return EXIT_DETECTED;
    return counts_[ERROR] > 0 || !written ? EXIT_ERROR : EXIT_NOTHING_DETECTED;
}

Report::Verdict Report::judge(const Outcome& outcome) {
    if (outcome.status != RES_OK) return ERROR;
    if (outcome.severity != 0) return outcome.severity == SEVERITY_FINAL ? DETECTED : SUSPICIOUS;
    return outcome.type == CT_NONE || outcome.type == CT_EXCLUDED ? SKIPPED : CLEAN;
}

void Report::print_line(std::string_view path, Verdict verdict, const Outcome& outcome) {
    ++counts_[verdict];
    const std::string number = outcome.number != 0 ? std::to_string(outcome.number) : "";
    std::printf("%s\t%s\t%s\t%s\t%s\n", field(path).c_str(), field(outcome.type_name).c_str(),
                VERDICT_NAMES[verdict], field(number).c_str(), field(outcome.name).c_str());
}

}  // namespace zq::host
