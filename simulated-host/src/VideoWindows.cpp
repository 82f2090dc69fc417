// Debian builds OpenCV, whose video reader and writer the player uses, for
// Linux only; the Windows host reads and writes no videos.
#include "kestrel-host/HostError.h"
#include "kestrel-host/Video.h"

namespace kestrel::host {

std::optional<VideoFacts> readVideoFacts(const std::string&) { return std::nullopt; }

struct VideoRecording::Writer {};

VideoRecording::VideoRecording(const std::string& path, int width, int height, double)
    : path_(path), width_(width), height_(height) {
  throw HostError(path + ": this Windows build of the host writes no videos (it has no OpenCV)");
}

VideoRecording::~VideoRecording() = default;

void VideoRecording::add(const Image&) {}

}  // namespace kestrel::host
