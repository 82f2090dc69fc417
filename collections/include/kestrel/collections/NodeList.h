// List operations on a collection payload, shared by both collections and by
// face detection (which appends to a rectangle collection from another
// plug-in). Nodes live on the process heap.
#pragma once

#include <cstdint>

#include "kestrel/SharedHeap.h"
#include "kestrel/collections/ListPayload.h"

namespace kestrel {

// Links the chain first..last (already linked, last->next null) of `added`
// nodes after the tail in one step, so a reader never sees a half-updated
// list.
template <typename Node>
void appendChain(ListPayload<Node>& list, Node* first, Node* last, int32_t added) {
  if (list.head == nullptr) {
    list.head = first;
  } else {
    list.tail->next = first;
  }
  list.tail = last;
  list.count += added;
}

// Appends a copy of `value` (its next is ignored); false when memory ran out,
// the list then unchanged.
template <typename Node>
bool appendNode(ListPayload<Node>& list, const Node& value) {
  Node* node = allocateSharedNode<Node>();
  if (node == nullptr) {
    return false;
  }
  *node = value;
  node->next = nullptr;
  appendChain(list, node, node, 1);
  return true;
}

template <typename Node>
void freeChain(Node* node) {
  while (node != nullptr) {
    Node* next = node->next;
    freeSharedNode(node);
    node = next;
  }
}

}  // namespace kestrel
