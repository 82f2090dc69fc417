// File names as the Win32 A functions and fopen read them: bytes of the
// ANSI code page (1252 on a Western Windows) that are no valid UTF-8. A
// cascade, a picture and a video named with them load like any other; on
// Linux the same bytes are just bytes of a name.
#include "test_support.hpp"

#include <filesystem>

using namespace kestrel::testing;

namespace {

// "€Š“”–" in code page 1252.
const std::string kOddName = "\x80\x8A\x93\x94\x96";

std::string copiedTo(const std::string& from, const std::string& name)
{
    const std::string to = tempPath(name);
    writeFile(to, readFile(from));
    return to;
}

TEST(CodePageNames, NameACascade)
{
    const std::string cascadePath = copiedTo(kFaceCascade, "cascade " + kOddName + ".xml");
    auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath.c_str()));
    ASSERT_NE(cascade, nullptr) << cascadePath;
    cvReleaseHaarClassifierCascade(&cascade);
}

TEST(CodePageNames, NameAPictureLoadedAndSaved)
{
    const std::string picturePath = copiedTo(kGraceHopper, "photo " + kOddName + ".jpg");
    ImagePtr picture(cvLoadImage(picturePath.c_str(), CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 512);
    const std::string savedPath = tempPath("saved " + kOddName + ".png");
    EXPECT_NE(cvSaveImage(savedPath.c_str(), picture.get()), 0);
    ImagePtr saved(cvLoadImage(savedPath.c_str(), CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(saved);
    EXPECT_EQ(cv::norm(matOf(saved.get()), matOf(picture.get()), cv::NORM_INF), 0);
}

// FFmpeg, which reads the videos, takes every name as UTF-8: a name in the
// code page that is no UTF-8, and one whose bytes are UTF-8 too ("Ã©" in
// code page 1252, "é" in UTF-8), still name the file they name in the code
// page.
TEST(CodePageNames, NameAVideo)
{
    ASSERT_TRUE(writeTestVideo(tempPath("plain.avi"), 3));
    for (const std::string& odd : {kOddName, std::string("\xC3\xA9")}) {
        const std::string videoPath = tempPath("video " + odd + ".avi");
        writeFile(videoPath, readFile(tempPath("plain.avi")));
        CvCapture* capture = cvCreateFileCapture(videoPath.c_str());
        ASSERT_NE(capture, nullptr) << videoPath;
        EXPECT_NE(cvQueryFrame(capture), nullptr);
        cvReleaseCapture(&capture);
    }
}

} // namespace
