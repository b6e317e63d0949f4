// A map from texts to small values, for the labels and property names that the parser must tell apart. The
// script chooses the keys, so it is a balanced tree rather than a hash table: no set of keys makes it slow,
// and an empty map costs nothing.
#pragma once

#include "core/host.h"

namespace zq {

struct StringMapEntry;

struct StringMap {
    StringMapEntry* root = nullptr;
};

// The value of a key that is not in the map.
constexpr u16 JS_MAP_ABSENT = 0;

u16 js_get_map_value(const StringMap& map, TextSpan key);

inline bool js_has_map_key(const StringMap& map, TextSpan key) {
    return js_get_map_value(map, key) != JS_MAP_ABSENT;
}

// Inserts or replaces. The key is not copied, and the entry goes with `pool`. On RES_OUT_OF_MEMORY the map
// is unchanged.
Status js_add_map_key(StringMap& map, TextSpan key, u16 value, HostPool pool, const HostContext& host);

void js_remove_map_key(StringMap& map, TextSpan key);

}  // namespace zq
