/*
 * Holds the variables of one scan in arrays, one per class of ids, and finds a slot by subtracting
 * the first id of the class. Setters and getters go through Slots, which answers an id of another
 * class with an error or a zero value instead of reaching outside the array. The path parts live
 * in a StringSet instead, and functions are looked up by id and called with the stored context.
 */
#include "env/variables.h"

#include "env/string_set.h"

namespace zq {
namespace {

// The variables of one class, which have consecutive ids.
template <typename T, VariableId FIRST, VariableId LAST>
struct Slots {
    static constexpr bool has(u32 id) { return id >= FIRST && id <= LAST; }

    T* find(u32 id) { return has(id) ? &values[id - FIRST] : nullptr; }

    Status set(u32 id, T value) {
        if (!has(id)) return RES_BAD_ARGUMENT;
        values[id - FIRST] = value;
        return RES_OK;
    }

    T get(u32 id, u32* missing) const {
        if (missing) *missing = !has(id);
        return has(id) ? values[id - FIRST] : T{};
    }

    // Nothing is initialised here, so the zero start of the store rests on host_new. The flags,
    // for example, take 10024 - 10002 + 1 = 23 slots.
    std::array<T, LAST - FIRST + 1> values;
};

struct OwnedString {
    u8* bytes;
    i32 length;
};

}  // namespace

struct RuleVariableStore {
    const ScanContext* context;
    Slots<bool, VAR_TYPE_HTML, VAR_URL_HAS_EXTENSION> flags;
    Slots<u32, VAR_OBJECT_SIZE, VAR_PARENT_SIZE> numbers;
    Slots<OwnedString, VAR_TITLE, VAR_URL_LAST_PART> strings;
    StringSet* path_parts;
    Slots<EnvFunction, VAR_FN_WORD_COUNT, VAR_FN_IMG_LENGTH_SUM> functions;
};

Status env_create(RuleVariableStore** out, const HostContext& host) {
    auto* store = host_new<RuleVariableStore>(host);
    if (!store) return RES_OUT_OF_MEMORY;
    // Can run while path_parts is still null, which env_destroy_string_set accepts.
    ScopeExit undo([&] { env_destroy(store, host); });
    ZQ_TRY(env_create_string_set(&store->path_parts, host));
    undo.dismiss();
    *out = store;
    return RES_OK;
}

void env_destroy(RuleVariableStore* store, const HostContext& host) {
    if (!store) return;
    for (const OwnedString& string : store->strings.values) host_free(string.bytes, host);
    env_destroy_string_set(store->path_parts, host);
    host_free(store, host);
}

Status env_set_flag(RuleVariableStore& store, u32 id, bool value) {
    return store.flags.set(id, value);
}

Status env_set_number(RuleVariableStore& store, u32 id, u32 value) {
    return store.numbers.set(id, value);
}

Status env_set_string(RuleVariableStore& store, u32 id, TextSpan text, const HostContext& host) {
    OwnedString* string = store.strings.find(id);
    if (!string || text.empty()) return RES_BAD_ARGUMENT;
    // The old bytes go first, so `text` must not point into this same string. The length stays 0
    // until the new bytes are in place, so a failed allocation leaves an empty string.
    host_free(string->bytes, host);
    *string = {static_cast<u8*>(host_alloc(static_cast<size_t>(text.len), host)), 0};
    if (!string->bytes) return RES_OUT_OF_MEMORY;
    std::copy(text.begin(), text.end(), string->bytes);
    string->length = text.len;
    return RES_OK;
}

Status env_add_set_member(RuleVariableStore& store, u32 id, TextSpan text, const HostContext& host) {
    return id == VAR_URL_PATH_PARTS ? env_add_set_string(*store.path_parts, text, host) : RES_BAD_ARGUMENT;
}

bool env_get_flag(const RuleVariableStore& store, u32 id, u32* missing) {
    return store.flags.get(id, missing);
}

u32 env_get_number(const RuleVariableStore& store, u32 id, u32* missing) {
    return store.numbers.get(id, missing);
}

// The span points into the store and holds until the string is set again or the store is
// destroyed.
TextSpan env_get_string(const RuleVariableStore& store, u32 id, u32* missing) {
    const OwnedString string = store.strings.get(id, missing);
    return {string.bytes, string.length};
}

// Keeps a pointer, so the context has to live for as long as functions are called.
void env_set_scan_context(RuleVariableStore& store, const ScanContext& context) {
    store.context = &context;
}

void env_add_functions(RuleVariableStore& store, std::span<const EnvFunctionRow> rows) {
    // A later row with the same id replaces the earlier one.
    for (const EnvFunctionRow& row : rows) store.functions.set(row.id, row.function);
}

i32 env_call_function(const RuleVariableStore& store, u32 id, const char* argument, u32* missing,
                      const HostContext& host) {
    // Slots would report only an id of another class as missing. A function variable that got no
    // row has to count as missing too, so that is worked out from the pointer.
    const EnvFunction function = store.functions.get(id, nullptr);
    if (missing) *missing = !function && id != VAR_URL_PATH_PARTS;
    if (id == VAR_URL_PATH_PARTS) return env_find_set_string(*store.path_parts, argument, host);
    if (!function) return 0;
    return argument ? function(*store.context, id, argument) : NOT_FOUND;
}

}  // namespace zq
