// The object's displayed size, set once from the edit size, and the
// picture's own, which a load or a camera frame may change.
#include <cv-legacy/cv-legacy.h>

#include "ImageRoutines.h"

namespace kestrel::image {

int32_t objectWidth(RunObject& object, ParamReader&) { return object.width; }
int32_t objectHeight(RunObject& object, ParamReader&) { return object.height; }

int32_t pictureWidth(RunObject& object, ParamReader&) {
  const IplImage* picture = recordOf(object).image;
  return picture != nullptr ? picture->width : 0;
}

int32_t pictureHeight(RunObject& object, ParamReader&) {
  const IplImage* picture = recordOf(object).image;
  return picture != nullptr ? picture->height : 0;
}

}  // namespace kestrel::image
