/*
 * Finds byte strings with memmem, or with a search function that the host may offer.
 */
#include "core/text_search.h"

namespace zq {

const u8* text_find(TextSpan hay, TextSpan needle) {
    if (hay.empty() || needle.empty()) return nullptr;
    return static_cast<const u8*>(memmem(hay.ptr, hay.len, needle.ptr, needle.len));
}

const u8* text_find_span(TextSpan hay, TextSpan needle) {
    if (hay.empty() || needle.len > hay.len) return nullptr;
    if (needle.empty()) return hay.ptr;
    const auto* zero = static_cast<const u8*>(std::memchr(needle.ptr, 0, needle.len));
    // The zero itself is still compared. For 10 bytes of hay and a needle of 6 with its zero at
    // index 2, 3 bytes are sought in the first 7, so a hit starts at 4 at the latest.
    const i32 compared = zero ? needle.offset_of(zero) + 1 : needle.len;
    // The whole needle must still fit behind a hit.
    return text_find(hay.first(hay.len - needle.len + compared), needle.first(compared));
}

i32 text_find_by_host(TextSpan data, TextSpan pattern, const HostContext& host) {
    const auto find_bytes = host.scan_services->find_bytes;
    return find_bytes ? find_bytes(data.ptr, pattern.ptr, pattern.len, 0, data.len) : NOT_FOUND;
}

}  // namespace zq
