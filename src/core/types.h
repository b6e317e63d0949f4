// Integer names and status handling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zqscript/status.h"

namespace zq {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

// What a search for an offset answers when there is nothing to find.
constexpr i32 NOT_FOUND = -1;

constexpr bool failed(Status status) {
    return (status & RES_FAILURE_MASK) != 0;
}

}  // namespace zq

// Passes a failure up unchanged.
#define ZQ_TRY(call)                                                                    \
    do {                                                                                \
        if (const Status zq_status = (call); ::zq::failed(zq_status)) return zq_status; \
    } while (false)
