// The payload both collections keep from offset 344 of their record: a singly
// linked list in insertion order that other plug-ins walk (the image's polygon
// action) or extend (face detection) in place.
//
// Invariants every reader and writer keeps: head, tail and count are all empty
// (null, null, 0) or all describe the list; tail->next is null; count is the
// number of nodes reachable from head; current is set only while the
// collection's loop runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunObject.h"

namespace kestrel {

template <typename Node>
struct ListPayload {
  Node* head;     // 344
  Node* tail;     // 348
  Node* current;  // 352
  int32_t count;  // 356
};

// The record of either collection: the common part, then the list.
template <typename Node>
struct CollectionRecord {
  RunObject object;
  ListPayload<Node> list;
};

template <typename Node>
constexpr bool hasCollectionLayout() {
  return offsetof(CollectionRecord<Node>, list) + offsetof(ListPayload<Node>, head) == 344 &&
         offsetof(CollectionRecord<Node>, list) + offsetof(ListPayload<Node>, tail) == 348 &&
         offsetof(CollectionRecord<Node>, list) + offsetof(ListPayload<Node>, current) == 352 &&
         offsetof(CollectionRecord<Node>, list) + offsetof(ListPayload<Node>, count) == 356 &&
         sizeof(CollectionRecord<Node>) == 360;
}

}  // namespace kestrel
