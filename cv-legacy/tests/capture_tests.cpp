// cvCreateFileCapture / cvCreateCameraCapture / cvQueryFrame / cvReleaseCapture.
#include "test_support.hpp"

#include <opencv2/videoio.hpp>

#include "kestrel-testing/HostileFiles.h"
#include "loaded_library.hpp"

#include <chrono>
#include <filesystem>

using namespace kestrel::testing;

namespace {

// Exercises video capture through the legacy C API, from opening a file to releasing the capture.
// A small generated AVI has a known colour and a known position of a white square in each frame,
// so tests can tell which frame they got, and not merely that they got one. Frames belong to the
// capture and are overwritten by the next query, so values are compared or copied out before
// moving on. Other tests cover OpenCV's own entry points working on these captures, and inputs
// that must give null: bad paths, absent cameras and null captures.
constexpr int kFrames = 10, kWidth = 64, kHeight = 48;

// The video is written once for the whole suite and shared, so tests must only read it. Each test
// opens its own capture and so starts at frame 0.
class FileCapture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        video_ = tempPath("frames.avi");
        ASSERT_TRUE(writeTestVideo(video_, kFrames, kWidth, kHeight));
    }
    static std::string video_;
};
std::string FileCapture::video_;

// Mean colour of the frame away from the white square.
cv::Scalar backgroundOf(const IplImage* frame)
{
    // Rows from 20 down lie below the square. For a 48-row frame that leaves 28 full-width rows;
    // the frame must be taller than 20 rows for the rectangle to be valid.
    const cv::Mat m = matOf(frame);
    return cv::mean(m(cv::Rect(0, 20, m.cols, m.rows - 20)));
}

TEST_F(FileCapture, QueriesEveryFrameThenNull)
{
    CvCapture* cap = cvCreateFileCapture(video_.c_str());
    ASSERT_NE(cap, nullptr);
    int count = 0;
    while (IplImage* frame = cvQueryFrame(cap)) {
        // Stops a capture that never reports the end: counts 0 to 10 pass, so the loop is cut off
        // at a twelfth frame. A single extra frame is caught by the count check after the loop.
        ASSERT_LT(count, kFrames + 1);
        EXPECT_EQ(frame->width, kWidth);
        EXPECT_EQ(frame->height, kHeight);
        EXPECT_EQ(frame->nChannels, 3);
        EXPECT_EQ(frame->depth, IPL_DEPTH_8U);
        EXPECT_EQ(frame->origin, IPL_ORIGIN_TL);
        // BGR order and per-frame content survive MJPEG compression.
        const cv::Scalar expected = frameColour(count), got = backgroundOf(frame);
        // The tolerance of 10 allows for lossy compression, yet swapped channels would still show
        // wherever the frame's colours differ by more than that.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], expected[c], 10) << "frame " << count << " channel " << c;
        // The white square moves 4 pixels a frame.
        const cv::Mat m = matOf(frame);
        // Samples a 4x4 patch inside the square, clear of its blurred edges. At frame 9 the patch
        // starts at x = 4 * 9 + 2 = 38, still well within the 64-pixel width.
        EXPECT_GT(cv::mean(m(cv::Rect(4 * count + 2, 6, 4, 4)))[0], 200) << "frame " << count;
        ++count;
    }
    EXPECT_EQ(count, kFrames);
    EXPECT_EQ(cvQueryFrame(cap), nullptr); // stays at the end
    cvReleaseCapture(&cap);
    EXPECT_EQ(cap, nullptr);
}

// Exactly the frames OpenCV's own VideoCapture decodes.
TEST_F(FileCapture, FramesEqualOpenCvsDecoding)
{
    cv::VideoCapture reference(video_, kVideoFileBackend);
    ASSERT_TRUE(reference.isOpened());
    CvCapture* cap = cvCreateFileCapture(video_.c_str());
    ASSERT_NE(cap, nullptr);
    cv::Mat expected;
    int count = 0;
    while (reference.read(expected)) {
        IplImage* frame = cvQueryFrame(cap);
        ASSERT_NE(frame, nullptr) << "frame " << count;
        EXPECT_EQ(cv::norm(expected, matOf(frame), cv::NORM_INF), 0.0) << "frame " << count;
        ++count;
    }
    EXPECT_EQ(count, kFrames);
    EXPECT_EQ(cvQueryFrame(cap), nullptr);
    cvReleaseCapture(&cap);
}

