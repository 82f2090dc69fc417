/*
 * Reads an object's kind from the heap block around its parameter reader, but only after the
 * identifier matches a listed one, since other objects need not have that block.
 */
#include "kestrel/ObjectKind.h"

#include "kestrel/ParamReader.h"

namespace kestrel {

ObjectKind objectKind(const RunObject* object) {
  if (object == nullptr || object->paramReader == nullptr) {
    return ObjectKind::Unknown;
  }
  switch (object->identifier) {
    case kCameraIdentifier:
    case kImageIdentifier:
    case kCollectionIdentifier:
    case kMainIdentifier:
      return static_cast<ObjectKind>(blockOf(object->paramReader)->kind);
    default:
      return ObjectKind::Unknown;
  }
}

}  // namespace kestrel
