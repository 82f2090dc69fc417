// cvLoad reads its file on every call and takes a detector parsed before
// only for the very same bytes: what a file holds when it is loaded is what
// the cascade detects with, whatever was loaded from that path before.
#include "test_support.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#if !defined(_WIN32)
#include <malloc.h>
#endif

#include <algorithm>
#include <filesystem>
#include <tuple>

using namespace kestrel::testing;
namespace fs = std::filesystem;

namespace {

using Box = std::tuple<int, int, int, int>; // y, x, width, height, as cvHaarDetectObjects sorts

class HaarReuse : public ::testing::Test
{
protected:
    // The action's settings on the photo, through this library.
    std::vector<Box> detect(const CascadePtr& loaded)
    {
        EXPECT_TRUE(loaded);
        StoragePtr storage;
        IplImage picture = cvIplImage(photo_);
        std::vector<Box> all;
        for (const CvRect& r :
             rectsOf(cvHaarDetectObjects(&picture, loaded.get(), storage.get(), 1.1, 3, 0, cvSize(40, 40))))
            all.emplace_back(r.y, r.x, r.width, r.height);
        return all;
    }
    // The same through OpenCV alone, reading the file as it is now.
    std::vector<Box> openCvFinds(const std::string& path)
    {
        cv::CascadeClassifier classifier(path);
        std::vector<cv::Rect> found;
        classifier.detectMultiScale(photo_, found, 1.1, 3, 0, cv::Size(40, 40));
        std::vector<Box> all;
        for (const cv::Rect& r : found)
            all.emplace_back(r.y, r.x, r.width, r.height);
        std::sort(all.begin(), all.end());
        return all;
    }
    std::string copyOf(const std::string& cascade, const std::string& name)
    {
        const std::string path = tempPath(name);
        writeFile(path, readFile(cascade));
        return path;
    }

    const cv::Mat photo_ = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    const std::string eyes_ = kCascadeDir + "haarcascade_eye.xml";
};

// Same size, same modification time, one byte apart: the first stage's
// threshold turned from -5.04 to +5.04, so that the first stage rejects
// every window.
TEST_F(HaarReuse, ACascadeChangedInPlaceIsParsedAnew)
{
    const std::string original = readFile(kFaceCascade);
    const std::string threshold = "<stageThreshold>-5.0425500869750977e+00</stageThreshold>";
    std::string changed = original;
    changed.replace(changed.find(threshold), threshold.size(),
                    "<stageThreshold>+5.0425500869750977e+00</stageThreshold>");
    ASSERT_EQ(changed.size(), original.size());
    const std::string path = tempPath("face.xml");
    writeFile(path, original);
    const fs::file_time_type written = fs::last_write_time(path);

    const std::vector<Box> faces = detect(CascadePtr(path));
    ASSERT_EQ(faces.size(), 1u);
    writeFile(path, changed);
    fs::last_write_time(path, written);
    const std::vector<Box> none = detect(CascadePtr(path));
    EXPECT_EQ(none, openCvFinds(path));
    EXPECT_NE(none, faces);
    writeFile(path, original);
    EXPECT_EQ(detect(CascadePtr(path)), faces);
}

TEST_F(HaarReuse, ADeletedFileGivesNullAndAFileWrittenAgainLoads)
{
    const std::string path = copyOf(kFaceCascade, "deleted.xml");
    const std::vector<Box> faces = detect(CascadePtr(path));
    fs::remove(path);
    EXPECT_FALSE(CascadePtr(path));
    writeFile(path, readFile(kFaceCascade));
    EXPECT_EQ(detect(CascadePtr(path)), faces);
}

TEST_F(HaarReuse, TwoCascadesAlternatingEachDetectWithTheirOwn)
{
    const std::string face = copyOf(kFaceCascade, "alternating-face.xml");
    const std::string eye = copyOf(eyes_, "alternating-eye.xml");
    const std::vector<Box> faces = openCvFinds(face), eyes = openCvFinds(eye);
    ASSERT_NE(faces, eyes);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(detect(CascadePtr(face)), faces);
        EXPECT_EQ(detect(CascadePtr(eye)), eyes);
    }
}

// A detector is never handed out twice: a second cascade from the same file
// while the first lives is a detector of its own, and each detects alike.
TEST_F(HaarReuse, CascadesLiveAtOnceHaveDetectorsOfTheirOwn)
{
    const std::string path = copyOf(kFaceCascade, "twice.xml");
    const CascadePtr first(path), second(path), named(path, "cascade");
    ASSERT_TRUE(first && second && named);
    EXPECT_NE(first.get()->hid_cascade, second.get()->hid_cascade);
    EXPECT_NE(first.get()->hid_cascade, named.get()->hid_cascade);
    EXPECT_EQ(detect(first), detect(second));
    EXPECT_EQ(detect(first), detect(named));
}

// The file replaced by another while a cascade from it lives: the next load
// gets the new file, the living cascade keeps detecting with the old one,
// and its release does not bring the old one back.
TEST_F(HaarReuse, AFileReplacedWhileACascadeFromItLivesIsReadAnew)
{
    const std::string path = copyOf(kFaceCascade, "replaced.xml");
    const std::vector<Box> faces = openCvFinds(kFaceCascade), eyes = openCvFinds(eyes_);
    {
        const CascadePtr before(path);
        const std::string replacement = copyOf(eyes_, "replacement.xml");
        fs::rename(replacement, path);
        EXPECT_EQ(detect(CascadePtr(path)), eyes);
        EXPECT_EQ(detect(before), faces);
    }
    EXPECT_EQ(detect(CascadePtr(path)), eyes);
}

#if !defined(_WIN32)
// Bytes the process has allocated and not freed, mapped blocks included
// (where the buffers of a big search live).
std::size_t bytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A big search keeps about 20 bytes a pixel of buffers while the cascade
// lives (120 MB here); once it is released they are freed, whichever
// cascades searched before, and a cascade then finds what it finds alone.
TEST_F(HaarReuse, TheMemoryOfABigSearchComesBackWhenItsCascadeIsReleased)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator keeps its own accounts";
#endif
    cv::Mat big;
    cv::resize(photo_, big, cv::Size(3000, 2000));
    IplImage picture = cvIplImage(big);
    const auto search = [&](const std::string& path) {
        const CascadePtr cascade(path);
        EXPECT_TRUE(cascade);
        StoragePtr storage;
        std::vector<Box> all;
        for (const CvRect& r :
             rectsOf(cvHaarDetectObjects(&picture, cascade.get(), storage.get(), 1.1, 3, 0, cvSize(40, 40))))
            all.emplace_back(r.y, r.x, r.width, r.height);
        return all;
    };
    const std::string eye = copyOf(eyes_, "big-eye.xml");
    const std::vector<Box> eyesAlone = search(eye);
    // Each cascade once on a small picture first: what stays kept is small.
    const std::vector<std::string> others = {copyOf(kFaceCascade, "big-face.xml"),
                                             copyOf(kCascadeDir + "haarcascade_frontalface_alt.xml", "big-alt.xml"),
                                             copyOf(kCascadeDir + "haarcascade_profileface.xml", "big-profile.xml")};
    for (const std::string& other : others)
        detect(CascadePtr(other));
    const std::size_t before = bytesInUse();
    for (const std::string& other : others)
        search(other);
    EXPECT_LT(bytesInUse(), before + (4u << 20));
    EXPECT_EQ(search(eye), eyesAlone);
    EXPECT_LT(bytesInUse(), before + (4u << 20));
}
#endif

} // namespace
