#include "haar_pass.hpp"

namespace kestrel::cvlegacy {
namespace {

// detectMultiScale's own tolerance when it groups.
constexpr double kGroupEpsilon = 0.2;

} // namespace

bool detectionPass(cv::CascadeClassifier& classifier, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                   cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found)
{
    // No neighbours asked: every accepted window comes back ungrouped.
    classifier.detectMultiScale(grey, found, scaleFactor, 0, 0, minSize, maxSize);
    return groupWindows(found, minNeighbors);
}

bool groupWindows(std::vector<cv::Rect>& windows, int minNeighbors)
{
    if (windows.size() > kMaxRawCandidates)
        return false;
    cv::groupRectangles(windows, minNeighbors, kGroupEpsilon);
    return true;
}

} // namespace kestrel::cvlegacy
