// cvHaarDetectObjects cuts its search to run on every core; the rectangles,
// and their order, must be those of one detectMultiScale call with the same
// settings, for every cascade Debian ships, on pictures with faces, without,
// at the sizes a camera delivers, and at sizes where one call leaves out
// the bottom row of some scales.
#include "test_support.hpp"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <cctype>
#include <filesystem>
#include <tuple>

using namespace kestrel::testing;

namespace {

struct Settings
{
    double scaleFactor;
    int minNeighbors;
    cv::Size minSize, maxSize;
};

std::ostream& operator<<(std::ostream& out, const Settings& s)
{
    return out << "scale factor " << s.scaleFactor << ", neighbours " << s.minNeighbors << ", min " << s.minSize
               << ", max " << s.maxSize;
}

// One call, sorted as cvHaarDetectObjects reports.
std::vector<CvRect> oneCall(cv::CascadeClassifier& classifier, const cv::Mat& grey, const Settings& s)
{
    std::vector<cv::Rect> found;
    classifier.detectMultiScale(grey, found, s.scaleFactor, s.minNeighbors, 0, s.minSize, s.maxSize);
    const auto key = [](const cv::Rect& r) { return std::make_tuple(r.y, r.x, r.width, r.height); };
    std::sort(found.begin(), found.end(), [&](const cv::Rect& a, const cv::Rect& b) { return key(a) < key(b); });
    std::vector<CvRect> rects;
    for (const cv::Rect& r : found)
        rects.push_back(cvRect(r.x, r.y, r.width, r.height));
    return rects;
}

std::vector<CvRect> throughTheLayer(CvHaarClassifierCascade* cascade, const cv::Mat& grey, const Settings& s)
{
    StoragePtr storage;
    IplImage header = cvIplImage(grey);
    CvSeq* seq =
        cvHaarDetectObjects(&header, cascade, storage.get(), s.scaleFactor, s.minNeighbors, 0,
                            cvSize(s.minSize.width, s.minSize.height), cvSize(s.maxSize.width, s.maxSize.height));
    EXPECT_NE(seq, nullptr);
    return rectsOf(seq);
}

bool same(const std::vector<CvRect>& a, const std::vector<CvRect>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const CvRect& x, const CvRect& y) {
               return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
           });
}

cv::Mat greyPhoto()
{
    cv::Mat grey = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    EXPECT_FALSE(grey.empty());
    return grey;
}

// The photo (512 x 600), the photo brought to a camera's 640 x 480, and
// frames of a pan across it at 720 x 528 and 320 x 240: the face at several
// sizes and places.
std::vector<cv::Mat> pictures()
{
    const cv::Mat photo = greyPhoto();
    std::vector<cv::Mat> result{photo};
    cv::Mat camera;
    cv::resize(photo, camera, cv::Size(640, 480), 0, 0, cv::INTER_AREA);
    result.push_back(camera);
    for (int frame : {0, 2}) {
        cv::Mat wide(528, 720, CV_8UC1, cv::Scalar(96));
        cv::Mat face;
        cv::resize(photo, face, cv::Size(256 + 64 * frame, 300 + 75 * frame));
        const cv::Rect place(40 + 120 * frame, 528 - face.rows, face.cols, face.rows);
        face.copyTo(wide(place));
        result.push_back(wide);
        cv::Mat small;
        cv::resize(wide, small, cv::Size(320, 240), 0, 0, cv::INTER_AREA);
        result.push_back(small);
    }
    return result;
}

std::vector<std::string> debianCascades()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(kCascadeDir))
        if (entry.path().extension() == ".xml")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

struct CascadePair
{
    CvHaarClassifierCascade* layer = nullptr;
    cv::CascadeClassifier opencv;

    explicit CascadePair(const std::string& path)
        : layer(static_cast<CvHaarClassifierCascade*>(cvLoad(path.c_str()))), opencv(path)
    {
    }
    ~CascadePair() { cvReleaseHaarClassifierCascade(&layer); }
    CascadePair(const CascadePair&) = delete;
    CascadePair& operator=(const CascadePair&) = delete;
};

// Restores OpenCV's thread count when a test changes it.
struct ThreadCount
{
    int before = cv::getNumThreads();
    ~ThreadCount() { cv::setNumThreads(before); }
};

class HaarScaleSplitCascade : public ::testing::TestWithParam<std::string>
{};

TEST(HaarScaleSplit, DebianShipsItsSeventeenCascades) { EXPECT_GE(debianCascades().size(), 17u); }

