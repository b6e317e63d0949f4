// What zqscan prints: a line for each object, messages and a summary.
#pragma once

#include <array>
#include <string_view>

#include "host/engine.h"

namespace zq::host {

enum ExitStatus { EXIT_NOTHING_DETECTED = 0, EXIT_DETECTED = 1, EXIT_ERROR = 2 };

// A failure status in plain words.
std::string describe_status(Status status);

// Writes "zqscan: message" to standard error, escaped as a path is.
void print_message(std::string_view message);

class Report {
public:
    // An object is a file, or the script decoded out of it so many times.
    void add(std::string_view path, int decodings, const Outcome& outcome);
    void add_skipped(std::string_view path);
    void add_error(std::string_view path, const std::string& reason, int decodings = 0);

    // Prints the summary.
    ExitStatus finish() const;

private:
    enum Verdict { DETECTED, SUSPICIOUS, CLEAN, SKIPPED, ERROR, VERDICT_COUNT };
    static constexpr std::array<const char*, VERDICT_COUNT> VERDICT_NAMES = {"detected", "suspicious",
                                                                             "clean", "skipped", "error"};

    static Verdict judge(const Outcome& outcome);
    void print_line(std::string_view path, int decodings, Verdict verdict, const Outcome& outcome);

    std::array<size_t, VERDICT_COUNT> counts_{};
};

}  // namespace zq::host
