/*
 * Turns the command's words into an Arguments value in one pass from left to right. Options that
 * take a value consume the following word, and words that are no option collect as paths. Any word
 * that does not fit ends the parse with a UsageError.
 */
#include "host/zqscan/arguments.h"

#include <charconv>

namespace zq::host {
namespace {

uint32_t parse_id(const std::string& word) {
    uint32_t id = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, id);
    // The whole word must be a decimal number that fits 32 bits: "12x" stops early, while "", "-1"
    // and "4294967296" set the error.
    if (error != std::errc() || stop != end) throw UsageError("--off takes a number, not '" + word + "'");
    return id;
}

Source parse_source(const std::string& word) {
    if (word == "pdf") return Source::PDF;
    if (word == "office") return Source::OFFICE;
    throw UsageError("--from takes pdf or office, not '" + word + "'");
}

}  // namespace

// A raw string, so the backslashes below are printed as they stand.
const char USAGE[] = R"(Usage: zqscan [--all] [--off N]... [--from pdf|office] PATH...
Scans files and, recursively, folders for malicious scripts.

  --all          also report informational detections, as "suspicious"
  --off N        switch off detection number N, or a stage: 70001 HTML analysis,
                 70002 script rules, 70003 syntax trees, 70004 Windows-script rules
  --from pdf     present the files as taken out of a PDF document; their names must
                 begin with pdf_js_, pdf_action_, pdf_form_ or pdf_uri_
  --from office  present the files as taken out of a ZIP inside an OLE2 file
  --help         show this text
  --version      show the module's version

Prints one line for each object, with tabs between its five fields: path, type,
verdict, detection number and detection name. The verdict is detected, suspicious,
clean, skipped or error. An encoded script gets a further line, PATH!decoded.
A path is written as its bytes, except that a backslash becomes \\, a '!' becomes
\x21, and each byte of a control character (C0, DEL, C1) or of no well-formed
UTF-8 character becomes \xHH in hex.

Exit status: 1 when something is detected, else 2 after an error, else 0.
)";

Arguments parse_arguments(std::span<char* const> words) {
    Arguments arguments;
    // The loop has no step of its own, because an option may consume one word or two.
    for (auto next = words.begin(); next != words.end();) {
        const std::string word = *next++;
        // Takes the next word whatever it looks like: "--off --all" fails in parse_id rather than
        // switching on --all.
        const auto value = [&] {
            if (next == words.end()) throw UsageError(word + " needs a value");
            return *next++;
        };
        if (word == "--") {
            // All that follows is a path, even if it begins with '-'.
            arguments.paths.insert(arguments.paths.end(), next, words.end());
            break;
        } else if (word == "--help" || word == "--version") {
            arguments.action = word == "--help" ? Action::HELP : Action::VERSION;
            // Returns at once, so no path is needed and later words go unchecked; a bad word
            // before it still throws.
            return arguments;
        } else if (word == "--all") {
            arguments.report_all = true;
        } else if (word == "--off") {
            arguments.switched_off.push_back(parse_id(value()));
        } else if (word == "--from") {
            // A later --from replaces an earlier one, whereas each --off adds to the list.
            arguments.source = parse_source(value());
        } else if (word.starts_with('-')) {
            throw UsageError("unknown option '" + word + "'");
        } else {
            arguments.paths.push_back(word);
        }
    }
    if (arguments.paths.empty()) throw UsageError("nothing to scan");
    return arguments;
}

}  // namespace zq::host
