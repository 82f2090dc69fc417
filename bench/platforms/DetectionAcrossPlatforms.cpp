// Face detection on one 640x480 frame, the same program on Linux and, built
// for Windows, under Wine (scripts/bench-windows.sh runs both, one after the
// other): the bare detection pass with a loaded cascade, on every thread and
// on one, loading the cascade, and "Detect faces" through the plug-in against
// a pass plus one read of the cascade file, which is what the action must do.
// Plain timing, no benchmark library (there is none for the Windows build):
// the median of the repetitions after two warm-up calls.
//
//   kestrel-detection-bench [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <opencv2/core/utility.hpp>
#include <string>
#include <vector>

#include "kestrel-testing/MainObjects.h"

namespace {

using namespace kestrel::testing;
using Clock = std::chrono::steady_clock;

double medianMilliseconds(int repetitions, const std::function<void()>& work) {
  work();
  work();
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const Clock::time_point start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

void detectOnce(const IplImage* picture, CvHaarClassifierCascade* cascade) {
  CvMemStorage* storage = cvCreateMemStorage(0);
  cvHaarDetectObjects(picture, cascade, storage, 1.1, 3, 0, cvSize(40, 40));
  cvReleaseMemStorage(&storage);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  ScratchFolder scratch;
  const std::string picturePath = scratch.writePicture("face", MovingFace{0.75, 60, 0, 1, 1}.frame(0));
  const std::string cascadePath = frontalFaceCascade();
  IplImage* picture = cvLoadImage(picturePath.c_str(), CV_LOAD_IMAGE_COLOR);
  auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath.c_str()));
  if (picture == nullptr || cascade == nullptr) {
    std::fprintf(stderr, "kestrel-detection-bench: cannot load %s or %s\n", picturePath.c_str(), cascadePath.c_str());
    return 1;
  }

  const int threads = cv::getNumThreads();
  const double pass = medianMilliseconds(repetitions, [&] { detectOnce(picture, cascade); });
  cv::setNumThreads(1);
  const double passOneThread = medianMilliseconds(repetitions, [&] { detectOnce(picture, cascade); });
  cv::setNumThreads(-1);
  const double read = medianMilliseconds(repetitions, [&] {
    std::ifstream file(cascadePath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) std::abort();
  });
  const double load = medianMilliseconds(repetitions, [&] {
    auto* loaded = static_cast<CvHaarClassifierCascade*>(cvLoad(cascadePath.c_str()));
    cvReleaseHaarClassifierCascade(&loaded);
  });

  kestrel::simhost::Frame frame(640, 480);
  kestrel::simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  kestrel::simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0, 640, 480);
  kestrel::simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  frame.runAction(image, image::kLoadImage, {picturePath});
  const std::vector<kestrel::simhost::Value> parameters = {image, faces, cascadePath};
  const double action = medianMilliseconds(repetitions, [&] {
    frame.runAction(main, mainobject::kDetectFaces, parameters);
    frame.runAction(faces, collection::kClear);
  });

#ifdef _WIN32
  const char* build = "the Windows build";
#else
  const char* build = "the Linux build";
#endif
  std::printf("detection on 640x480, median of %d, %s\n", repetitions, build);
  std::printf("  detection pass, cascade loaded, %2d threads  %8.2f ms\n", threads, pass);
  std::printf("  detection pass, cascade loaded,  1 thread   %8.2f ms\n", passOneThread);
  std::printf("  reading the cascade file                    %8.2f ms\n", read);
  std::printf("  loading the cascade (cvLoad)                %8.2f ms\n", load);
  std::printf("  \"Detect faces\" through the plug-in          %8.2f ms  %.2fx a pass plus one read of the file\n",
              action, action / (pass + read));
  cvReleaseHaarClassifierCascade(&cascade);
  cvReleaseImage(&picture);
  return 0;
}
