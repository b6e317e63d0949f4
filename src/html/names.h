// The vocabulary of tags and attributes, and the maps from a name to its row.
#pragma once

#include <string_view>

#include "core/host.h"

namespace zq {

enum TagId : u8 {
    TAG_UNKNOWN = 0,
#define TAG(id, constant, name, flags) constant = id,
#include "html/tags.def"
#undef TAG
};

enum AttrId : u16 {
#define ATTRIBUTE(id, constant, name, role) constant = id,
#include "html/attributes.def"
#undef ATTRIBUTE
};

constexpr i32 TAG_ID_COUNT = TAG_XFA_SCRIPT + 1;
constexpr i32 ATTR_ID_COUNT = ATTR_DYNSRC + 1;

// An element that has no content, such as img.
constexpr u8 TAG_FLAG_VOID = 1;

struct HtmlTagRow {
    std::string_view name;
    TagId id;
    u8 flags;
};

// What an attribute's value means to the document.
enum class AttributeRole : u8 {
    PLAIN,
    EVENT,   // it is a script
    STYLE,   // it is a list of style properties
    URL,     // it is a link, or a script behind a script scheme
    ACTION,  // as URL, but never counted among the links
};

struct HtmlAttributeRow {
    std::string_view name;
    AttrId id;
    AttributeRole role;
};

// The name maps. One per engine, read-only once made.
struct HtmlSharedTables;

Status html_create_shared_tables(HtmlSharedTables** out, const HostContext& host);
// Accepts null.
void html_destroy_shared_tables(HtmlSharedTables* tables, const HostContext& host);

// Names are matched in lower case only. Any other name gets the row of TAG_UNKNOWN or ATTR_UNKNOWN.
const HtmlTagRow& html_find_tag_row(const HtmlSharedTables& tables, TextSpan name);
const HtmlAttributeRow& html_find_attribute_row(const HtmlSharedTables& tables, TextSpan name);

}  // namespace zq
