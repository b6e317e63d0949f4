// Tells which built-in word a whole text is. One per engine, read-only once made.
#pragma once

#include "core/host.h"
#include "words/dictionary.h"

namespace zq {

struct WordDictionary;

// What a text that is no word maps to.
constexpr WordId NO_WORD{0};

// The size of the dictionary's one block.
constexpr size_t JS_DICTIONARY_SIZE = 0x4000;

// The dictionary lies wholly in `pool`, whose blocks must hold JS_DICTIONARY_SIZE bytes, and goes with it.
Status js_create_dictionary(WordDictionary** out, HostPool pool, const HostContext& host);

// Exact and case-sensitive. Of two words with the same text the later one is found.
WordId js_lookup_word(const WordDictionary& dictionary, TextSpan text);

}  // namespace zq
