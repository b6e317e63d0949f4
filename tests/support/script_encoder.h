// Makes encoded scripts for the tests.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// One block in the Windows Script Encoder format, from its opening marker to its closing one. ASCII only.
std::string encode_script(std::string_view plain);

}  // namespace zq
