#include "js/string_map.h"

namespace zq {

// A node of an AA tree. A removed key keeps its entry, with no value.
struct StringMapEntry {
    StringMapEntry* left;
    StringMapEntry* right;
    const u8* key;
    i32 key_length;
    u16 value;
    u8 level;
};

namespace {

int compare(TextSpan key, const StringMapEntry& entry) {
    if (key.len != entry.key_length) return key.len - entry.key_length;
    return key.empty() ? 0 : std::memcmp(key.ptr, entry.key, static_cast<size_t>(key.len));
}

StringMapEntry* find_entry(const StringMap& map, TextSpan key) {
    StringMapEntry* entry = map.root;
    while (entry) {
        const int order = compare(key, *entry);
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
    StringMapEntry*& side = compare({entry->key, entry->key_length}, *top) < 0 ? top->left : top->right;
    side = insert(side, entry);
    return split(skew(top));
}

}  // namespace

u16 js_get_map_value(const StringMap& map, TextSpan key) {
    const StringMapEntry* entry = find_entry(map, key);
    return entry ? entry->value : JS_MAP_ABSENT;
}

Status js_add_map_key(StringMap& map, TextSpan key, u16 value, HostPool pool, const HostContext& host) {
    StringMapEntry* entry = find_entry(map, key);
    if (!entry) {
        entry = pool_new<StringMapEntry>(pool, host);
        if (!entry) return RES_OUT_OF_MEMORY;
        entry->key = key.ptr;
        entry->key_length = key.len;
        map.root = insert(map.root, entry);
    }
    entry->value = value;
    return RES_OK;
}

void js_remove_map_key(StringMap& map, TextSpan key) {
    if (StringMapEntry* entry = find_entry(map, key)) entry->value = JS_MAP_ABSENT;
}

}  // namespace zq
