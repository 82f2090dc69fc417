#include "haar_schedule.hpp"

#include <algorithm>

namespace kestrel::cvlegacy {
namespace {

// A call cuts its rows into one stripe for every this many positions across
// its first layer.
constexpr double kStripeColumns = 32.0;

cv::Size windowAt(cv::Size window, float factor)
{
    return cv::Size(cvRound(window.width * factor), cvRound(window.height * factor));
}

// Positions per row and rows of a layer: the layer with one more row and
// column (its integral image) less the window, as OpenCV counts them.
cv::Size positionRange(cv::Size layer, cv::Size window)
{
    return cv::Size(std::max(layer.width + 1 - window.width, 0), std::max(layer.height + 1 - window.height, 0));
}

// Where the rows of `scale` end in a call whose first scale is `first`.
int rowEndInACallFrom(const SearchScale& first, const SearchScale& scale, cv::Size window)
{
    const int stripes = cvCeil(positionRange(first.layer, window).width / kStripeColumns);
    const int rows = scale.windows.height;
    const int stripeRows = std::max((rows / scale.step + stripes - 1) / stripes, 1) * scale.step;
    return std::min(stripes * stripeRows, rows);
}

} // namespace

std::vector<SearchScale> searchScales(cv::Size picture, cv::Size window, double scaleFactor, cv::Size minSize,
                                      cv::Size maxSize)
{
    if (maxSize.width == 0 || maxSize.height == 0)
        maxSize = picture;
    if (picture.width < window.width || picture.height < window.height)
        return {};
    std::vector<float> factors;
    for (double factor = 1;; factor *= scaleFactor) {
        const cv::Size size(cvRound(window.width * factor), cvRound(window.height * factor));
        if (size.width > picture.width || size.height > picture.height)
            break;
        factors.push_back(float(factor));
    }
    std::vector<SearchScale> scales;
    for (const float factor : factors) {
        const cv::Size size = windowAt(window, factor);
        if (size.width > maxSize.width || size.height > maxSize.height)
            break;
        if (size.width < minSize.width || size.height < minSize.height)
            continue;
        const cv::Size layer(cvRound(picture.width / factor), cvRound(picture.height / factor));
        const cv::Size windows = positionRange(layer, window);
        scales.push_back({factor, size, layer, factor >= 2 ? 1 : 2, windows, windows.height});
    }
    for (SearchScale& scale : scales)
        scale.rowEnd = rowEndInACallFrom(scales.front(), scale, window);
    return scales;
}

} // namespace kestrel::cvlegacy
