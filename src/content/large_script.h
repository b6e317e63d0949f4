// Which scripts are scanned whole although they are larger than the usual window.
#pragma once

#include "content/type_detector.h"

namespace zq {

// What is scanned of an object when nothing speaks for more.
constexpr i32 SCAN_WINDOW_DEFAULT = 0x20000;

// For an object larger than that, whose head was the last text classified: sets the subtype, and types an
// untyped object that is padded the way droppers are.
void ctype_classify_large_script(TypeDetector& detector);

}  // namespace zq
