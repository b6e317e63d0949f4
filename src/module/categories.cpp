#include "module/categories.h"

#include "content/dictionary.h"

namespace zq {
namespace {

struct KindName {
    DetectionKind kind;
    WordId name;
};

// In the order in which hosts are given the categories.
constexpr KindName KIND_NAME_TABLE[] = {
    {5, w::name_suspicious_script},
    {6, w::name_exploit_active_x},
    {7, w::name_exploit_shellcode},
    {8, w::name_script_known_threat},
    {9, w::name_exploit_browser},
    {10, w::name_script_encrypted},
    {11, w::name_exploit_shellcode},
    {12, w::name_exploit_local_file},
    {13, w::name_script_reserved13},
    {14, w::name_script_reserved14},
    {15, w::name_script_packed},
    {16, w::name_exploit_heap_spray},
    {17, w::name_script_injected},
    {18, w::name_script_injected_loader},
    {19, w::name_script_reserved19},
    {20, w::name_script_infector},
    {21, w::name_html_encoded_redirect},
    {22, w::name_script_reserved22},
    {23, w::name_html_encoded_exploit},
    {24, w::name_script_reserved24},
    {25, w::name_script_reserved25},
    {26, w::name_script_reserved26},
    {27, w::name_script_downloader},
    {28, w::name_script_redirector},
    {29, w::name_script_reserved29},
    {30, w::name_exploit_kit_landing},
    {31, w::name_script_obfuscated},
    {32, w::name_pdf_encoded_script},
    {33, w::name_pdf_exploit},
    {34, w::name_pdf_obfuscated_exploit},
    {35, w::name_pdf_exploit_kit},
    {36, w::name_script_reserved36},
    {37, w::name_html_hidden_iframe},
    {38, w::name_html_malicious_page},
    {39, w::name_html_injected_iframe},
    {40, w::name_exploit_kit_packed_page},
    {41, w::name_html_injected_script},
    {42, w::name_html_dropper},
    {43, w::name_html_redirector},
    {1, w::name_suspicious_generic},
    {44, w::name_vbscript_obfuscated},
    {45, w::name_extension_malicious},
    {46, w::name_script_command_launcher},
    {47, w::name_extension_injector},
    {2, w::name_suspicious_downloader},
    {3, w::name_suspicious_office_object},
    {48, w::name_script_automation},
    {4, w::name_suspicious_content},
    {49, w::name_extension_downloader},
    {50, w::name_script_coin_miner},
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
