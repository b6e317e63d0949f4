/*
 * Keeps the detections of a scan in a singly linked list whose memory comes from the host. Both
 * report functions build a node on the stack and pass it to record, which filters, copies and
 * links it.
 */
#include "core/results.h"

namespace zq {
namespace {

Status record(ResultList& results, const DetectionNode& detection, const HostContext& host) {
    if (detection.number == 0 || host_is_switched_off(detection.number, host)) return RES_OK;
    auto* node = host_new<DetectionNode>(host);
    if (!node) return RES_OUT_OF_MEMORY;
    *node = detection;
    if (!results.head) {
        results.head = results.tail = node;
    } else if (node->final) {
        // Finals go in front, newest first, and the tail stays where it is: informational A, final
        // B, informational C and final D end up as D, B, A, C.
        node->next = std::exchange(results.head, node);
    } else {
        std::exchange(results.tail, node)->next = node;
    }
    return RES_OK;
}

}  // namespace

Status result_create(ResultList** out, const HostContext& host) {
    *out = host_new<ResultList>(host);
    return *out ? RES_OK : RES_OUT_OF_MEMORY;
}

void result_destroy(ResultList* results, const HostContext& host) {
    if (!results) return;
    while (results->head) host_free(std::exchange(results->head, results->head->next), host);
    host_free(results, host);
}

Status result_report(ResultList& results, u32 number, DetectionKind kind, const HostContext& host) {
    if (kind == 0) return RES_OK;
    DetectionNode detection{};
    detection.kind = kind;
    detection.number = number;
    detection.final = kind >= KIND_FINAL_MIN;
    return record(results, detection, host);
}

Status result_report_named(ResultList& results, u32 number, const char* name, const HostContext& host) {
    if (!name) return RES_OK;
    DetectionNode detection{};
    detection.number = number;
    detection.final = true;
    detection.has_name = true;
    // Bytes behind a shorter name stay zero from the initialiser above. The kind of a named
    // detection stays 0 as well.
    std::memcpy(detection.name, name, strnlen(name, sizeof detection.name));
    return record(results, detection, host);
}

}  // namespace zq
