#include "host/zqscan/report.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace zq::host {
namespace {

// The length of the well-formed UTF-8 character at the start of the text, or 0. Overlong forms, surrogates
// and values past U+10FFFF are not well-formed: a lenient reader could take an overlong form for a control or
// a '/'.
size_t character_length(std::string_view text) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned second_low = 0x80;
    unsigned second_high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) second_low = 0xa0;
        if (lead == 0xed) second_high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) second_low = 0x90;
        if (lead == 0xf4) second_high = 0x8f;
    } else {
        return 0;
    }
    if (byte(1) < second_low || byte(1) > second_high) return 0;
    for (size_t at = 2; at < length; ++at)
        if (byte(at) < 0x80 || byte(at) > 0xbf) return 0;
    return length;
}

// A C0 control, DEL, or a C1 control in UTF-8 (U+0080 to U+009F are C2 80 to C2 9F).
bool is_control(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead < ' ' || lead == 0x7f;
    return lead == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0;
}

// Whoever names a file must not be able to forge a line, drive the terminal, or make two names read alike.
// Each byte of a control, and each byte that is part of no well-formed UTF-8 character (as is a C1 control
// byte of its own), becomes \xHH. A byte 0x80 to 0x9F inside a well-formed character, as in an em dash, is a
// part of that character and no control. '\' becomes \\, and '!' becomes \x21, so that "!decoded" always
// means a decoded script. All else stands for itself, so that the text reads back to its bytes.
std::string escape(std::string_view text) {
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        const size_t length = character_length(rest);
        const std::string_view character = rest.substr(0, std::max(length, size_t{1}));
        at += character.size();
        if (character == "\\") {
            escaped += "\\\\";
        } else if (length == 0 || is_control(character) || character == "!") {
            for (const unsigned char byte : character)
                escaped += {'\\', 'x', HEX_DIGITS[byte >> 4], HEX_DIGITS[byte & 0xf]};
        } else {
            escaped += character;
        }
    }
    return escaped;
}

std::string field(std::string_view text) {
    return text.empty() ? "-" : escape(text);
}

// The path as printed, with a suffix for each decoding.
std::string printed_name(std::string_view path, int decodings) {
    std::string name = escape(path);
    for (int level = 0; level < decodings; ++level) name += "!decoded";
    return name;
}

void write_message(const std::string& escaped) {
    std::fflush(stdout);
    std::fprintf(stderr, "zqscan: %s\n", escaped.c_str());
}

void print_failure(std::string_view path, int decodings, const std::string& reason) {
    write_message(printed_name(path, decodings) + ": " + escape(reason));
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
    write_message(escape(message));
}

void Report::add(std::string_view path, int decodings, const Outcome& outcome) {
    print_line(path, decodings, judge(outcome), outcome);
    if (outcome.status != RES_OK) print_failure(path, decodings, describe_status(outcome.status));
}

void Report::add_skipped(std::string_view path) {
    print_line(path, 0, SKIPPED, {});
}

void Report::add_error(std::string_view path, const std::string& reason, int decodings) {
    print_line(path, decodings, ERROR, {});
    print_failure(path, decodings, reason);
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

void Report::print_line(std::string_view path, int decodings, Verdict verdict, const Outcome& outcome) {
    ++counts_[verdict];
    const std::string number = outcome.number != 0 ? std::to_string(outcome.number) : "";
    std::printf("%s\t%s\t%s\t%s\t%s\n", printed_name(path, decodings).c_str(),
                field(outcome.type_name).c_str(), VERDICT_NAMES[verdict], field(number).c_str(),
                field(outcome.name).c_str());
}

}  // namespace zq::host
