/*
 * Ties a short table of encoded clips to their files on disk, under the folder compiled in as
 * KESTREL_ENCODED_VIDEOS. A clip's name prefixes its PNG frames, while its file field gives the
 * video itself, so a test can decode the one and compare it with the other.
 */
#include "kestrel-testing/EncodedVideos.h"

#include <cstdio>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <ostream>
#include <stdexcept>

namespace kestrel::testing {

const EncodedVideo kEncodedVideos[3] = {{"h264", "h264.mp4"}, {"vp9", "vp9.webm"}, {"xvid", "xvid.avi"}};

void PrintTo(const EncodedVideo& video, std::ostream* out) { *out << video.name; }

std::string pathOf(const EncodedVideo& video) { return std::string(KESTREL_ENCODED_VIDEOS "/") + video.file; }

std::vector<cv::Mat> linuxFrames(const EncodedVideo& video) {
  std::vector<cv::Mat> frames;
  // Frames are numbered from 1 without gaps, as in h264-001.png, h264-002.png; the first missing
  // number ends the clip. A file that exists but can't be decoded throws instead of ending it.
  for (int number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%03d.png", video.name, number);
    const std::string path = std::string(KESTREL_ENCODED_VIDEOS "/") + name;
    if (!std::filesystem::exists(path)) break;
    frames.push_back(cv::imread(path, cv::IMREAD_COLOR));
    if (frames.back().empty()) throw std::runtime_error("cannot read " + path);
  }
  if (frames.empty()) {
    throw std::runtime_error(std::string("no frames of ") + video.file +
                             " in " KESTREL_ENCODED_VIDEOS
                             " (made by test-support/make-encoded-videos.sh, the fixture encoded_videos)");
  }
  return frames;
}

}  // namespace kestrel::testing
