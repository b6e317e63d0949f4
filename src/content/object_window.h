// The buffers in which type detection and extraction hold parts of an object.
#pragma once

#include "core/host.h"

namespace zq {

// Replaces `buffer`, which is null or the host's, by an empty text with room for `capacity` bytes.
inline Status ctype_allocate_window(TextBuffer& buffer, i32 capacity, const HostContext& host) {
    host_free(buffer.ptr, host);
    buffer = {static_cast<u8*>(host_alloc(static_cast<size_t>(capacity) + 1, host)), 0};
    if (!buffer.ptr) return RES_OUT_OF_MEMORY;
    buffer.ptr[0] = 0;
    return RES_OK;
}

// Appends exactly `count` bytes of the object, from `offset` on, to a buffer that has room for them.
inline Status ctype_read_window(TextBuffer& buffer, HostStream object, i32 offset, i32 count,
                                const HostContext& host) {
    const auto wanted = static_cast<u32>(count);
    if (host_seek(object, static_cast<u32>(offset), 0, HOST_SEEK_SET, host) != 0) return RES_READ_FAILED;
    if (host_read(buffer.ptr + buffer.len, 1, wanted, object, host) != wanted) return RES_READ_FAILED;
    buffer.len += count;
    buffer.ptr[buffer.len] = 0;
    return RES_OK;
}

}  // namespace zq
