#include "module/categories.h"

#include "words/dictionary.h"

namespace zq {
namespace {

struct KindName {
    DetectionKind kind;
    WordId name;
};

// Each kind with the word that names its category, in the order in which hosts are given the categories.
constexpr KindName KIND_NAME_TABLE[] = {
#define KIND(number, name, category) {kind::name, w::category},
#include "core/kinds.def"
#undef KIND
};

}  // namespace

void module_copy_kind_name(DetectionKind kind, char* buffer, i32 size) {
    const KindName* row = std::ranges::find(KIND_NAME_TABLE, kind, &KindName::kind);
    if (row != std::end(KIND_NAME_TABLE)) kw_copy_word(row->name, buffer, size);
}

Status module_build_category_list(CategoryNode** out, const HostContext& host) {
    CategoryNode* list = nullptr;
    CategoryNode** link = &list;
    for (const KindName& row : KIND_NAME_TABLE) {
        auto* node = host_new<CategoryNode>(host);
        if (!node) {
            module_free_category_nodes(list, host);
            return RES_OUT_OF_MEMORY;
        }
        node->kind = row.kind;
        kw_copy_word(row.name, node->name, sizeof node->name);
        *std::exchange(link, &node->next) = node;
    }
    *out = list;
    return RES_OK;
}

void module_free_category_nodes(CategoryNode* list, const HostContext& host) {
    while (list) host_free(std::exchange(list, list->next), host);
}

}  // namespace zq
