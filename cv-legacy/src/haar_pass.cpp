#include "haar_pass.hpp"

namespace kestrel::cvlegacy {
namespace {

// detectMultiScale's own tolerance when it groups.
constexpr double kGroupEpsilon = 0.2;

// detectMultiScale clips every rectangle it returns to the picture, and when
// it groups, it groups first: a window of a large scale may reach a pixel or
// two past the right or bottom edge (its position and size are rounded from
// the scaled picture's). Asked for the windows alone, such a window comes
// back clipped. Its whole size is that of its scale, the cascade's window
// times scaleFactor to some power, rounded as the pass rounds it: the one
// with the side that was not clipped. (A window clipped at both edges is
// left as it came.)
void unclipEdgeWindows(std::vector<cv::Rect>& windows, cv::Size picture, cv::Size window, double scaleFactor)
{
    std::vector<cv::Size> sizes;
    for (double factor = 1;; factor *= scaleFactor) {
        const cv::Size size(cvRound(window.width * factor), cvRound(window.height * factor));
        if (size.width > picture.width || size.height > picture.height)
            break;
        sizes.push_back(size);
    }
    for (cv::Rect& r : windows) {
        const bool right = r.x + r.width == picture.width, bottom = r.y + r.height == picture.height;
        if (right == bottom)
            continue;
        for (const cv::Size& size : sizes) {
            if (right ? size.height == r.height && size.width >= r.width
                      : size.width == r.width && size.height >= r.height) {
                r.width = size.width;
                r.height = size.height;
                break;
            }
        }
    }
}

void clipToPicture(std::vector<cv::Rect>& rects, cv::Size picture)
{
    const cv::Rect whole(cv::Point(0, 0), picture);
    std::vector<cv::Rect> clipped;
    for (const cv::Rect& r : rects)
        if ((r & whole).area() > 0)
            clipped.push_back(r & whole);
    rects.swap(clipped);
}

} // namespace

bool detectionPass(cv::CascadeClassifier& classifier, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                   cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found)
{
    // No neighbours asked: every accepted window comes back ungrouped.
    classifier.detectMultiScale(grey, found, scaleFactor, 0, 0, minSize, maxSize);
    return groupWindows(found, grey.size(), classifier.getOriginalWindowSize(), scaleFactor, minNeighbors);
}

bool groupWindows(std::vector<cv::Rect>& windows, cv::Size picture, cv::Size window, double scaleFactor,
                  int minNeighbors)
{
    if (windows.size() > kMaxRawCandidates)
        return false;
    if (minNeighbors > 0) {
        unclipEdgeWindows(windows, picture, window, scaleFactor);
        cv::groupRectangles(windows, minNeighbors, kGroupEpsilon);
        clipToPicture(windows, picture);
    }
    return true;
}

} // namespace kestrel::cvlegacy
