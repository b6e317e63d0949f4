// Decodes an encoded script for the host, which then scans the result as a new object.
#pragma once

#include "core/types.h"
#include "zqscript/module.h"

namespace zq {

// Writes the object to `output` with its encoded blocks replaced by their plain text. Does nothing unless the
// scan found CT_ENCODED_SCRIPT. RES_BAD_DATA when the object holds no block; what was written before a
// failure stays written.
Status scan_decode_encoded_script(const ScanInstance& instance, HostStream output);

}  // namespace zq
