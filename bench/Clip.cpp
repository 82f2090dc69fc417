#include "Clip.h"

#include <opencv2/imgproc.hpp>

namespace kestrel::testing {
namespace {

void place(cv::Mat& frame, const cv::Mat& source, double scale, cv::Point at) {
  cv::Mat small;
  cv::resize(source, small, cv::Size(), scale, scale, cv::INTER_AREA);
  const cv::Rect where = cv::Rect(at, small.size()) & cv::Rect(cv::Point(), frame.size());
  small(cv::Rect(cv::Point(), where.size())).copyTo(frame(where));
}

}  // namespace

cv::Mat Clip::frame(int index) const {
  const cv::Mat source = photo();
  cv::Mat frame;
  cv::resize(source, frame, size, 0, 0, cv::INTER_AREA);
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

}  // namespace kestrel::testing
