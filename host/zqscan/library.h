// Loading libzqscript.so.
#pragma once

#include "zqscript/module.h"

namespace zq::host {

struct Library {
    const ModuleInfo& info;
    const ModuleApi& api;
};

// Loads the library from beside the program, or else from the library folder of its installation, for the
// rest of the process. Throws std::runtime_error.
Library load_library();

}  // namespace zq::host
