// The image object's record, as face detection reads it from another plug-in.
#pragma once

#include <cstddef>

#include "kestrel/ObjectKind.h"
#include "kestrel/host/RunObject.h"
#include "kestrel/host/Surface.h"

struct _IplImage;

namespace kestrel {

struct ImageRecord {
  RunObject object;
  _IplImage* image;  // 344, owned; null only after a failed load
  Surface* surface;  // 348, owned; the display surface, null when the host made none
};
static_assert(offsetof(ImageRecord, image) == 344, "image");
static_assert(offsetof(ImageRecord, surface) == 348, "surface");
static_assert(sizeof(ImageRecord) == 352, "the image reports 352 bytes");

// The picture of `object` when it is an image object, else null (also while
// it holds none).
inline _IplImage* imagePicture(RunObject* object) {
  return isImageObject(object) ? payloadOf<ImageRecord>(*object).image : nullptr;
}

}  // namespace kestrel
