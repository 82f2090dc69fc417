/*
 * Gives the tests a scratch folder, whole-file reads and writes, and small generated videos. The
 * first tempDir() call makes the folder and keeps its path in tempDirStorage(); later calls reuse
 * it. A GoogleTest environment, registered during static initialisation, deletes it once the tests
 * have run.
 */
#include "test_support.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "kestrel-testing/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace kestrel::testing {

namespace {

std::string& tempDirStorage()
{
    static std::string dir;
    return dir;
}

class TempDirCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!tempDirStorage().empty()) {
            // With an error_code, a failed removal does not throw out of the teardown.
            std::error_code ec;
            fs::remove_all(tempDirStorage(), ec);
            // An empty path makes a later tempDir(), as in a repeated run, create a new folder
            // rather than return the deleted one.
            tempDirStorage().clear();
        }
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

} // namespace

const std::string& tempDir()
{
    std::string& dir = tempDirStorage();
    if (dir.empty())
        dir = kestrel::testing::makeUniqueFolder("cv-legacy-tests");
    return dir;
}

std::string tempPath(const std::string& name) { return tempDir() + "/" + name; }

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string written(const std::string& name, const std::string& text)
{
    const std::string path = tempPath(name);
    writeFile(path, text);
    return path;
}

// A missing file and an empty one both give an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In BGR order: frame 3 is (96, 160, 117), since 29 * 3 = 87 wraps to 27. Blue exceeds 255 from
// frame 17 on (60 + 12 * 17 = 264) and saturates in 8-bit frames.
cv::Scalar frameColour(int i)
{
    // Mid-range values: MJPEG's 4:2:0 chroma keeps them within a few levels.
    return cv::Scalar(60 + 12 * i, 190 - 10 * i, 90 + (29 * i) % 60);
}

bool writeTestVideo(const std::string& path, int frames, int width, int height)
{
    // OpenCV's own MJPG AVI writer: no dependency on an external backend.
    cv::VideoWriter writer(path, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0,
                           cv::Size(width, height), true);
    if (!writer.isOpened())
        return false;
    for (int i = 0; i < frames; ++i) {
        cv::Mat frame(height, width, CV_8UC3, frameColour(i));
        // OpenCV clips the square at the border: at width 64, frame 15 shows half of it and frame
        // 16 none.
        cv::rectangle(frame, cv::Rect(4 * i, 4, 8, 8), cv::Scalar::all(255), cv::FILLED);
        writer.write(frame);
    }
    // Closes the AVI before its size is checked below.
    writer.release();
    return fs::exists(path) && fs::file_size(path) > 0;
}

std::vector<CvRect> rectsOf(CvSeq* seq)
{
    std::vector<CvRect> out;
    // A null sequence gives an empty vector. The rectangles are copied, so they outlive the
    // sequence's storage.
    for (int i = 0; seq && i < seq->total; ++i)
        out.push_back(*reinterpret_cast<CvRect*>(cvGetSeqElem(seq, i)));
    return out;
}

} // namespace kestrel::testing
