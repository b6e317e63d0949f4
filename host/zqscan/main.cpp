// zqscan: the stand-in host as a command.
#include <malloc.h>

#include <cstdio>

#include "host/zqscan/library.h"
#include "host/zqscan/walker.h"

namespace zq::host {
namespace {

// By default the C library hands large blocks back to the system after each file, and the next file pays for
// faulting them in again.
void keep_freed_memory() {
#ifdef __GLIBC__
    constexpr int LARGEST_KEPT_BLOCK = 16 << 20;
    constexpr int KEPT_TOTAL = 128 << 20;
    mallopt(M_MMAP_THRESHOLD, LARGEST_KEPT_BLOCK);
    mallopt(M_TRIM_THRESHOLD, KEPT_TOTAL);
#endif
}

void print_version(const ModuleInfo& info) {
    const auto [major, minor, build, revision] = info.version;
    std::printf("zqscan with %s %u.%u.%u.%u\n", info.name, major, minor, build, revision);
}

ExitStatus scan(const ModuleApi& api, const Arguments& arguments) {
    keep_freed_memory();
    Host host;
    const Engine engine(api, host);
    if (engine.status() != RES_OK)
        throw std::runtime_error("cannot start the module: " + describe_status(engine.status()));

    Report report;
    Walker walker(engine, arguments, report);
    for (const std::string& path : arguments.paths) walker.scan_path(path);
    return report.finish();
}

int run(const Arguments& arguments) {
    switch (arguments.action) {
        case Action::HELP: std::fputs(USAGE, stdout); break;
        case Action::VERSION: print_version(load_library().info); break;
        case Action::SCAN: return scan(load_library().api, arguments);
    }
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace zq::host

int main(int argc, char** argv) {
    using namespace zq::host;
    try {
        return run(parse_arguments({argv + 1, argv + argc}));
    } catch (const UsageError& error) {
        print_message(std::string(error.what()) + "; see zqscan --help");
    } catch (const std::exception& error) {
        print_message(error.what());
    }
    return EXIT_ERROR;
}
