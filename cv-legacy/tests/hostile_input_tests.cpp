// Names and files made to stop or mislead the layer: a path swapped between
// a picture and a named pipe while it is opened, names a video reader would
// take for a pipe, a URL or a huge pattern, pictures whose headers promise
// more than the file holds, a JPEG that carries an EXIF orientation. Every
// call must come back at once, and a hang fails the test at its timeout.
#include "test_support.hpp"

#include "kestrel-testing/HostileFiles.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

using namespace kestrel::testing;
namespace hostile = kestrel::testing;

namespace {

namespace fs = std::filesystem;

std::string folderFor(const std::string& what)
{
    const std::string folder = tempPath(what + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    return folder;
}

cv::Mat noise(int width, int height)
{
    cv::Mat picture(height, width, CV_8UC3);
    cv::randu(picture, 0, 256);
    return picture;
}

std::string pngOf(const cv::Mat& picture)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".png", picture, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string jpegOf(const cv::Mat& picture)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", picture, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Exchanges two names again and again (renameat2 with RENAME_EXCHANGE, so
// each name always names one of the two), until destroyed.
class Swapper
{
public:
    Swapper(const std::string& a, const std::string& b)
        : thread_([this, a, b] {
              while (!stop_)
                  renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
          })
    {
    }
    ~Swapper()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs `attempt` while the two names are exchanged, until it has both come
// back with the file and failed on the pipe (at least `minimum` times in
// all): on a busy machine the swapping thread may not run for many attempts
// in a row. Every attempt must come back; a hang is the failure looked for.
// Gives up after a minute; returns how often the file was reached and how
// often not.
std::pair<int, int> attemptsWhileSwapping(const std::string& name, const std::string& pipe, int minimum,
                                          const std::function<bool()>& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int reached = 0, refused = 0;
    const Swapper swapper(name, pipe);
    while ((reached + refused < minimum || reached == 0 || refused == 0) && std::chrono::steady_clock::now() < deadline)
        (attempt() ? reached : refused) += 1;
    return {reached, refused};
}

TEST(SwappedPath, LoadingComesBackEveryTime)
{
    const std::string folder = folderFor("swap");
    const std::string name = folder + "/picture.png", pipe = folder + "/pipe";
    writeFile(name, pngOf(noise(16, 16)));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto [pictures, refusals] = attemptsWhileSwapping(name, pipe, 400, [&] {
        ImagePtr picture(cvLoadImage(name.c_str(), 1));
        if (picture) {
            EXPECT_EQ(picture->width, 16);
        }
        return picture.get() != nullptr;
    });
    EXPECT_GT(pictures, 0);
    EXPECT_GT(refusals, 0);
}

TEST(SwappedPath, OpeningAVideoComesBackEveryTime)
{
    const std::string folder = folderFor("swap");
    const std::string name = folder + "/video.avi", pipe = folder + "/pipe";
    ASSERT_TRUE(writeTestVideo(name, 3));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto [opened, refusals] = attemptsWhileSwapping(name, pipe, 150, [&] {
        CvCapture* capture = cvCreateFileCapture(name.c_str());
        const bool open = capture != nullptr;
        if (capture) {
            EXPECT_NE(cvQueryFrame(capture), nullptr);
        }
        cvReleaseCapture(&capture);
        return open;
    });
    EXPECT_GT(opened, 0);
    EXPECT_GT(refusals, 0);
}

// Standard input replaced by a pipe that stays silent: whatever reads it
// waits for ever.
class SilentStandardInput
{
public:
    SilentStandardInput()
    {
        EXPECT_EQ(pipe(pipe_), 0);
        saved_ = dup(0);
        dup2(pipe_[0], 0);
    }
    ~SilentStandardInput()
    {
        dup2(saved_, 0);
        close(saved_);
        close(pipe_[0]);
        close(pipe_[1]);
    }

private:
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

// A server that takes connections and never answers.
class SilentServer
{
public:
    SilentServer()
    {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(socket_, 8), 0);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(socket_); }
    std::string url(const char* scheme) const { return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST(VideoNames, OnlyLocalFilesAndBoundedSequencesOpen)
{
    const std::string folder = folderFor("names");
    const std::string video = folder + "/video.avi";
    ASSERT_TRUE(writeTestVideo(video, 3));
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/seq000.png").c_str(), 0600), 0);
    writeFile(folder + "/seq001.png", pngOf(noise(8, 8)));
    writeFile(folder + "/playlist.avi", hostile::concatenationScript(video));
    writeFile(folder + "/stream.avi", hostile::playlistOf(folder + "/fifo.png"));
    const SilentStandardInput silentInput;
    const SilentServer server;
    for (const std::string& name : {
             std::string("pipe:0"),
             "file://" + folder + "/fifo.png",
             "file:" + video,
             server.url("tcp"),
             server.url("http") + "/video.avi",
             "concat:" + video + "|" + video,
             folder + "/frame%999999999d.jpg",
             folder + "/seq%03d.png", // frame 0 is a pipe
             folder + "/playlist.avi",
             folder + "/stream.avi",
             folder + "/fifo.png",
         }) {
        CvCapture* capture = cvCreateFileCapture(name.c_str());
        EXPECT_EQ(capture, nullptr) << name;
        cvReleaseCapture(&capture);
    }
    // Back-ends that read a name as something else than a file are refused.
    for (int api : {cv::CAP_GSTREAMER, cv::CAP_V4L2, cv::CAP_GPHOTO2}) {
        EXPECT_EQ(cvCreateFileCaptureWithPreference(video.c_str(), api), nullptr) << api;
    }
    CvCapture* capture = cvCreateFileCapture(video.c_str());
    EXPECT_NE(capture, nullptr);
    cvReleaseCapture(&capture);
}

class ImageSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = folderFor("sequence");
        for (int i = 0; i < kFrames; ++i) {
            frames_.push_back(noise(20, 10));
            writeFile(frameName(i), pngOf(frames_.back()));
        }
    }
    std::string frameName(int i) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "/f%03d.png", i);
        return folder_ + name;
    }
    std::string pattern() const { return folder_ + "/f%03d.png"; }

    static constexpr int kFrames = 4;
    std::string folder_;
    std::vector<cv::Mat> frames_;
};

TEST_F(ImageSequence, GivesEveryFrameInOrderThenNone)
{
    CvCapture* capture = cvCreateFileCapture(pattern().c_str());
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(cvGetCaptureDomain(capture), cv::CAP_IMAGES);
    EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_FRAME_COUNT), kFrames);
    EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_FRAME_WIDTH), 20);
    for (int i = 0; i < kFrames; ++i) {
        const IplImage* frame = cvQueryFrame(capture);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(cv::norm(matOf(frame), frames_[i], cv::NORM_INF), 0.0) << i;
        EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_POS_FRAMES), i + 1);
    }
    EXPECT_EQ(cvQueryFrame(capture), nullptr);
    // Back to frame 1.
    EXPECT_NE(cvSetCaptureProperty(capture, CV_CAP_PROP_POS_FRAMES, 1), 0);
    const IplImage* again = cvQueryFrame(capture);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cv::norm(matOf(again), frames_[1], cv::NORM_INF), 0.0);
    cvReleaseCapture(&capture);
}

