#include "content/object_names.h"

#include "core/char_class.h"

namespace zq {
namespace {

struct NamePart {
    std::string_view text;
    ContentType type;
};

constexpr NamePart PDF_PREFIXES[] = {
    {"pdf_js_", CT_PDF_SCRIPT},
    {"pdf_action_", CT_PDF_SCRIPT},
    {"pdf_form_", CT_PDF_FORM},
    {"pdf_uri_", CT_PDF_LINK},
};

// A Windows script file and an HTML application are pages to the module: script elements in markup.
constexpr NamePart OBJECT_EXTENSIONS[] = {
    {".js", CT_JAVASCRIPT}, {".vbs", CT_VBSCRIPT}, {".htm", CT_HTML},
    {".html", CT_HTML},     {".wsf", CT_HTML},     {".hta", CT_HTML},
};

bool has_prefix(const wchar_t* name, std::string_view prefix) {
    if (!name) return false;
    for (const char expected : prefix) {
        const auto code = static_cast<u32>(*name++);
        if (code >= 0x80 || to_lower(static_cast<u8>(code)) != expected) return false;
    }
    return true;
}

// A name that is nothing but the extension does not count.
bool has_extension(const wchar_t* name, std::string_view extension) {
    const size_t length = name ? std::wstring_view(name).size() : 0;
    return length > extension.size() && has_prefix(name + length - extension.size(), extension);
}

}  // namespace

ContentType ctype_classify_pdf_name(const wchar_t* name) {
    for (const auto& [prefix, type] : PDF_PREFIXES) {
        if (has_prefix(name, prefix)) return type;
    }
    return CT_NONE;
}

ContentType ctype_classify_extension(const wchar_t* name) {
    for (const auto& [extension, type] : OBJECT_EXTENSIONS) {
        if (has_extension(name, extension)) return type;
    }
    return CT_NONE;
}

bool ctype_is_office_member(const wchar_t* name, const HostContext& host) {
    const HostObjectInfo& info = *host.object_info;
    if (!has_extension(name, ".xml") || !info.get_parent || !info.get_entry_info) return false;

    // Every ancestor is asked, however deep the containers nest. In a host whose entries form a cycle, the
    // walk comes back to `marked`, the entry reached after 1, 2, 4, 8 ... steps, by the time that it has
    // asked every entry of the cycle.
    HostEntry entry = host.handle;
    HostEntry marked = nullptr;
    for (u64 steps = 1, lap = 1;; ++steps) {
        entry = info.get_parent(host.iface, entry);
        if (!entry || entry == marked) return false;
        ContainerInfo ancestor{};
        if (info.get_entry_info(host.iface, entry, &ancestor.value, &ancestor.kind, &ancestor.type_name) != 0)
            return false;
        const TextSpan type_name = ancestor.type_name ? ancestor.type_name : "";
        if (steps == 1 && type_name != "ZIP") return false;
        if (type_name == "OLE2" || type_name == "RTF") return true;
        if (steps == lap) {
            marked = entry;
            lap *= 2;
        }
    }
}

}  // namespace zq
