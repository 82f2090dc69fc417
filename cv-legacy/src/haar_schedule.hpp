// The scales one cv::CascadeClassifier::detectMultiScale call of OpenCV 4.6
// searches, and the window positions it examines at each, worked out without
// searching, so that a search can be cut into pieces that examine exactly
// the same positions (haar_search_plan.hpp).
//
// The call walks the factors 1, f, f^2, ... (as floats) while the cascade's
// window so scaled fits the picture, and keeps those whose rounded window
// lies between the minimum and maximum size. Each kept scale is searched on
// the picture resized by its factor (its layer), at every second position
// below a factor of 2 and at every position from 2 on. Rows are handed to
// the workers in stripes whose number comes from the first kept scale's
// layer width; a stripe size is rounded down at each scale, so that at a
// scale searched every second row, the bottom row of an odd number of
// window rows is dropped when its index divides by the number of stripes.
// Which scale comes first therefore decides, for every later scale, whether
// its bottom row is searched.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace kestrel::cvlegacy {

struct SearchScale
{
    float factor;     // as the call holds it
    cv::Size window;  // the cascade's window at this scale, in the picture
    cv::Size layer;   // the picture resized by the factor
    int step;         // between positions, in both directions, in the layer
    cv::Size windows; // the positions' range: x < windows.width, y < rowEnd
    int rowEnd;       // end of the rows searched, given the call's first scale
};

// The scales of a call searching `picture` with a cascade of `window` size,
// in the call's order; empty when the call would search none, or when it
// would fall back to the scale nearest the minimum size (none lies between
// the minimum and maximum), which a caller leaves to OpenCV. `maxSize`
// 0 by 0 means the picture's size.
std::vector<SearchScale> searchScales(cv::Size picture, cv::Size window, double scaleFactor, cv::Size minSize,
                                      cv::Size maxSize);

} // namespace kestrel::cvlegacy
