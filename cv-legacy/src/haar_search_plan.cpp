#include "haar_search_plan.hpp"

#include <algorithm>
#include <cmath>

namespace kestrel::cvlegacy {
namespace {

// A schedule longer than this (a scale factor barely above 1) is searched in
// one call rather than laid out scale by scale.
constexpr std::size_t kMaxScales = 1000;
// What searching one more scale costs beyond its windows (resizing the
// picture, its integral images, the call itself), in windows; measured on
// the frontal-face cascades at 640 x 480.
constexpr double kWorkPerScale = 3000;

struct Scale
{
    double factor;
    cv::Size window;
    double work;
};

// Positions are every second pixel up to a factor of 2 and every pixel above.
int stepAt(double factor) { return factor > 2.0 ? 1 : 2; }

std::vector<Scale> scalesOf(cv::Size picture, cv::Size window, double scaleFactor, cv::Size minSize, cv::Size maxSize,
                            bool& tooMany)
{
    if (maxSize.width == 0 || maxSize.height == 0)
        maxSize = picture;
    std::vector<Scale> scales;
    tooMany = false;
    for (double factor = 1;; factor *= scaleFactor) {
        const cv::Size size(cvRound(window.width * factor), cvRound(window.height * factor));
        const cv::Size resized(cvRound(picture.width / factor), cvRound(picture.height / factor));
        const cv::Size room(resized.width - window.width, resized.height - window.height);
        if (room.width <= 0 || room.height <= 0 || size.width > maxSize.width || size.height > maxSize.height)
            break;
        if (size.width < minSize.width || size.height < minSize.height)
            continue;
        if (scales.size() == kMaxScales) {
            tooMany = true;
            break;
        }
        const int step = stepAt(factor);
        const double windows = double(room.width / step + 1) * double(room.height / step + 1);
        scales.push_back({factor, size, windows + kWorkPerScale});
    }
    return scales;
}

// The first scale's rows in bands of about `work` each.
void addBands(std::vector<SearchPiece>& pieces, cv::Size picture, const Scale& first, double work)
{
    const int height = first.window.height;
    // Every band holds at least two rows below its last window's, so that
    // each is a picture a search runs on.
    const int lastStart = picture.height - height - 2;
    const int tops = picture.height - height + 1;
    const int bands = std::max(1, int(std::ceil(first.work / work)));
    const int bandTops = std::max(2, (tops / bands + 2) & ~1);
    for (int top = 0; top < tops; top += bandTops) {
        const bool last = top + bandTops > lastStart;
        const int endTop = last ? picture.height : top + bandTops;
        const int bottom = std::min(picture.height, endTop + height);
        const double share = first.work * double(std::min(endTop, tops) - top) / tops;
        pieces.push_back(
            {cv::Rect(0, top, picture.width, bottom - top), first.window, first.window, top, endTop, share});
        if (last)
            break;
    }
}

} // namespace

std::vector<SearchPiece> planSearch(cv::Size picture, cv::Size window, double scaleFactor, cv::Size minSize,
                                    cv::Size maxSize, int workers)
{
    bool tooMany = false;
    const std::vector<Scale> scales = scalesOf(picture, window, scaleFactor, minSize, maxSize, tooMany);
    if (workers <= 1 || scales.size() <= 1 || tooMany)
        return {};

    double total = 0, largest = 0;
    for (std::size_t i = 0; i < scales.size(); ++i) {
        total += scales[i].work;
        if (i > 0)
            largest = std::max(largest, scales[i].work);
    }
    // A piece's share: half a worker's equal part, so that a worker whose
    // pieces went faster than their estimate takes another, but never below
    // the largest scale that cannot be cut.
    const double share = std::max(total / (2.0 * workers), largest);

    std::vector<SearchPiece> pieces;
    std::size_t next = 0;
    // The picture itself is the first scale only when no smaller size is
    // asked for, and it stands apart only when the next window is larger.
    if (scales[0].factor == 1.0 && scales[1].window != scales[0].window) {
        addBands(pieces, picture, scales[0], share);
        next = 1;
    }
    const cv::Rect whole(0, 0, picture.width, picture.height);
    while (next < scales.size()) {
        std::size_t last = next;
        double work = scales[next].work;
        // A run ends where the next window is larger and the run has its share.
        while (last + 1 < scales.size()
               && (scales[last + 1].window == scales[last].window || work + scales[last + 1].work <= share)) {
            ++last;
            work += scales[last].work;
        }
        pieces.push_back({whole, scales[next].window, scales[last].window, 0, picture.height, work});
        next = last + 1;
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const SearchPiece& a, const SearchPiece& b) { return a.work > b.work; });
    return pieces;
}

} // namespace kestrel::cvlegacy
