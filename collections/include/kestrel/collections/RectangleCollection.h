// The rectangle collection's record and node, as face detection extends them
// from another plug-in. Nodes come from the process heap (SharedHeap.h),
// since the collection frees what others appended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/ObjectKind.h"
#include "kestrel/collections/ListPayload.h"

namespace kestrel {

// The fields keep the order and meaning of a CvRect.
struct RectNode {
  int32_t x;       // 0, top-left corner
  int32_t y;       // 4
  int32_t width;   // 8, stored as given: zero or negative too
  int32_t height;  // 12
  RectNode* next;  // 16, null in the last node
};
static_assert(offsetof(RectNode, x) == 0 && offsetof(RectNode, y) == 4 && offsetof(RectNode, width) == 8 &&
                  offsetof(RectNode, height) == 12 && offsetof(RectNode, next) == 16,
              "RectNode fields");
static_assert(sizeof(RectNode) == 20, "RectNode is 20 bytes");

using RectangleCollectionRecord = CollectionRecord<RectNode>;
static_assert(hasCollectionLayout<RectNode>(), "head 344, tail 348, current 352, count 356, 360 bytes");

// The list of `object` when it is a rectangle collection, else null; a point
// collection, which bears the same identifier, gives null too.
inline ListPayload<RectNode>* rectangleList(RunObject* object) {
  return isRectangleCollection(object) ? &payloadOf<RectangleCollectionRecord>(*object).list : nullptr;
}

}  // namespace kestrel
