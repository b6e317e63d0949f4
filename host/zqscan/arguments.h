// The command line of zqscan.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::host {

enum class Action { SCAN, HELP, VERSION };

// What the files are presented as having been taken out of.
enum class Source { FOLDER, PDF, OFFICE };

struct Arguments {
    Action action = Action::SCAN;
    bool report_all = false;
    Source source = Source::FOLDER;
    std::vector<uint32_t> switched_off;
    std::vector<std::string> paths;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

extern const char USAGE[];

// Takes the words after the command's name. Throws UsageError.
Arguments parse_arguments(std::span<char* const> words);

}  // namespace zq::host