TEST_F(ImageSequence, MayStartAtOne)
{
    fs::remove(frameName(0));
    CvCapture* capture = cvCreateFileCapture(pattern().c_str());
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_FRAME_COUNT), kFrames - 1);
    const IplImage* first = cvQueryFrame(capture);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cv::norm(matOf(first), frames_[1], cv::NORM_INF), 0.0);
    cvReleaseCapture(&capture);
}

TEST_F(ImageSequence, WithAPipeAmongItsFramesIsRefused)
{
    fs::remove(frameName(2));
    ASSERT_EQ(mkfifo(frameName(2).c_str(), 0600), 0);
    EXPECT_EQ(cvCreateFileCapture(pattern().c_str()), nullptr);
}

TEST_F(ImageSequence, AFrameSwappedForAPipeLaterEndsIt)
{
    CvCapture* capture = cvCreateFileCapture(pattern().c_str());
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(cvQueryFrame(capture), nullptr);
    const std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(std::rename(pipe.c_str(), frameName(1).c_str()), 0);
    EXPECT_EQ(cvQueryFrame(capture), nullptr);
    cvReleaseCapture(&capture);
}

// OpenCV decodes Radiance, PFM and Sun raster pictures from a buffer through
// a temporary file, and leaves it behind when the header is refused.
TEST(OversizedHeaders, FailWithoutLeavingTemporaryFiles)
{
    const std::string folder = folderFor("oversized");
    const std::string scratch = folderFor("opencv-temp");
    const char* before = std::getenv("OPENCV_TEMP_PATH");
    const std::string saved = before ? before : "";
    setenv("OPENCV_TEMP_PATH", scratch.c_str(), 1);
    const std::pair<const char*, std::string> files[] = {
        {"huge.hdr", hostile::radianceDeclaringHugeSize()},
        {"huge.pfm", hostile::pfmDeclaringHugeSize()},
        {"huge.ras", hostile::sunRasterDeclaringHugeSize()},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(folder + "/" + name, bytes);
        EXPECT_EQ(cvLoadImage((folder + "/" + name).c_str(), 1), nullptr) << name;
    }
    // Whole pictures of the same formats load.
    for (const char* extension : {".hdr", ".pfm", ".ras"}) {
        const std::string path = folder + "/whole" + extension;
        cv::Mat picture = noise(12, 9);
        if (std::string(extension) != ".ras")
            picture.convertTo(picture, CV_32FC3, 1.0 / 255);
        ASSERT_TRUE(cv::imwrite(path, picture)) << extension;
        ImagePtr loaded(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_UNCHANGED));
        ASSERT_TRUE(loaded) << extension;
        EXPECT_EQ(loaded->width, 12);
    }
    EXPECT_TRUE(fs::is_empty(scratch));
    if (before)
        setenv("OPENCV_TEMP_PATH", saved.c_str(), 1);
    else
        unsetenv("OPENCV_TEMP_PATH");
}

