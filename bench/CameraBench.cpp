// The camera object's one hot action, "Initiate false recording from", which
// opens a video file (closing the one before), against opening the same file
// with cv::VideoCapture through FFmpeg, as the camera does. A benchmark
// labelled "vs NAME" is reported as a ratio to NAME (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <opencv2/videoio.hpp>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

const std::string& video() {
  static const ScratchFolder scratch;
  static const std::string path =
      scratch.writeVideo("frames", std::vector<cv::Mat>(10, cv::Mat(480, 640, CV_8UC3, cv::Scalar(40, 120, 200))));
  return path;
}

void openVideoThroughThePlugin(benchmark::State& state) {
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& camera = frame.createObject(*plugins().camera, "Camera", 0, 0);
  const std::vector<simhost::Value> parameters = {video()};
  for (auto _ : state) {
    frame.runAction(camera, camera::kOpenFile, parameters);
  }
  state.SetLabel("vs openVideoByHand");
}
BENCHMARK(openVideoThroughThePlugin)->Unit(benchmark::kMillisecond);

void openVideoByHand(benchmark::State& state) {
  cv::VideoCapture capture;
  for (auto _ : state) {
    capture.open(video(), cv::CAP_FFMPEG);
  }
  benchmark::DoNotOptimize(capture.isOpened());
}
BENCHMARK(openVideoByHand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel::testing
