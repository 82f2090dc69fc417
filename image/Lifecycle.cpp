// Creation and destruction of an image object. The record stays valid at
// every step: Kestrel throws when the edit size cannot be allocated, and the
// object then lives on without a picture.
#include "DisplaySurface.h"
#include "ImageRoutines.h"
#include "cvlegacy/cvlegacy.h"

namespace kestrel::image {
namespace {

// cvCreateImage throws for a size it cannot describe only after it has
// allocated the picture's header, which is then lost. Describing the size in
// a header of ours first throws before anything is allocated.
IplImage* createPicture(CvSize size) {
  IplImage description;
  cvInitImageHeader(&description, size, IPL_DEPTH_8U, 3);
  return cvCreateImage(size, IPL_DEPTH_8U, 3);
}

}  // namespace

void createImageObject(RunObject& object) {
  ImageRecord& record = recordOf(object);
  record.image = nullptr;
  record.surface = makeDisplaySurface(object, object.width, object.height);

  IplImage* picture = createPicture(cvSize(object.width, object.height));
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
  cvReleaseImage(&record.image);
}

}  // namespace kestrel::image
