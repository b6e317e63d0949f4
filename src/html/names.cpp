/*
 * Turns the tag and attribute lists into tables and finds a name's row through a hash map for
 * each. The maps store row numbers, filled once at creation and only read afterwards. A lookup
 * cannot fail: a name that is not there leads to row 0.
 */
#include "html/names.h"

#include <array>

namespace zq {
namespace {

constexpr HtmlTagRow HTML_TAG_TABLE[] = {
    {"", TAG_UNKNOWN, 0},
#define TAG(id, constant, name, flags) {name, constant, flags},
#include "html/tags.def"
#undef TAG
};

// No row is added by hand here, so the list itself must begin with the unknown attribute.
constexpr HtmlAttributeRow HTML_ATTRIBUTE_TABLE[] = {
#define ATTRIBUTE(id, constant, name, role) {name, constant, AttributeRole::role},
#include "html/attributes.def"
#undef ATTRIBUTE
};

constexpr u32 SLOT_COUNT = 1024;
// Probing stops only at a match or a free slot, so a full map would loop forever.
static_assert(std::size(HTML_ATTRIBUTE_TABLE) < SLOT_COUNT / 2 && std::size(HTML_TAG_TABLE) < SLOT_COUNT / 2);

// Row numbers, open-addressed. A free slot holds 0, which in both tables is the row of an unknown name.
using HtmlNameMap = std::array<u16, SLOT_COUNT>;

// Wraps on overflow. "hr" gives 104 * 31 + 114 = 3338, slot 266.
u32 html_hash_name(TextSpan name) {
    u32 hash = 0;
    for (const u8 byte : name) hash = hash * 31 + byte;
    return hash % SLOT_COUNT;
}

// The slot that holds the name's row, or the free one where it belongs.
template <typename Row>
u32 find_slot(const HtmlNameMap& map, const Row* rows, TextSpan name) {
    u32 slot = html_hash_name(name);
    while (map[slot] != 0 && TextSpan(rows[map[slot]].name) != name) slot = (slot + 1) % SLOT_COUNT;
    return slot;
}

// Needs a zeroed map. Row 0 is skipped because its number means free.
template <typename Row, size_t COUNT>
void fill_map(HtmlNameMap& map, const Row (&rows)[COUNT]) {
    for (size_t row = 1; row < COUNT; ++row)
        map[find_slot(map, rows, rows[row].name)] = static_cast<u16>(row);
}

}  // namespace

struct HtmlSharedTables {
    HtmlNameMap tags;
    HtmlNameMap attributes;
};

Status html_create_shared_tables(HtmlSharedTables** out, const HostContext& host) {
    auto* tables = host_new<HtmlSharedTables>(host);
    if (!tables) return RES_OUT_OF_MEMORY;
    fill_map(tables->tags, HTML_TAG_TABLE);
    fill_map(tables->attributes, HTML_ATTRIBUTE_TABLE);
    *out = tables;
    return RES_OK;
}

void html_destroy_shared_tables(HtmlSharedTables* tables, const HostContext& host) {
    host_free(tables, host);
}

const HtmlTagRow& html_find_tag_row(const HtmlSharedTables& tables, TextSpan name) {
    // A miss ends on a free slot, whose 0 picks the unknown row.
    return HTML_TAG_TABLE[tables.tags[find_slot(tables.tags, HTML_TAG_TABLE, name)]];
}

const HtmlAttributeRow& html_find_attribute_row(const HtmlSharedTables& tables, TextSpan name) {
    return HTML_ATTRIBUTE_TABLE[tables.attributes[find_slot(tables.attributes, HTML_ATTRIBUTE_TABLE, name)]];
}

}  // namespace zq
