// An object as the module sees it: its bytes, its name and the containers around it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/stream.h"
#include "zqscript/module.h"

namespace zq::host {

constexpr uint32_t ENTRY_KIND_PDF = 2202;

// What a HostEntry and a HostScanHandle point to: a container, or the object itself.
struct Entry {
    const char* type_name = "";
    uint32_t kind = 0;
    uint64_t size = 0;
    Entry* parent = nullptr;  // set by the Object that the entry belongs to
};

// Chains of containers, the innermost first.
inline std::vector<Entry> in_folder() {
    return {{.type_name = "FOLDER"}};
}
inline std::vector<Entry> in_pdf(uint64_t document_size) {
    return {{.type_name = "PDF", .kind = ENTRY_KIND_PDF, .size = document_size}};
}
inline std::vector<Entry> in_office_file() {
    return {{.type_name = "ZIP"}, {.type_name = "OLE2"}};
}

struct ScanOptions {
    std::string name = "sample";  // empty for an object without a name
    std::vector<Entry> containers = in_folder();
    uint32_t report_mode = REPORT_MODE_DEFAULT;
    std::vector<uint32_t> switched_off = {};  // detection numbers and stages
};

// What a HostHandle points to. It holds all that differs from scan to scan, so threads share nothing but
// the Host. The stream must outlive it.
class Object : private Entry {
public:
    Object(Stream& stream, const ScanOptions& options);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HostHandle handle() { return static_cast<Entry*>(this); }
    static Object& from(HostHandle handle) { return static_cast<Object&>(*static_cast<Entry*>(handle)); }

    // Null without a name.
    const wchar_t* name() const { return record_.name; }
    const HostObjectRecord* record() const { return record_.name ? &record_ : nullptr; }

    // The first and the last HOST_BUFFER_MAX bytes, read when first asked for. Empty when reading fails.
    std::span<const uint8_t> head();
    std::span<const uint8_t> tail();

    bool is_switched_off(uint32_t id) const;

private:
    using Buffer = std::unique_ptr<uint8_t[]>;

    size_t buffer_size() const;
    std::span<const uint8_t> load(Buffer& buffer, uint64_t offset);

    Stream& stream_;
    std::wstring name_;
    HostObjectRecord record_{};
    std::vector<Entry> containers_;
    std::vector<uint32_t> switched_off_;
    Buffer head_;
    Buffer tail_;
};

}  // namespace zq::host
