// Creation and destruction of an image object. The record stays valid at
// every step: Kestrel throws when the edit size cannot be allocated, and the
// object then lives on without a picture.
#include "DisplaySurface.h"
#include "ImageRoutines.h"
#include "NewPicture.h"
#include "ShownPicture.h"
#include "cv-legacy/cv-legacy.h"

namespace kestrel::image {

void createImageObject(RunObject& object) {
  ImageRecord& record = recordOf(object);
  record.image = nullptr;
  record.surface = makeDisplaySurface(object, object.width, object.height);

  IplImage* picture = newPicture(cvSize(object.width, object.height), 3);
  record.image = picture;
  constexpr double kWhite = 0xFFFFFF;
  cvSet(picture, cvColorToScalar(kWhite, cvGetElemType(picture)));
}

void destroyImageObject(RunObject& object) {
  ImageRecord& record = recordOf(object);
  if (record.surface != nullptr) {
    deleteDisplaySurface(record.surface);
    record.surface = nullptr;
  }
  releaseShownPicture(object);
  cvReleaseImage(&record.image);
}

}  // namespace kestrel::image
