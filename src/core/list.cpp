/*
 * Links host-allocated nodes in both directions, so that appending and removing at the tail take
 * no walk. Destroying a list pops its nodes from last to first, handing each one's data to the
 * free function, and then frees the list itself.
 */
#include "core/list.h"

namespace zq {
namespace {

// Passed where the data must outlive its node, since a null function would mean host_free.
void keep_data(void*, const HostContext&) {}

}  // namespace

Status list_create(List** out, const HostContext& host) {
    *out = host_new<List>(host);
    return *out ? RES_OK : RES_OUT_OF_MEMORY;
}

Status list_append(List& list, void* data, const HostContext& host) {
    auto* node = host_new<ListNode>(host);
    // On failure the list is unchanged and `data` stays with the caller.
    if (!node) return RES_OUT_OF_MEMORY;
    *node = {data, nullptr, list.tail};
    (list.tail ? list.tail->next : list.head) = node;
    list.tail = node;
    ++list.count;
    return RES_OK;
}

void list_pop_tail(List& list, ListFreeFn free_data, const HostContext& host) {
    ListNode* node = list.tail;
    if (!node) return;
    // Moved back first: a null tail now means the list is empty, and `head` is cleared instead of
    // a `next`.
    list.tail = node->prev;
    (list.tail ? list.tail->next : list.head) = nullptr;
    --list.count;
    (free_data ? free_data : host_free)(node->data, host);
    host_free(node, host);
}

void list_pop_tail_keep_data(List& list, const HostContext& host) {
    list_pop_tail(list, keep_data, host);
}

void list_destroy(List* list, ListFreeFn free_data, const HostContext& host) {
    while (list_get_last(list)) list_pop_tail(*list, free_data, host);
    host_free(list, host);
}

void list_destroy_keep_data(List* list, const HostContext& host) {
    list_destroy(list, keep_data, host);
}

}  // namespace zq
