/*
 * Finds the module's shared library relative to the running program, loads it and fetches its
 * tables through exported functions.
 */
#include "host/zqscan/library.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace zq::host {
namespace {

constexpr uint32_t ABI_VERSION = 1;
constexpr char LIBRARY_NAME[] = "libzqscript.so";

std::filesystem::path find_library() {
    // The link names the executable itself, so the search does not depend on the working
    // directory.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path beside = folder / LIBRARY_NAME;
    return exists(beside) ? beside : (folder / ZQ_BIN_TO_LIB / LIBRARY_NAME).lexically_normal();
}

[[noreturn]] void throw_load_error() {
    throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
}

template <typename Function>
auto call_export(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) throw_load_error();
    // Function comes from decltype, which needs only the declaration, so the program need not link
    // against the library.
    return reinterpret_cast<Function*>(symbol)();
}

}  // namespace

Library load_library() {
    void* library = dlopen(find_library().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw_load_error();
    // Checked before the other exports are called. The library is not closed afterwards, because
    // the returned references come from it.
    if (call_export<decltype(module_get_abi_version)>(library, "module_get_abi_version") != ABI_VERSION)
        throw std::runtime_error("the module was built for another kind of host");
    return {*call_export<decltype(module_get_info)>(library, "module_get_info"),
            *call_export<decltype(module_get_api)>(library, "module_get_api")};
}

}  // namespace zq::host
