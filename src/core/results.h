// The detections of one scan. Final ones stand before informational ones, so the head decides everything.
#pragma once

#include "core/host.h"
#include "core/kinds.h"
#include "zqscript/module.h"

namespace zq {

constexpr u32 DETECTION_GROUP_SIZE = 10000;

struct DetectionNode {
    DetectionKind kind;
    u32 number;
    bool final;
    char name[DETECTION_NAME_SIZE];  // not terminated when full
    bool has_name;
    DetectionNode* next;
};

struct ResultList {
    DetectionNode* head;
    DetectionNode* tail;
    bool suppressed;
};

Status result_create(ResultList** out, const HostContext& host);
// Accepts null.
void result_destroy(ResultList* results, const HostContext& host);

// Records a detection, unless its number or kind is 0 or the host has switched the number off.
Status result_report(ResultList& results, u32 number, DetectionKind kind, const HostContext& host);
// The same for a final detection that brings its own name.
Status result_report_named(ResultList& results, u32 number, const char* name, const HostContext& host);

inline bool result_has_any(const ResultList& results) {
    return results.head != nullptr;
}
inline bool result_should_stop(const ResultList& results) {
    return results.head && results.head->final;
}

// Suppression removes nothing; it only keeps the head from the host.
inline void result_set_suppressed(ResultList& results, bool suppressed) {
    results.suppressed = suppressed;
}
inline bool result_is_suppressed(const ResultList& results) {
    return results.suppressed;
}

// The fields of the head; 0 or null for an empty list.
inline u32 result_get_number(const ResultList& results) {
    return results.head ? results.head->number : 0;
}
inline DetectionKind result_get_kind(const ResultList& results) {
    return results.head ? results.head->kind : 0;
}
inline bool result_has_name(const ResultList& results) {
    return results.head && results.head->has_name;
}
inline const char* result_get_name(const ResultList& results) {
    return results.head ? results.head->name : nullptr;
}

}  // namespace zq
