// Making a picture without losing memory when it cannot be made.
#pragma once

#include "cv-legacy/cv-legacy.h"

namespace kestrel::image {

// A new 8-bit picture of `size` and `channels`. Throws (Kestrel's error) for
// a size no picture can have and when memory runs out, leaving nothing
// allocated.
IplImage* newPicture(CvSize size, int channels);

}  // namespace kestrel::image
