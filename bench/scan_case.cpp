// scan_case NAME: scans standard input as dearly as a host can make it, and prints its content type.
//
// Every detection is switched off, so that no rule ends the scan early. An object that is no piece of a PDF
// document lies in a mail, where the scan window is the whole object. An encoded script is decoded and what
// it decodes to is scanned in turn, as deep as zqscan goes, so that a case costs what it costs a host. The
// status is 1 when a scan or a decoding fails; a script still encoded at the last level is none of that,
// since the module did all that it was asked.
#include <cstdio>
#include <string>

#include "host/engine.h"

int main(int argc, char** argv) {
    using namespace zq::host;
    if (argc != 2) return 2;
    std::string bytes(SCAN_SIZE_MAX, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stdin));

    ScanOptions options{.name = argv[1]};
    if (options.name.starts_with("pdf_")) {
        options.containers = in_pdf(bytes.size());
    } else {
        options.containers.front().type_name = "MIME";
    }

    Host host;
    host.scan_services.is_switched_off = [](HostScanHandle, uint32_t, uint32_t id) -> int32_t {
        return id < SWITCH_HTML_ANALYSIS;
    };
    const Engine engine(*module_get_api(), host);
    MemoryStream stream(std::move(bytes));
    Outcome outcome = engine.scan(stream, options);
    std::puts(outcome.type_name.c_str());
    for (int decodings = 0; decodings < DECODINGS_MAX && outcome.type == CT_ENCODED_SCRIPT &&
                            outcome.status == RES_OK && outcome.decode_status == RES_OK;
         ++decodings) {
        MemoryStream decoded(std::move(outcome.decoded));
        outcome = engine.scan(decoded, options);
    }
    return outcome.status == RES_OK && outcome.decode_status == RES_OK ? 0 : 1;
}
