// Video files for the player: how many frames a video yields, and a recording
// of the frame window as a Motion-JPEG AVI that common players open.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "simhost/Image.h"

namespace kestrel::simhost {

struct VideoFacts {
  int frames = 0;              // counted by reading the file to its end, as a capture does
  double framesPerSecond = 0;  // as the file states it; 0 when it states none
  int width = 0;
  int height = 0;
};

// Nullopt when OpenCV cannot open the file or reads no frame from it.
std::optional<VideoFacts> readVideoFacts(const std::string& path);

class VideoRecording {
 public:
  // Throws HostError naming the file when it cannot be written.
  VideoRecording(const std::string& path, int width, int height, double framesPerSecond);
  ~VideoRecording();
  VideoRecording(const VideoRecording&) = delete;
  VideoRecording& operator=(const VideoRecording&) = delete;

  // One frame; pictures of another size are refused with HostError.
  void add(const Image& picture);
  int frames() const { return frames_; }
  const std::string& path() const { return path_; }

 private:
  struct Writer;
  std::string path_;
  int width_;
  int height_;
  int frames_ = 0;
  std::unique_ptr<Writer> writer_;
};

}  // namespace kestrel::simhost
