// Loading and saving the whole picture. Neither changes what the object
// shows until its next display, so neither marks it for redraw.
#include "ImageRoutines.h"
#include "cvlegacy/cvlegacy.h"

namespace kestrel::image {

void loadImage(RunObject& object, ParamReader& reader) {
  // The file's own depth, and one channel for a grey file, three for colour.
  constexpr int kAnyDepthAnyColour = CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR;
  const char* path = reader.readText();
  ImageRecord& record = recordOf(object);
  // The old picture goes first; a file that cannot be read leaves none.
  cvReleaseImage(&record.image);
  record.image = cvLoadImage(path, kAnyDepthAnyColour);
}

void saveImage(RunObject& object, ParamReader& reader) {
  const char* path = reader.readText();
  // The format follows the path's extension; a failed write is not reported.
  if (const IplImage* picture = recordOf(object).image) {
    cvSaveImage(path, picture);
  }
}

}  // namespace kestrel::image
