#include "kestrel-host/Video.h"

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "kestrel-host/HostError.h"

namespace kestrel::host {

std::optional<VideoFacts> readVideoFacts(const std::string& path) {
  cv::VideoCapture capture;
  try {
    if (!capture.open(path)) return std::nullopt;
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
};

VideoRecording::VideoRecording(const std::string& path, int width, int height, double framesPerSecond)
    : path_(path), width_(width), height_(height), writer_(std::make_unique<Writer>()) {
  bool opened = false;
  try {
    opened = writer_->video.open(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), framesPerSecond,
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
  writer_->video.write(view);
  ++frames_;
}

}  // namespace kestrel::host