TEST_F(FileCapture, FrameIsOwnedByTheCaptureAndReused)
{
    CvCapture* cap = cvCreateFileCapture(video_.c_str());
    ASSERT_NE(cap, nullptr);
    IplImage* first = cvQueryFrame(cap);
    ASSERT_NE(first, nullptr);
    // Must be taken before the next query, which overwrites the pixels that first points to.
    const cv::Scalar c0 = backgroundOf(first);
    IplImage* second = cvQueryFrame(cap);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, second); // one header per capture, as in 1.x
    // The pointer is the same but the picture must have moved on, which shows that the second
    // query really decoded a new frame.
    EXPECT_GT(cv::norm(c0 - backgroundOf(second)), 10.0);
    cvReleaseCapture(&cap);
}

TEST_F(FileCapture, GrabRetrieveAndProperties)
{
    CvCapture* cap = cvCreateFileCapture(video_.c_str());
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cvGetCaptureProperty(cap, CV_CAP_PROP_FRAME_WIDTH), kWidth);
    EXPECT_EQ(cvGetCaptureProperty(cap, CV_CAP_PROP_FRAME_HEIGHT), kHeight);
    EXPECT_NEAR(cvGetCaptureProperty(cap, CV_CAP_PROP_FRAME_COUNT), kFrames, 1);
    EXPECT_EQ(cvGetCaptureDomain(cap), kVideoFileBackend);
    ASSERT_NE(cvGrabFrame(cap), 0);
    IplImage* frame = cvRetrieveFrame(cap);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, kWidth);
    // Seek back to the start and read frame 0 again.
    EXPECT_NE(cvSetCaptureProperty(cap, CV_CAP_PROP_POS_FRAMES, 0), 0);
    frame = cvQueryFrame(cap);
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(backgroundOf(frame)[1], frameColour(0)[1], 10);
    cvReleaseCapture(&cap);

    EXPECT_EQ(cvGrabFrame(nullptr), 0);
    EXPECT_EQ(cvRetrieveFrame(nullptr), nullptr);
    EXPECT_EQ(cvGetCaptureProperty(nullptr, CV_CAP_PROP_FRAME_WIDTH), 0);
    EXPECT_EQ(cvSetCaptureProperty(nullptr, CV_CAP_PROP_FRAME_WIDTH, 1), 0);
    EXPECT_EQ(cvGetCaptureDomain(nullptr), 0);
}

TEST_F(FileCapture, WithExplicitPreference)
{
    CvCapture* cap = cvCreateFileCaptureWithPreference(video_.c_str(), kVideoFileBackend);
    ASSERT_NE(cap, nullptr);
    EXPECT_NE(cvQueryFrame(cap), nullptr);
    cvReleaseCapture(&cap);
}

// Motion-JPEG frames that claim 9000 x 9000 for the data of 64 x 48 (OpenCV's
// own reader gave grey 9000 x 9000 frames, 290 ms each): FFmpeg's decoder
// refuses every one, and the video ends at once.
TEST_F(FileCapture, MotionJpegFramesThatClaimMoreThanTheyHoldGiveNone)
{
    const std::string claiming = tempPath("claiming.avi");
    writeFile(claiming, everyJpegDeclaring(readFile(video_), 9000, 9000));
    CvCapture* cap = cvCreateFileCapture(claiming.c_str());
    int frames = 0;
    while (cap && cvQueryFrame(cap))
        ++frames;
    EXPECT_EQ(frames, 0);
    cvReleaseCapture(&cap);
}