int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// OpenCV's Radiance decoder keeps the file it opened for the header when the
// size is refused or the scan data fails. 600 such loads in a process of 256
// descriptors: each PNG load between them still succeeds, and no descriptor
// stays open. A whole Radiance picture still loads.
TEST(RadianceFiles, FailedLoadsLeaveNoFileOpen)
{
    const std::string folder = folderFor("radiance");
    cv::Mat floats;
    noise(40, 9).convertTo(floats, CV_32FC3, 1.0 / 255);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(cv::imencode(".hdr", floats, encoded));
    const std::string whole(encoded.begin(), encoded.end());
    const std::size_t mark = whole.find("\x02\x02");
    ASSERT_NE(mark, std::string::npos);
    std::string wrongWidth = whole;
    wrongWidth[mark + 3] = 41;
    const std::pair<const char*, std::string> failing[] = {
        {"huge.hdr", hostile::radianceDeclaringHugeSize()},
        {"cut.hdr", whole.substr(0, whole.size() - 10)},
        {"wrong-width.hdr", wrongWidth},
        {"no-format.hdr", "#?RADIANCE\n\n-Y 9 +X 40\n" + whole.substr(whole.find("+X 40\n") + 6)},
    };
    for (const auto& [name, bytes] : failing)
        writeFile(folder + "/" + name, bytes);
    writeFile(folder + "/whole.hdr", whole);
    writeFile(folder + "/picture.png", pngOf(noise(16, 16)));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct rlimit few = {256, 256};
        int failures = setrlimit(RLIMIT_NOFILE, &few) == 0 ? 0 : 100;
        const int before = openDescriptors();
        for (int i = 0; i < 600; ++i) {
            const std::string bad = folder + "/" + failing[i % std::size(failing)].first;
            IplImage* refused = cvLoadImage(bad.c_str(), CV_LOAD_IMAGE_UNCHANGED);
            IplImage* png = cvLoadImage((folder + "/picture.png").c_str());
            failures += (refused != nullptr) + (png == nullptr);
            cvReleaseImage(&refused);
            cvReleaseImage(&png);
        }
        IplImage* radiance = cvLoadImage((folder + "/whole.hdr").c_str(), CV_LOAD_IMAGE_UNCHANGED);
        failures += radiance == nullptr || radiance->width != 40 || radiance->depth != IPL_DEPTH_32F;
        cvReleaseImage(&radiance);
        failures += openDescriptors() != before;
        _exit(std::min(failures, 255));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loads that went wrong";
}

