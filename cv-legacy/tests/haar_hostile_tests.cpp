// Cascade files made to harm their reader: each is refused (cvLoad gives
// null) or its detection gives up, at once, and the process lives on. The
// fixtures are the small sound cascade of kestrel-testing/CascadeFixtures.h and that one
// with one fault each.
#include "kestrel-testing/CascadeFixtures.h"
#include "test_support.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

using namespace kestrel::testing;
namespace fx = kestrel::testing::cascades;

namespace {

constexpr fx::Syntax kSyntaxes[] = {fx::Syntax::xml, fx::Syntax::yaml, fx::Syntax::json};

cv::Mat greyPhoto() { return cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE); }

using Box = std::tuple<int, int, int, int>; // y, x, width, height: the order cvHaarDetectObjects sorts by

std::vector<Box> boxes(const std::vector<CvRect>& rects)
{
    std::vector<Box> all;
    for (const CvRect& r : rects)
        all.emplace_back(r.y, r.x, r.width, r.height);
    return all;
}

// What OpenCV's own reader and detector find, ungrouped or grouped.
std::vector<Box> openCvFinds(const std::string& path, const cv::Mat& grey, int neighbours)
{
    cv::CascadeClassifier classifier(path);
    std::vector<cv::Rect> found;
    if (!classifier.empty())
        classifier.detectMultiScale(grey, found, 1.1, neighbours);
    std::vector<Box> all;
    for (const cv::Rect& r : found)
        all.emplace_back(r.y, r.x, r.width, r.height);
    std::sort(all.begin(), all.end());
    return all;
}

// The sound cascade in both formats and all three syntaxes: the checks let
// it through, and what it finds is what OpenCV finds with it, every window
// and grouped (the old format through OpenCV's own conversion, where OpenCV
// has one for the syntax).
TEST(HaarFixtures, TheSoundCascadeFindsWhatOpenCvFindsInEveryFormatAndSyntax)
{
    const cv::Mat grey = greyPhoto();
    IplImage picture = cvIplImage(grey);
    for (const bool old : {false, true}) {
        for (const fx::Syntax syntax : kSyntaxes) {
            const std::string name = std::string(old ? "old" : "newer") + fx::extensionOf(syntax);
            SCOPED_TRACE(name);
            const std::string path = written("sound-" + name, old ? fx::oldFormat(fx::soundCascade(), syntax)
                                                                  : fx::newerFormat(fx::soundCascade(), syntax));
            CascadePtr cascade(cvLoad(path.c_str()));
            ASSERT_TRUE(cascade);
            EXPECT_EQ(cascade.get()->count, 2);
            EXPECT_EQ(cascade.get()->orig_window_size.width, 24);
            for (const int neighbours : {0, 3}) {
                StoragePtr storage;
                const std::vector<Box> ours =
                    boxes(rectsOf(cvHaarDetectObjects(&picture, cascade.get(), storage.get(), 1.1, neighbours)));
                const std::vector<Box> theirs = openCvFinds(path, grey, neighbours);
                EXPECT_FALSE(ours.empty());
                if (!theirs.empty() || !old) {
                    EXPECT_EQ(ours, theirs) << neighbours << " neighbours";
                }
            }
        }
    }
}

