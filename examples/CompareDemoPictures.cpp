// Compares the pictures two plays of the face-tracking demo wrote, such as
// the Linux build's and the Windows build's under Wine:
//
//   kestrel-compare-demo LINUX_OUT WINDOWS_OUT [TOLERANCE_PIXELS]
//
// Every frame-*.png of the first folder must be in the second, of the same
// size, with the demo's green outline on each side within TOLERANCE_PIXELS
// (default 3) of where the first has it. The two builds decode the video's
// Motion-JPEG frames with different decoders (FFmpeg on Linux, libjpeg-turbo
// through OpenCV's own AVI reader on Windows), so pixels differ a little and
// detection may place a face a pixel or two apart; the outline must not move
// further. Prints one line per picture and exits 1 when any differs more.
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
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: kestrel-compare-demo LINUX_OUT WINDOWS_OUT [TOLERANCE_PIXELS]\n");
    return 2;
  }
  const fs::path first = argv[1], second = argv[2];
  const int tolerance = argc == 4 ? std::atoi(argv[3]) : 3;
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
      verdict = "outline " + text(ra) + " and " + text(rb) + ", sides apart by up to " + std::to_string(shift) +
                " px; elsewhere channels apart by up to " + std::to_string(int(cv::norm(a, b, cv::NORM_INF, apart)));
      if (ra.empty() != rb.empty() || shift > tolerance) verdict = "DIFFERS: " + verdict;
    }
    if (verdict.rfind("outline", 0) != 0) ++faults;
    std::printf("%s: %s\n", path.filename().c_str(), verdict.c_str());
  }
  std::printf("kestrel-compare-demo: %zu pictures, %d beyond %d px\n", pictures.size(), faults, tolerance);
  return faults == 0 ? 0 : 1;
}
