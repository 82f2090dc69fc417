// The point collection's record and node, as the image's polygon action reads
// them from another plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/ObjectKind.h"
#include "kestrel/collections/ListPayload.h"

namespace kestrel {

struct PointNode {
  int32_t x;        // 0
  int32_t y;        // 4
  PointNode* next;  // 8, null in the last node
};
static_assert(offsetof(PointNode, x) == 0 && offsetof(PointNode, y) == 4 && offsetof(PointNode, next) == 8,
              "PointNode fields");
static_assert(sizeof(PointNode) == 12, "PointNode is 12 bytes");

using PointCollectionRecord = CollectionRecord<PointNode>;
static_assert(hasCollectionLayout<PointNode>(), "head 344, tail 348, current 352, count 356, 360 bytes");

// The list of `object` when it is a point collection, else null; a rectangle
// collection, which bears the same identifier, gives null too.
inline ListPayload<PointNode>* pointList(RunObject* object) {
  return isPointCollection(object) ? &payloadOf<PointCollectionRecord>(*object).list : nullptr;
}

}  // namespace kestrel
