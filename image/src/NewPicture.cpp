#include "NewPicture.h"

namespace kestrel::image {

IplImage* newPicture(CvSize size, int channels) {
  // cvCreateImage throws for a size it cannot describe, or for memory it
  // cannot get, only after it has allocated the picture's header, which is
  // then lost. Describing the size in a header of ours first throws before
  // anything is allocated, and the pixels are allocated apart.
  IplImage description;
  cvInitImageHeader(&description, size, IPL_DEPTH_8U, channels);
  IplImage* picture = cvCreateImageHeader(size, IPL_DEPTH_8U, channels);
  try {
    cvCreateData(picture);
  } catch (...) {
    cvReleaseImageHeader(&picture);
    throw;
  }
  return picture;
}

}  // namespace kestrel::image