// OpenCV's own Motion-JPEG reader would hand each frame to the picture
// decoders from memory, past the checks picture files get: not offered, on
// either platform, though it reads this very file.
TEST_F(FileCapture, OpenCvsMotionJpegReaderIsRefused)
{
    ASSERT_TRUE(cv::VideoCapture(video_, cv::CAP_OPENCV_MJPEG).isOpened());
    EXPECT_EQ(cvCreateFileCaptureWithPreference(video_.c_str(), cv::CAP_OPENCV_MJPEG), nullptr);
}

// Our CvCapture mirrors the virtual interface of OpenCV's internal legacy
// class, so OpenCV's own exported entry points work on it too: a plug-in that
// ended up bound to libopencv_videoio for one of these calls would still
// behave, instead of jumping through a bogus vtable.
TEST_F(FileCapture, OpenCvsOwnEntryPointsHandleOurCaptures)
{
    const LoadedLibrary videoio(kOpenCvVideoLibrary);
    ASSERT_NE(videoio.handle, nullptr);
    using Query = IplImage* (*)(CvCapture*);
    using GetProp = double (*)(CvCapture*, int);
    using Release = void (*)(CvCapture**);
    auto theirQuery = videoio.get<Query>("cvQueryFrame");
    auto theirGet = videoio.get<GetProp>("cvGetCaptureProperty");
    auto theirRelease = videoio.get<Release>("cvReleaseCapture");
    ASSERT_TRUE(theirQuery && theirGet && theirRelease);
    ASSERT_NE(reinterpret_cast<void*>(theirQuery), reinterpret_cast<void*>(&cvQueryFrame));
    EXPECT_EQ(objectDefining(reinterpret_cast<void*>(theirQuery)), kOpenCvVideoLibrary);

    CvCapture* cap = cvCreateFileCapture(video_.c_str());
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(theirGet(cap, CV_CAP_PROP_FRAME_WIDTH), kWidth);
    int count = 0;
    while (IplImage* frame = theirQuery(cap)) {
        EXPECT_EQ(frame->width, kWidth);
        ++count;
    }
    EXPECT_EQ(count, kFrames);
    theirRelease(&cap);
    EXPECT_EQ(cap, nullptr);
}

TEST(Capture, MissingOrBadFilesGiveNull)
{
    EXPECT_EQ(cvCreateFileCapture(nullptr), nullptr);
    EXPECT_EQ(cvCreateFileCapture(""), nullptr);
    EXPECT_EQ(cvCreateFileCapture("/no/such/video.avi"), nullptr);
    EXPECT_EQ(cvCreateFileCapture(tempPath("missing.avi").c_str()), nullptr);
    EXPECT_EQ(cvCreateFileCapture(tempDir().c_str()), nullptr);
    // This file exists and is readable, so the null has to come from failing to open it as a
    // video, not from a check on the path.
    const std::string text = tempPath("notavideo.avi");
    writeFile(text, "not a video at all\n");
    EXPECT_EQ(cvCreateFileCapture(text.c_str()), nullptr);
    EXPECT_EQ(cvQueryFrame(nullptr), nullptr);
}

TEST(Capture, NoCameraGivesNullQuickly)
{
    if (std::filesystem::exists("/dev/video0"))
        GTEST_SKIP() << "this machine has a camera";
    const auto start = std::chrono::steady_clock::now();
    CvCapture* cap = cvCreateCameraCapture(0);
    EXPECT_EQ(cap, nullptr);
    // A camera number may carry a backend domain added to the device index; this asks for device 0
    // through V4L2 only.
    EXPECT_EQ(cvCreateCameraCapture(CV_CAP_V4L2 + 0), nullptr);
    EXPECT_EQ(cvCreateCameraCapture(-1), nullptr);
    EXPECT_EQ(cvCreateCameraCapture(7), nullptr);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The limit covers all four attempts together.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    cvReleaseCapture(&cap);
}

TEST(Capture, ReleaseIsNullSafe)
{
    cvReleaseCapture(nullptr);
    CvCapture* none = nullptr;
    // Both forms of null are covered: no pointer at all, and a pointer to a capture that is
    // already null.
    cvReleaseCapture(&none);
    EXPECT_EQ(none, nullptr);
}

} // namespace
