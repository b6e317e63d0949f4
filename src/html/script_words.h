// Whether one single script item of a page, of min_length to max_length bytes, holds all the given words.
// Both tests are false without a document or a keyword index, and leave the script cursor alone.
#pragma once

#include "core/scan_context.h"
#include "words/dictionary.h"

namespace zq {

bool html_has_script_words(const ScanContext& context, i32 min_length, i32 max_length, WordList words);

// Each word must start at or after the start of the one before it.
bool html_has_script_words_ordered(const ScanContext& context, i32 min_length, i32 max_length,
                                   WordList words);

}  // namespace zq
