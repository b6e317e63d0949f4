// All that belongs to one object.
#pragma once

#include "content/type_detector.h"
#include "module/engine.h"

struct ScanInstance {
    const ModuleEngine* engine;
    zq::u32 report_mode;
    HostStream object;
    zq::u32 size_low;
    zq::u32 size_high;
    ContentType content_type;  // CT_NONE until a scan has found one
    zq::CallbackTable* callbacks;
    zq::HostContext* host;
    HostPool pool;
    zq::TypeDetector* detector;
    zq::HtmlDocument* document;
    zq::KeywordIndex* keyword_index;
    zq::TextBuffer script_text;  // the joined scripts of a page or PDF form
    zq::ResultList* results;
    HeuristicsBridge* heuristics;
    bool scanned;
};

namespace zq {

// The instance keeps its own copy of `host`. A failure leaves nothing allocated and `*out` alone.
Status scan_build_instance(const ModuleEngine& engine, HostStream object, u32 size_low, u32 size_high,
                           const wchar_t* object_name, ScanInstance** out, const HostContext& host);
void scan_free_instance(ScanInstance* instance);

// Drops what an earlier scan of the instance has left, if there was one.
Status scan_prepare_instance(ScanInstance& instance);

// The size that the host stated, which may be negative.
inline i64 scan_get_object_size(const ScanInstance& instance) {
    return static_cast<i64>(u64{instance.size_high} << 32 | instance.size_low);
}

// RES_OUT_OF_RANGE for a value that is no REPORT_MODE_.
Status scan_set_report_mode(ScanInstance& instance, u32 mode);

// The content type, then its name in 16 bytes. Not every type has one.
void scan_get_type_name(const ScanInstance& instance, u32 out[5]);

}  // namespace zq
