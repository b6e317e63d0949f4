// Makes encoded scripts for the tests.
#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

namespace zq {

// One block in the Windows Script Encoder format, from its opening marker to its closing one. ASCII only.
std::string encode_script(std::string_view plain);

// A length or checksum field: four little-endian bytes in base64, then "==".
std::string encode_number(u32 value);

}  // namespace zq
