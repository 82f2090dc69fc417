// Videos through OpenCV's videoio: read by FFmpeg on both platforms; written
// by FFmpeg on Linux and by OpenCV's own Motion-JPEG AVI writer on Windows,
// whose FFmpeg has no encoders.
#include "simhost/Video.h"

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "simhost/HostError.h"

namespace kestrel::simhost {
namespace {
constexpr int kReadingBackend = cv::CAP_FFMPEG;
#ifdef _WIN32
constexpr int kWritingBackend = cv::CAP_OPENCV_MJPEG;
#else
constexpr int kWritingBackend = cv::CAP_FFMPEG;
#endif
}  // namespace

std::optional<VideoFacts> readVideoFacts(const std::string& path) {
  // Through the backend the camera object opens files with; other backends would
  // try the name too (as a camera, a picture sequence) and log their failure.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  cv::VideoCapture capture;
  try {
    if (!capture.open(path, kReadingBackend)) return std::nullopt;
    VideoFacts facts;
    facts.framesPerSecond = capture.get(cv::CAP_PROP_FPS);
    facts.width = int(capture.get(cv::CAP_PROP_FRAME_WIDTH));
    facts.height = int(capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    // The header's frame count can be wrong or missing; grabbing decodes
    // without converting, so counting costs little.
    while (capture.grab()) ++facts.frames;
    if (facts.frames == 0) return std::nullopt;
    if (!(facts.framesPerSecond > 0 && facts.framesPerSecond < 1000)) facts.framesPerSecond = 0;
    return facts;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

struct VideoRecording::Writer {
  cv::VideoWriter video;
  // FFmpeg's scaler reads a little past the end of the last row, so frames
  // go through a buffer of OpenCV's, which leaves room there.
  cv::Mat frame;
};

VideoRecording::VideoRecording(const std::string& path, int width, int height, double framesPerSecond)
    : path_(path), width_(width), height_(height), writer_(std::make_unique<Writer>()) {
  bool opened = false;
  try {
    opened = writer_->video.open(path, kWritingBackend, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), framesPerSecond,
                                 cv::Size(width, height));
  } catch (const cv::Exception& error) {
    throw HostError(path + ": cannot write the video (" + error.what() + ")");
  }
  if (!opened) throw HostError(path + ": cannot write the video");
}

VideoRecording::~VideoRecording() = default;

void VideoRecording::add(const Image& picture) {
  if (picture.width != width_ || picture.height != height_) {
    throw HostError(path_ + ": a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                    " picture for a " + std::to_string(width_) + "x" + std::to_string(height_) + " video");
  }
  const cv::Mat view(picture.height, picture.width, CV_8UC3, const_cast<uint8_t*>(picture.bgr.data()));
  view.copyTo(writer_->frame);
  writer_->video.write(writer_->frame);
  ++frames_;
}

}  // namespace kestrel::simhost
