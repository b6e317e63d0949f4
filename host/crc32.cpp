/*
 * Computes a CRC-32 sixteen bytes at a time with one table lookup per byte, then takes the last
 * zero to fifteen bytes singly; the result is returned inverted, the initial value used as given.
 */
#include "host/crc32.h"

#include <array>

namespace zq::host {
namespace {

constexpr uint32_t POLYNOMIAL = 0xEDB88320;
constexpr uint32_t STRIDE = 16;

// TABLES[n][b] is the remainder of the byte b followed by n zero bytes.
constexpr auto TABLES = [] {
    std::array<std::array<uint32_t, 256>, STRIDE> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t remainder = byte;
        // The remainder carries over from table to table, which adds one zero byte each time.
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit) remainder = (remainder >> 1) ^ (remainder & 1 ? POLYNOMIAL : 0);
            table[byte] = remainder;
        }
    }
    return tables;
}();

}  // namespace

uint32_t crc32(uint32_t initial, const uint8_t* data, uint32_t length) {
    uint32_t crc = initial;
    for (; length >= STRIDE; data += STRIDE, length -= STRIDE) {
        uint32_t next = 0;
        for (uint32_t i = sizeof crc; i < STRIDE; ++i) next ^= TABLES[STRIDE - 1 - i][data[i]];
        // The running value overlaps the first four bytes, lowest byte first: data[0] uses table
        // 15, data[15] table 0.
        for (uint32_t i = 0; i < sizeof crc; ++i)
            next ^= TABLES[STRIDE - 1 - i][(data[i] ^ (crc >> 8 * i)) & 0xFF];
        crc = next;
    }
    for (; length > 0; ++data, --length) crc = TABLES[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace zq::host