std::string testName(const std::string& fault)
{
    std::string name;
    bool upper = true;
    for (const char c : fault) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class CraftedCascade : public ::testing::TestWithParam<fx::CraftedCascade>
{};

TEST_P(CraftedCascade, IsRefused)
{
    const std::string path = written(testName(GetParam().fault) + GetParam().extension, GetParam().text);
    const char* realName = "unset";
    EXPECT_EQ(cvLoad(path.c_str(), nullptr, nullptr, &realName), nullptr);
    EXPECT_EQ(realName, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, CraftedCascade, ::testing::ValuesIn(fx::craftedCascades()),
                         [](const auto& info) { return testName(info.param.fault); });

// The nesting bound is on the depth, not on the syntax: data nested within
// it is read past, data nested beyond it refused, in all three.
TEST(HaarNesting, DataNestedWithinTheBoundIsReadPastAndBeyondItRefused)
{
    for (const fx::Syntax syntax : kSyntaxes) {
        SCOPED_TRACE(fx::extensionOf(syntax));
        fx::Cascade within = fx::soundCascade(), beyond = fx::soundCascade();
        within.extraNesting = 25;
        beyond.extraNesting = 35;
        const std::string withinPath =
            written(std::string("within") + fx::extensionOf(syntax), fx::newerFormat(within, syntax));
        const std::string beyondPath =
            written(std::string("beyond") + fx::extensionOf(syntax), fx::newerFormat(beyond, syntax));
        CascadePtr read(cvLoad(withinPath.c_str()));
        EXPECT_TRUE(read);
        EXPECT_EQ(cvLoad(beyondPath.c_str()), nullptr);
    }
}

TEST(HaarFileSize, AFileOfTheLargestSizeLoadsAndAHundredMegabytesAreRefusedUnread)
{
    const std::string sound = fx::newerFormat(fx::soundCascade());
    const std::size_t largest = 8u << 20;
    const std::string padding = "<!-- " + std::string(largest - sound.size() - 10, 'x') + " -->\n";
    const std::size_t afterHeader = sound.find('\n') + 1;
    const std::string path = written("largest.xml", sound.substr(0, afterHeader) + padding + sound.substr(afterHeader));
    ASSERT_EQ(std::filesystem::file_size(path), largest);
    CascadePtr largestRead(cvLoad(path.c_str()));
    EXPECT_TRUE(largestRead);

    // Sparse: the size is refused before a byte is read.
    const std::string huge = written("huge.xml", sound);
    std::filesystem::resize_file(huge, 100u << 20);
    EXPECT_EQ(cvLoad(huge.c_str()), nullptr);
}

// A cascade that is sound but accepts every window with texture: grouping
// the nearly 400,000 windows of the photo would take many minutes; the pass
// gives up.
// Over a small picture, with fewer windows than the bound, it runs.
TEST(HaarCandidates, APassThatAcceptsTooManyWindowsGivesUp)
{
    const std::string path = written("accepting.xml", fx::newerFormat(fx::acceptingCascade()));
    CascadePtr cascade(cvLoad(path.c_str()));
    ASSERT_TRUE(cascade);
    const cv::Mat grey = greyPhoto();
    IplImage photo = cvIplImage(grey);
    StoragePtr storage;
    EXPECT_EQ(cvHaarDetectObjects(&photo, cascade.get(), storage.get(), 1.1, 3), nullptr);

    cv::Mat corner = grey(cv::Rect(150, 100, 64, 64)).clone();
    IplImage small = cvIplImage(corner);
    CvSeq* found = cvHaarDetectObjects(&small, cascade.get(), storage.get(), 1.1, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_GT(found->total, 500);
}

// The smile cascade, the most accepting of Debian's, on a photo of
// 2740 x 1710: some 10,000 windows to group, which a real search needs, and
// windows at the picture's edges, which OpenCV groups before it clips them.
TEST(HaarCandidates, ASearchWithManyAcceptedWindowsFindsWhatOpenCvFinds)
{
    cv::Mat grey;
    cv::resize(greyPhoto(), grey, cv::Size(2740, 1710));
    const std::string smile = kCascadeDir + "haarcascade_smile.xml";
    cv::CascadeClassifier classifier(smile);
    for (const int minimum : {0, 40}) {
        SCOPED_TRACE(minimum);
        std::vector<cv::Rect> raw, grouped;
        classifier.detectMultiScale(grey, raw, 1.1, 0, 0, cv::Size(minimum, minimum));
        EXPECT_GT(raw.size(), 9000u);
        classifier.detectMultiScale(grey, grouped, 1.1, 3, 0, cv::Size(minimum, minimum));
        std::vector<Box> theirs;
        for (const cv::Rect& r : grouped)
            theirs.emplace_back(r.y, r.x, r.width, r.height);
        std::sort(theirs.begin(), theirs.end());

        CascadePtr cascade(smile);
        ASSERT_TRUE(cascade);
        IplImage picture = cvIplImage(grey);
        StoragePtr storage;
        CvSeq* found = cvHaarDetectObjects(&picture, cascade.get(), storage.get(), 1.1, 3, 0, cvSize(minimum, minimum));
        ASSERT_NE(found, nullptr);
        EXPECT_GT(theirs.size(), 50u);
        EXPECT_EQ(boxes(rectsOf(found)), theirs);
    }
}

} // namespace
