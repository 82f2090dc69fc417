// The camera's record, as the image's frame action reads it from another
// plug-in.
#pragma once

#include <cstddef>

#include "kestrel/ObjectKind.h"
#include "kestrel/host/RunObject.h"

struct CvCapture;

namespace kestrel {

struct CameraRecord {
  RunObject object;
  CvCapture* capture;  // 344, owned; null while no source is open
};
static_assert(offsetof(CameraRecord, capture) == 344, "capture");
static_assert(sizeof(CameraRecord) == 348, "the camera reports 348 bytes");

// The capture of `object` when it is a camera, else null (also when the
// camera has no open source).
inline CvCapture* cameraCapture(RunObject* object) {
  return isCameraObject(object) ? payloadOf<CameraRecord>(*object).capture : nullptr;
}

}  // namespace kestrel
