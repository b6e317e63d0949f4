#include "js/string_map.h"

namespace zq {

namespace {

constexpr u32 FNV_OFFSET = 0x811c9dc5;
constexpr u32 FNV_PRIME = 0x01000193;

// Ordered by the hash first, which settles most comparisons without a look at the script. Keys that collide
// only lose that short cut.
struct Key {
    const u8* bytes;
    i32 length;
    u32 hash;
};

u32 js_hash_string(TextSpan text) {
    u32 hash = FNV_OFFSET;
    for (const u8 byte : text) hash = hash * FNV_PRIME ^ byte;
    return hash;
}

Key make_key(TextSpan text) {
    return {text.ptr, text.len, js_hash_string(text)};
}

int compare(const Key& left, const Key& right) {
    if (left.hash != right.hash) return left.hash < right.hash ? -1 : 1;
    if (left.length != right.length || left.length == 0) return left.length - right.length;
    return std::memcmp(left.bytes, right.bytes, static_cast<size_t>(left.length));
}

}  // namespace

// A node of an AA tree. A removed key keeps its entry, with no value.
struct StringMapEntry {
    StringMapEntry* left;
    StringMapEntry* right;
    Key key;
    u16 value;
    u8 level;
};

namespace {

StringMapEntry* find_entry(const StringMap& map, const Key& key) {
    StringMapEntry* entry = map.root;
    while (entry) {
        const int order = compare(key, entry->key);
        if (order == 0) break;
        entry = order < 0 ? entry->left : entry->right;
    }
    return entry;
}

// Turns a left child on its parent's level into the parent.
StringMapEntry* skew(StringMapEntry* top) {
    StringMapEntry* left = top->left;
    if (!left || left->level != top->level) return top;
    top->left = std::exchange(left->right, top);
    return left;
}

// Lifts the middle one of three entries on one level.
StringMapEntry* split(StringMapEntry* top) {
    StringMapEntry* right = top->right;
    if (!right || !right->right || right->right->level != top->level) return top;
    top->right = std::exchange(right->left, top);
    ++right->level;
    return right;
}

// Answers the new top. The depth is at most twice the logarithm of the number of entries.
StringMapEntry* insert(StringMapEntry* top, StringMapEntry* entry) {
    if (!top) return entry;
    StringMapEntry*& side = compare(entry->key, top->key) < 0 ? top->left : top->right;
    side = insert(side, entry);
    return split(skew(top));
}

}  // namespace

u16 js_get_map_value(const StringMap& map, TextSpan key) {
    const StringMapEntry* entry = find_entry(map, make_key(key));
    return entry ? entry->value : JS_MAP_ABSENT;
}

Status js_add_map_key(StringMap& map, TextSpan key, u16 value, HostPool pool, const HostContext& host) {
    StringMapEntry* entry = find_entry(map, make_key(key));
    if (!entry) {
        entry = pool_new<StringMapEntry>(pool, host);
        if (!entry) return RES_OUT_OF_MEMORY;
        entry->key = make_key(key);
        map.root = insert(map.root, entry);
    }
    entry->value = value;
    return RES_OK;
}

void js_remove_map_key(StringMap& map, TextSpan key) {
    if (StringMapEntry* entry = find_entry(map, make_key(key))) entry->value = JS_MAP_ABSENT;
}

}  // namespace zq
