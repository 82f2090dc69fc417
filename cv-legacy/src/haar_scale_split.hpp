// A detection pass on every worker of OpenCV's pool with the rectangles of a
// pass made in one detectMultiScale call: the search is cut into pieces
// (haar_search_plan.hpp), each searched by a classifier of its own read from
// the same cascade, side by side; their windows are then grouped once, as a
// one-call pass groups them.
//
// One detectMultiScale call resizes the picture to every scale and builds
// each scale's integral images on the calling thread before its workers
// search, and hands its workers stripes of rows across all scales, too few
// to keep many cores busy; here the layers are resized side by side and each
// piece builds its own integral images.
#pragma once

#include "haar_impl.hpp"

#include <vector>

namespace kestrel::cvlegacy {

// As detectionPass (haar_pass.hpp), with the detector's classifier and the
// ones kept beside it for the pieces, which are read from its cascade's bytes
// when first needed. A search that is not worth cutting, or for whose
// classifiers there is no memory, is made in one call. May throw.
bool scaleSplitPass(CvHidHaarClassifierCascade& detector, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                    cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found);

} // namespace kestrel::cvlegacy
