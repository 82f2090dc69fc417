/*
 * Builds each frame from the photo and the frame's index alone, so the same index gives the same
 * picture whether asked for singly or written to a video.
 */
#include "Clip.h"

#include <cstdio>

#include <opencv2/imgproc.hpp>

namespace kestrel::testing {
namespace {

void place(cv::Mat& frame, const cv::Mat& source, double scale, cv::Point at) {
  cv::Mat small;
  cv::resize(source, small, cv::Size(), scale, scale, cv::INTER_AREA);
  // Cuts the copy at the frame's right and bottom edges. The part kept starts at the copy's top
  // left corner, which suits only positions that are not negative.
  const cv::Rect where = cv::Rect(at, small.size()) & cv::Rect(cv::Point(), frame.size());
  small(cv::Rect(cv::Point(), where.size())).copyTo(frame(where));
}

}  // namespace

cv::Mat Clip::frame(int index) const {
  const cv::Mat source = photo();
  cv::Mat frame;
  cv::resize(source, frame, size, 0, 0, cv::INTER_AREA);
  // With 60 frames, index 30 gives 0.5: the first copy has scale 0.28 and x 140. Index 60 starts
  // over at 0.
  const double progress = double(index % frames) / frames;
  place(frame, source, 0.22 + 0.12 * progress, cv::Point(40 + int(200 * progress), 300));
  place(frame, source, 0.45 - 0.2 * progress, cv::Point(560 - int(120 * progress), 40 + int(60 * progress)));
  return frame;
}

std::vector<cv::Mat> Clip::allFrames() const {
  std::vector<cv::Mat> all;
  for (int i = 0; i < frames; ++i) all.push_back(frame(i));
  return all;
}

std::string Clip::write(const ScratchFolder& scratch, const std::string& name) const {
  return scratch.writeVideo(name, allFrames());
}

std::size_t readWithFread(const std::string& path, std::vector<char>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // The buffer keeps its earlier content here.
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  bytes.resize(std::size_t(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return read;
}

}  // namespace kestrel::testing
