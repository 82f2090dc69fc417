// The positions a cut search gives out, checked against the library: a
// cascade that accepts every window of a textured picture makes one
// detectMultiScale call report every position it examines, which must be
// exactly the positions the schedule says (haar_schedule.hpp); and the
// plan's bands must give out each of them once (haar_search_plan.hpp).
#include "haar_schedule.hpp"
#include "haar_search_plan.hpp"

#include "kestrel-testing/CascadeFixtures.h"

#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace kestrel::cvlegacy;
namespace fx = kestrel::testing::cascades;

namespace {

using Box = std::tuple<int, int, int, int>;

std::vector<Box> sorted(std::vector<Box> boxes)
{
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

struct Settings
{
    double scaleFactor;
    cv::Size minSize, maxSize;
};

std::ostream& operator<<(std::ostream& out, const Settings& s)
{
    return out << "scale factor " << s.scaleFactor << ", min " << s.minSize << ", max " << s.maxSize;
}

cv::CascadeClassifier acceptingClassifier()
{
    const cv::FileStorage storage(fx::newerFormat(fx::acceptingCascade()),
                                  cv::FileStorage::READ | cv::FileStorage::MEMORY);
    cv::CascadeClassifier classifier;
    EXPECT_TRUE(classifier.read(storage.getFirstTopLevelNode()));
    return classifier;
}

cv::Mat noise(cv::Size size)
{
    cv::Mat picture(size, CV_8UC1);
    cv::RNG(7).fill(picture, cv::RNG::UNIFORM, 0, 256);
    return picture;
}

// The windows of the positions of `scale` with tops in [firstTop, lastTop],
// as one call reports them: scaled to the picture and clipped to it.
void addWindows(std::vector<Box>& windows, const SearchScale& scale, int firstTop, int lastTop, cv::Size picture)
{
    const cv::Rect whole(cv::Point(0, 0), picture);
    for (int y = firstTop; y <= lastTop; y += scale.step)
        for (int x = 0; x < scale.windows.width; x += scale.step) {
            const cv::Rect r = whole
                               & cv::Rect(cvRound(x * scale.factor), cvRound(y * scale.factor), scale.window.width,
                                          scale.window.height);
            if (!r.empty())
                windows.emplace_back(r.x, r.y, r.width, r.height);
        }
}

const Settings kSettings[] = {
    {1.1, {}, {}},          // from the picture's own size
    {1.1, {40, 40}, {}},    // the main object's smallest face
    {1.05, {}, {120, 120}}, // many scales
    {1.01, {}, {40, 40}},   // neighbouring scales of one window size
    {1.5, {30, 30}, {}},    // a few
    {2.0, {}, {}},          // factors of exactly 2, 4, ...
};
// Heights of an odd and an even number of window rows, widths of one stripe
// and of several.
const cv::Size kPictures[] = {{640, 480}, {333, 251}, {200, 77}, {101, 333}, {25, 25}, {56, 90}};

TEST(HaarSchedule, OneCallExaminesExactlyThePositionsOfTheSchedule)
{
    cv::CascadeClassifier classifier = acceptingClassifier();
    const cv::Size window = classifier.getOriginalWindowSize();
    for (const cv::Size& size : kPictures)
        for (const Settings& s : kSettings) {
            const std::vector<SearchScale> scales = searchScales(size, window, s.scaleFactor, s.minSize, s.maxSize);
            // No scale between the sizes: the call falls back to the one
            // nearest the smallest, and the layer leaves such a search to it.
            if (scales.empty())
                continue;
            const cv::Mat picture = noise(size);
            std::vector<cv::Rect> found;
            classifier.detectMultiScale(picture, found, s.scaleFactor, 0, 0, s.minSize, s.maxSize);
            std::vector<Box> examined;
            for (const cv::Rect& r : found)
                examined.emplace_back(r.x, r.y, r.width, r.height);
            std::vector<Box> scheduled;
            for (const SearchScale& scale : scales)
                addWindows(scheduled, scale, 0, scale.rowEnd - 1, size);
            EXPECT_FALSE(examined.empty()) << size << ", " << s;
            EXPECT_TRUE(sorted(examined) == sorted(scheduled)) << size << ", " << s;
        }
}

TEST(HaarSearchPlan, TheBandsGiveOutEveryPositionOnce)
{
    const cv::Size window(24, 24);
    for (const cv::Size& size : kPictures)
        for (const Settings& s : kSettings)
            for (const int workers : {2, 15}) {
                const std::vector<SearchScale> scales = searchScales(size, window, s.scaleFactor, s.minSize, s.maxSize);
                std::vector<Box> whole, bands;
                for (const SearchScale& scale : scales)
                    addWindows(whole, scale, 0, scale.rowEnd - 1, size);
                const std::vector<SearchPiece> pieces = planSearch(scales, workers);
                ASSERT_EQ(pieces.empty(), scales.empty()) << size << ", " << s;
                for (const SearchPiece& piece : pieces) {
                    ASSERT_LT(piece.scale, scales.size());
                    EXPECT_EQ(piece.firstTop % scales[piece.scale].step, 0);
                    addWindows(bands, scales[piece.scale], piece.firstTop, piece.lastTop, size);
                }
                EXPECT_TRUE(sorted(bands) == sorted(whole)) << size << ", " << s << ", " << workers << " workers";
            }
}

TEST(HaarSearchPlan, OneWorkerOrALongScheduleIsOneCall)
{
    const cv::Size window(24, 24);
    EXPECT_TRUE(planSearch(searchScales({640, 480}, window, 1.1, {}, {}), 1).empty());
    EXPECT_TRUE(planSearch(searchScales({640, 480}, window, 1.0005, {}, {}), 15).empty());
    EXPECT_FALSE(planSearch(searchScales({640, 480}, window, 1.1, {}, {}), 2).empty());
}

} // namespace
