// Compares the pictures two plays of the face-tracking demo wrote, such as
// the Linux build's and the Windows build's under Wine:
//
//   kestrel-compare-demo LINUX_OUT WINDOWS_OUT [TOLERANCE_PIXELS [TOLERANCE_LEVELS]]
//
// Every frame-*.png of the first folder must be in the second, of the same
// size, with the demo's green outline on each side within TOLERANCE_PIXELS
// of where the first has it and every channel of every pixel within
// TOLERANCE_LEVELS of the first's (both 0 by default: both builds decode the
// video with the same FFmpeg, detect on the same pixels and draw the same
// outline, so the pictures are the same). Prints one line per picture, with
// the outlines and how far apart the pictures are, and exits 1 when any
// differs more.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

cv::Mat greenPixels(const cv::Mat& picture) {
  cv::Mat green;
  cv::inRange(picture, cv::Scalar(0, 255, 0), cv::Scalar(0, 255, 0), green);
  return green;
}

// The bounding box of the outline's pure green pixels; empty without any.
cv::Rect outline(const cv::Mat& picture) {
  const cv::Mat green = greenPixels(picture);
  std::vector<cv::Point> pixels;
  cv::findNonZero(green, pixels);
  return pixels.empty() ? cv::Rect() : cv::boundingRect(pixels);
}

int largestSideShift(const cv::Rect& a, const cv::Rect& b) {
  return std::max(
      {std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.br().x - b.br().x), std::abs(a.br().y - b.br().y)});
}

std::string text(const cv::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: kestrel-compare-demo LINUX_OUT WINDOWS_OUT [TOLERANCE_PIXELS [TOLERANCE_LEVELS]]\n");
    return 2;
  }
  const fs::path first = argv[1], second = argv[2];
  const int tolerance = argc >= 4 ? std::atoi(argv[3]) : 0;
  const int levels = argc == 5 ? std::atoi(argv[4]) : 0;
  std::vector<fs::path> pictures;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(first, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("frame-", 0) == 0 && entry.path().extension() == ".png") pictures.push_back(entry.path());
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "kestrel-compare-demo: no frame-*.png in %s\n", first.c_str());
    return 2;
  }
  std::sort(pictures.begin(), pictures.end());
  int faults = 0;
  for (const fs::path& path : pictures) {
    const fs::path other = second / path.filename();
    const cv::Mat a = cv::imread(path.string(), cv::IMREAD_COLOR);
    const cv::Mat b = cv::imread(other.string(), cv::IMREAD_COLOR);
    std::string verdict;
    if (b.empty()) {
      verdict = "missing or unreadable in " + second.string();
    } else if (a.size() != b.size()) {
      verdict = "of another size";
    } else {
      const cv::Rect ra = outline(a), rb = outline(b);
      const int shift = largestSideShift(ra, rb);
      const cv::Mat apart = (greenPixels(a) | greenPixels(b)) == 0;  // the pictures beside the outlines
      const int apartLevels = int(cv::norm(a, b, cv::NORM_INF));
      verdict = "outline " + text(ra) + " and " + text(rb) + ", sides apart by up to " + std::to_string(shift) +
                " px; channels apart by up to " + std::to_string(apartLevels) + ", beside the outlines by up to " +
                std::to_string(int(cv::norm(a, b, cv::NORM_INF, apart)));
      if (ra.empty() != rb.empty() || shift > tolerance || apartLevels > levels) verdict = "DIFFERS: " + verdict;
    }
    if (verdict.rfind("outline", 0) != 0) ++faults;
    std::printf("%s: %s\n", path.filename().c_str(), verdict.c_str());
  }
  std::printf("kestrel-compare-demo: %zu pictures, %d beyond %d px or %d levels\n", pictures.size(), faults, tolerance,
              levels);
  return faults == 0 ? 0 : 1;
}