// Standard error of this process written to a file while alive.
class CapturedStandardError
{
public:
    explicit CapturedStandardError(const std::string& path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = dup(2);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
    }
    ~CapturedStandardError() { restore(); }
    std::string text()
    {
        restore();
        return readFile(path_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// The scan data gone (the headers and an end marker kept), or a frame header
// that declares 16000 x 16000 for the data of 320 x 240: libjpeg would warn
// and fill the picture with grey.
TEST(IncompleteJpeg, IsRefusedQuietly)
{
    const std::string folder = folderFor("jpeg");
    const std::string whole = jpegOf(noise(320, 240));
    const std::string noScanData = hostile::jpegWithoutScanData(whole);
    const std::string huge = hostile::jpegDeclaring(whole, 16000, 16000);
    ASSERT_LT(noScanData.size(), whole.size() / 4);
    ASSERT_EQ(huge.size(), whole.size());
    writeFile(folder + "/no-scan-data.jpg", noScanData);
    writeFile(folder + "/huge.jpg", huge);
    writeFile(folder + "/whole.jpg", whole);
    CapturedStandardError errors(folder + "/stderr.txt");
    for (const char* name : {"no-scan-data.jpg", "huge.jpg"})
        for (int flags :
             std::initializer_list<int>{CV_LOAD_IMAGE_COLOR, CV_LOAD_IMAGE_GRAYSCALE, CV_LOAD_IMAGE_UNCHANGED}) {
            EXPECT_EQ(cvLoadImage((folder + "/" + name).c_str(), flags), nullptr) << name << " " << flags;
        }
    ImagePtr picture(cvLoadImage((folder + "/whole.jpg").c_str(), 1));
    EXPECT_EQ(errors.text(), "");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
}

// 1.x did not rotate: the picture has the size the file stores.
TEST(ExifOrientation, IsNotApplied)
{
    const std::string path = folderFor("exif") + "/phone.jpg";
    writeFile(path, hostile::jpegWithOrientation(jpegOf(noise(40, 20)), 6));
    ASSERT_EQ(cv::imread(path, cv::IMREAD_COLOR).cols, 20); // OpenCV alone turns it
    const cv::Mat stored = cv::imread(path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    for (int flags : std::initializer_list<int>{
             CV_LOAD_IMAGE_COLOR, CV_LOAD_IMAGE_GRAYSCALE, CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR,
             CV_LOAD_IMAGE_UNCHANGED, CV_LOAD_IMAGE_COLOR | CV_LOAD_IMAGE_IGNORE_ORIENTATION}) {
        ImagePtr picture(cvLoadImage(path.c_str(), flags));
        ASSERT_TRUE(picture) << flags;
        EXPECT_EQ(picture->width, 40) << flags;
        EXPECT_EQ(picture->height, 20) << flags;
    }
    ImagePtr colour(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_COLOR));
    EXPECT_EQ(cv::norm(matOf(colour.get()), stored, cv::NORM_INF), 0.0);
}

// Only the back-ends the layer supports: an autodetecting one (libgphoto2,
// 1700) lost memory on every call, the sanitizer's leak check would see it.
TEST(CameraNumbers, OfOtherBackEndsAreRefused)
{
    for (int number : {100, 700, 1400, 1700, 1750, 1799, 1800, 1900, 2000, -2}) {
        CvCapture* capture = cvCreateCameraCapture(number);
        EXPECT_EQ(capture, nullptr) << number;
        cvReleaseCapture(&capture);
    }
}

} // namespace
