// The marks of harmless scripts that look too much like malicious ones.
#pragma once

#include "core/scan_context.h"
#include "words/dictionary.h"

namespace zq {

// Whether the rule sets are to pass over the scan text. KW_SLOT_ALL must be built over it.
bool scan_is_excluded(const ScanContext& context);

// The words that mark a harmless script.
struct ExclusionMarks {
    WordList anywhere;                   // any one of them
    std::span<const WordList> together;  // all of one of these lists
    WordList at_start;                   // at the very beginning of the text
    WordId after_non_letter;             // past the first two bytes, with no letter just before it
};

// The same test with other marks.
bool scan_is_excluded_by(const ScanContext& context, const ExclusionMarks& marks);

}  // namespace zq
