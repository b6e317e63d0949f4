// The stand-in host's checksum.
#pragma once

#include <cstdint>

namespace zq::host {

// With an initial value of 0xFFFFFFFF this is the CRC-32 of ZIP and PNG files.
uint32_t crc32(uint32_t initial, const uint8_t* data, uint32_t length);

}  // namespace zq::host
