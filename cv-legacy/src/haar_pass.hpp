// One detection pass as cv::CascadeClassifier::detectMultiScale makes it,
// with a bound it lacks: the windows the cascade accepts are counted before
// they are grouped. OpenCV groups them in time that grows with the square of
// their number, which for a cascade that accepts nearly every window of a
// 640 x 480 picture (some 300,000) is minutes. With more than
// kMaxRawCandidates the pass gives up. Debian's cascades accept at most
// about 3,000 windows of a 1024 x 600 photo (the smile cascade), grouped in
// under 0.1 s.
#pragma once

#include <opencv2/objdetect.hpp>

#include <cstddef>
#include <vector>

namespace kestrel::cvlegacy {

constexpr std::size_t kMaxRawCandidates = 10000;

// The rectangles of one pass over an 8-bit grey picture, grouped as
// detectMultiScale groups them (minNeighbors, the same tolerance). False
// when more than kMaxRawCandidates windows were accepted. May throw.
bool detectionPass(cv::CascadeClassifier& classifier, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                   cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found);

// The accepted windows of a pass, in place, grouped as above; false (and
// left as they were) when there are more than kMaxRawCandidates.
bool groupWindows(std::vector<cv::Rect>& windows, int minNeighbors);

} // namespace kestrel::cvlegacy
