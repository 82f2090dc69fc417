/*
 * Brings a picture to the layout and size a display needs with as little work as it can. A picture
 * that already fits is returned as it is; any other is converted, copied or resized as needed, the
 * last two into a buffer kept for the object. The buffers sit in a map keyed by the object's
 * address, so an object's entry has to go when the object does.
 */
#include "ShownPicture.h"

#include "NewPicture.h"

#include <map>

namespace kestrel::image {
namespace {

// Each object's picture at its size, from its first scaled display to its
// destruction. Objects live and display on the host's one thread.
std::map<const RunObject*, IplImage*>& keptPictures() {
  static std::map<const RunObject*, IplImage*> kept;
  return kept;
}

IplImage* keptPicture(const RunObject& object, int32_t channels, int32_t origin) {
  IplImage*& kept = keptPictures()[&object];
  if (kept != nullptr &&
      (kept->width != object.width || kept->height != object.height || kept->nChannels != channels)) {
    // This also nulls the map's entry, so if newPicture throws below, nothing dangles and the next
    // display tries again.
    cvReleaseImage(&kept);
  }
  if (kept == nullptr) {
    kept = newPicture(cvSize(object.width, object.height), channels);
  }
  kept->origin = origin;
  return kept;
}

}  // namespace

const IplImage* pictureAtObjectSize(const RunObject& object, const IplImage& picture, CvvImage& converted) {
  const IplImage* source = &picture;
  if (!IsDibLayout(picture)) {
    converted.CopyFrom(&picture, -1);
    source = converted.heldImage();
    if (source == nullptr) {
      return nullptr;
    }
  }
  const CvSize size = cvGetSize(source);
  const bool sameSize = size.width == object.width && size.height == object.height;
  if (sameSize && source->roi == nullptr) {
    // This may be the picture held by `converted`, which must then outlive the result.
    return source;
  }
  IplImage* shown = keptPicture(object, source->nChannels, source->origin);
  if (sameSize) {
    cvCopy(source, shown);
  } else {
    cvResize(source, shown, size.width > object.width ? CV_INTER_AREA : CV_INTER_NN);
  }
  return shown;
}

void releaseShownPicture(const RunObject& object) {
  std::map<const RunObject*, IplImage*>& kept = keptPictures();
  const auto found = kept.find(&object);
  if (found != kept.end()) {
    cvReleaseImage(&found->second);
    kept.erase(found);
  }
}

}  // namespace kestrel::image
