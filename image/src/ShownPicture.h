// The picture as an image object's display transfers it into its surface:
// at the object's size and in a form a device-independent bitmap describes
// as it is, so that the transfer is one unscaled copy.
#pragma once

#include "CvvImage.h"
#include "kestrel/host/RunObject.h"

namespace kestrel::image {

// `picture` itself when it already is both; otherwise the picture converted
// to 8 bits (into `converted`) and brought to the object's size with
// Kestrel's resize: averaging the pixels each one covers where the picture
// is wider than the object, as a halftone stretch does, and repeating
// pixels otherwise, as a colour-on-colour stretch does (the widths decide,
// as they decide a stretch's mode). The result at the object's size is kept
// for the object between displays and made anew only when its size or
// channels change. Null when the picture cannot be shown (the display then
// leaves the surface as it was). May throw when memory runs out.
const IplImage* pictureAtObjectSize(const RunObject& object, const IplImage& picture, CvvImage& converted);

// Frees what the object keeps for its displays.
void releaseShownPicture(const RunObject& object);

}  // namespace kestrel::image
