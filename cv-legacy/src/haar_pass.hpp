// One detection pass as cv::CascadeClassifier::detectMultiScale makes it,
// with a bound it lacks: the windows the cascade accepts are counted before
// they are grouped. OpenCV groups them in time that grows with the square of
// their number (about 2 ns times its square here: 0.2 s for 10,000, 0.9 s for
// 20,000), which for a cascade that accepts nearly every window of a
// 640 x 480 picture (some 300,000) is minutes. With more than
// kMaxRawCandidates the pass gives up, so grouping never costs more than
// about a second. Debian's cascades accept far fewer: the smile cascade, the
// most accepting, about 3,000 windows of a 1024 x 600 photo and 11,900 of a
// 2740 x 1710 one.
#pragma once

#include <opencv2/objdetect.hpp>

#include <cstddef>
#include <vector>

namespace kestrel::cvlegacy {

constexpr std::size_t kMaxRawCandidates = 20000;

// The rectangles of one pass over an 8-bit grey picture, grouped as
// detectMultiScale groups them (minNeighbors, the same tolerance). False
// when more than kMaxRawCandidates windows were accepted. May throw.
bool detectionPass(cv::CascadeClassifier& classifier, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                   cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found);

// The accepted windows of a pass over a `picture` searched with a cascade of
// `window` size, in place, grouped as above; false (and left as they were)
// when there are more than kMaxRawCandidates.
bool groupWindows(std::vector<cv::Rect>& windows, cv::Size picture, cv::Size window, double scaleFactor,
                  int minNeighbors);

} // namespace kestrel::cvlegacy
