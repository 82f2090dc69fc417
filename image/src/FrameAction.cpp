// Refilling the picture from a camera, frame by frame. A frame belongs to the
// capture and lasts only until its next query, so it is always copied.
#include "ImageRoutines.h"
#include "cv-legacy/cv-legacy.h"
#include "kestrel/Errors.h"
#include "kestrel/camera/CameraRecord.h"

namespace kestrel::image {
namespace {

bool sameFormat(const IplImage& picture, const IplImage& frame) {
  return picture.width == frame.width && picture.height == frame.height && picture.depth == frame.depth &&
         picture.nChannels == frame.nChannels;
}

// The camera's open source; null, reported, for an object that is no camera
// or a camera without one.
CvCapture* openCapture(RunObject* camera) {
  if (!expectObject(camera, ObjectKind::Camera)) {
    return nullptr;
  }
  CvCapture* capture = cameraCapture(camera);
  if (capture == nullptr) {
    reportError(kErrorNoCapture, "the camera has no open source: no recording was started, or it could not be");
  }
  return capture;
}

}  // namespace

void getFrameFromCamera(RunObject& object, ParamReader& reader) {
  CvCapture* capture = openCapture(reader.readObject());
  // No camera, no open source, or a video that has ended: the picture stays.
  // The end of a video is no error, only where a false recording ends.
  const IplImage* frame = capture != nullptr ? cvQueryFrame(capture) : nullptr;
  if (frame != nullptr) {
    ImageRecord& record = recordOf(object);
    // A live feed keeps one buffer; any other format replaces it.
    if (record.image != nullptr && sameFormat(*record.image, *frame)) {
      cvCopy(frame, record.image, nullptr);
    } else {
      // The copy first: when it cannot be made, the old picture stays.
      IplImage* copy = cvCloneImage(frame);
      cvReleaseImage(&record.image);
      record.image = copy;
    }
  }
  markChanged(object);
}

}  // namespace kestrel::image
