#include "kestrel/ObjectKind.h"

#include "kestrel/Identifiers.h"
#include "kestrel/ParamReader.h"

namespace kestrel {
namespace {

bool isKestrelIdentifier(uint32_t identifier) {
  switch (identifier) {
    case kCameraIdentifier:
    case kImageIdentifier:
    case kCollectionIdentifier:
    case kMainIdentifier:
      return true;
    default:
      return false;
  }
}

}  // namespace

ObjectKind objectKind(const RunObject* object) {
  // The identifier lies inside the host's header, which every record has; the
  // reader pointer at 340 only in ours: another extension's record may end
  // right before it.
  if (object == nullptr || !isKestrelIdentifier(object->identifier) || object->paramReader == nullptr) {
    return ObjectKind::Unknown;
  }
  return static_cast<ObjectKind>(blockOf(object->paramReader)->kind);
}

}  // namespace kestrel