TEST_P(HaarScaleSplitCascade, GivesTheRectanglesOfOneCall)
{
    const std::string path = kCascadeDir + GetParam();
    const std::vector<cv::Mat> all = pictures();
    // Raw windows (no neighbours asked) are the strictest comparison; 3 is
    // the usual grouping, 40 the main object's minimum face.
    const Settings settings[] = {{1.1, 0, {}, {}}, {1.1, 3, {40, 40}, {}}};
    CascadePair cascade(path);
    ASSERT_NE(cascade.layer, nullptr);
    ASSERT_FALSE(cascade.opencv.empty());
    for (std::size_t p = 0; p < all.size(); ++p)
        for (const Settings& s : settings)
            EXPECT_TRUE(same(throughTheLayer(cascade.layer, all[p], s), oneCall(cascade.opencv, all[p], s)))
                << "picture " << p << ", " << s;
}

std::vector<std::string> debianCascadeNames()
{
    std::vector<std::string> names;
    for (const std::string& path : debianCascades())
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryDebianCascade, HaarScaleSplitCascade, ::testing::ValuesIn(debianCascadeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(HaarScaleSplit, SettingsThatShapeTheSchedule)
{
    const std::string paths[] = {kCascadeDir + "haarcascade_frontalface_alt2.xml", kCascadeDir + "haarcascade_eye.xml",
                                 kCascadeDir + "haarcascade_fullbody.xml"};
    const Settings settings[] = {
        {1.05, 0, {}, {}},         // many scales, small steps
        {1.01, 0, {}, {200, 200}}, // neighbouring windows of the same rounded size
        {1.5, 0, {}, {}},          // few scales
        {1.2, 1, {60, 60}, {}},    // no search of the picture at its own size
        {1.1, 2, {30, 30}, {150, 150}},
        {1.1, 0, {}, {24, 24}}, // one scale
        {3.0, 0, {}, {}},       // at most two scales
    };
    cv::Mat camera;
    cv::resize(greyPhoto(), camera, cv::Size(640, 480), 0, 0, cv::INTER_AREA);
    for (const std::string& path : paths) {
        CascadePair cascade(path);
        ASSERT_NE(cascade.layer, nullptr) << path;
        for (const Settings& s : settings)
            EXPECT_TRUE(same(throughTheLayer(cascade.layer, camera, s), oneCall(cascade.opencv, camera, s)))
                << path << ", " << s;
    }
}

// One call leaves out the bottom row of windows at a scale searched every
// second row when that scale has an odd number of window rows and their
// half divides by the call's number of stripes (its first layer's width in
// units of 32). The smile cascade accepts windows in most rows; heights run
// through every residue, with the call starting at the picture's own scale
// and at a larger one.
TEST(HaarScaleSplit, BottomRowsAsOneCallSearchesThem)
{
    CascadePair cascade(kCascadeDir + "haarcascade_smile.xml");
    ASSERT_NE(cascade.layer, nullptr);
    const cv::Mat photo = greyPhoto();
    const Settings settings[] = {{1.1, 0, {}, {}}, {1.1, 0, {53, 26}, {}}, {1.1, 3, {40, 40}, {}}};
    for (const int width : {200, 331}) {
        for (int height = 60; height < 100; ++height) {
            cv::Mat picture;
            cv::resize(photo, picture, cv::Size(width, height), 0, 0, cv::INTER_AREA);
            for (const Settings& s : settings)
                EXPECT_TRUE(same(throughTheLayer(cascade.layer, picture, s), oneCall(cascade.opencv, picture, s)))
                    << cv::Size(width, height) << ", " << s;
        }
    }
}

TEST(HaarScaleSplit, AnyNumberOfWorkersAndPictureSizes)
{
    ThreadCount restore;
    CascadePair cascade(kFaceCascade);
    ASSERT_NE(cascade.layer, nullptr);
    const cv::Mat photo = greyPhoto();
    // Sizes just above the window's, odd and tall ones: bands of the first
    // scale end where the picture does.
    const cv::Size sizes[] = {{25, 25}, {27, 40}, {64, 29}, {101, 333}, {640, 480}, {1280, 720}};
    const Settings raw{1.1, 0, {}, {}};
    for (int workers : {1, 2, 3, 4, 7, restore.before}) {
        cv::setNumThreads(workers);
        for (const cv::Size& size : sizes) {
            cv::Mat picture;
            cv::resize(photo, picture, size, 0, 0, cv::INTER_AREA);
            EXPECT_TRUE(same(throughTheLayer(cascade.layer, picture, raw), oneCall(cascade.opencv, picture, raw)))
                << workers << " workers, " << size;
        }
    }
}

} // namespace
