// A doubly linked list that grows and shrinks at its tail. It owns its nodes.
#pragma once

#include "core/host.h"

namespace zq {

struct ListNode {
    void* data;
    ListNode* next;
    ListNode* prev;
};

struct List {
    ListNode* head;
    ListNode* tail;
    i32 count;
};

using ListFreeFn = void (*)(void* data, const HostContext& host);

Status list_create(List** out, const HostContext& host);
Status list_append(List& list, void* data, const HostContext& host);

// Each removes the last node, if there is one. A null `free_data` means host_free.
void list_pop_tail(List& list, ListFreeFn free_data, const HostContext& host);
void list_pop_tail_keep_data(List& list, const HostContext& host);

// Both accept null.
void list_destroy(List* list, ListFreeFn free_data, const HostContext& host);
void list_destroy_keep_data(List* list, const HostContext& host);

inline ListNode* list_get_first(const List* list) {
    return list ? list->head : nullptr;
}
inline ListNode* list_get_last(const List* list) {
    return list ? list->tail : nullptr;
}
inline ListNode* list_get_next(const ListNode* node) {
    return node ? node->next : nullptr;
}
inline i32 list_get_count(const List* list) {
    return list ? list->count : 0;
}
inline void* list_get_data(const ListNode* node) {
    return node ? node->data : nullptr;
}

}  // namespace zq
