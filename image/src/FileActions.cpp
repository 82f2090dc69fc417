// Loading and saving the whole picture. Neither changes what the object
// shows until its next display, so neither marks it for redraw.
#include "FileFailures.h"
#include "ImageRoutines.h"
#include "cv-legacy/cv-legacy.h"
#include "kestrel/Errors.h"

namespace kestrel::image {

void loadImage(RunObject& object, ParamReader& reader) {
  // The file's own depth, and one channel for a grey file, three for colour;
  // the size the file stores (no EXIF orientation is applied).
  constexpr int kAnyDepthAnyColour = CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR;
  const char* path = reader.readText();
  ImageRecord& record = recordOf(object);
  // The old picture goes first; a file that cannot be read leaves none.
  cvReleaseImage(&record.image);
  record.image = retried([&] { return cvLoadImage(path, kAnyDepthAnyColour); },
                         [&] { return reportError(kErrorPictureNotLoaded, pictureNotLoaded(path), path); });
}

void saveImage(RunObject& object, ParamReader& reader) {
  const char* path = reader.readText();
  // The format follows the path's extension. A write that fails leaves the
  // file that was there as it was.
  const IplImage* picture = recordOf(object).image;
  if (picture == nullptr) {
    reportError(kErrorNoPicture, "the object holds no picture to save (its last load failed)", path);
    return;
  }
  retried([&] { return cvSaveImage(path, picture) != 0; },
          [&] { return reportError(kErrorPictureNotSaved, pictureNotSaved(path), path); });
}

}  // namespace kestrel::image
