// Per-frame cost of "Get frame from" at 640x480 against reading the same
// video with cv::VideoCapture alone, and of one display of a 640x480 picture
// into a 320x240 object against cv::resize of that picture (area and linear
// interpolation).
//
//   cd <build>/bin && ./kestrel_image_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "CvvImage.h"
#include "kestrel-host/Host.h"
#include "kestrel/image/ImageRecord.h"

namespace {

using kestrel::host::Frame;
using kestrel::host::Object;
using kestrel::host::Plugin;

constexpr int kVideoFrames = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Camera action 1 opens a video file; image action 4 pulls a frame, 5 loads a file.
constexpr int kOpenVideoFile = 1;
constexpr int kGetFrame = 4;
constexpr int kLoadImage = 5;

const std::string& videoPath() {
  static const std::string path = [] {
    std::string file = "/tmp/kestrel_image_bench.avi";
    cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25, cv::Size(kWidth, kHeight));
    cv::Mat frame(kHeight, kWidth, CV_8UC3);
    for (int i = 0; i < kVideoFrames; ++i) {
      cv::randu(frame, cv::Scalar::all(0), cv::Scalar::all(255));
      cv::circle(frame, cv::Point(20 + 8 * i, 240), 60, cv::Scalar(40, 200, 90), -1);
      writer.write(frame);
    }
    return file;
  }();
  return path;
}

cv::Mat photo() {
  cv::Mat picture = cv::imread("/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg");
  cv::resize(picture, picture, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_AREA);
  return picture;
}

void getFrameFromCamera(benchmark::State& state) {
  auto camera = Plugin::load("kestrel-camera.mfx");
  auto image = Plugin::load("kestrel-image.mfx");
  Frame frame;
  Object& source = frame.createObject(*camera, "Camera", 0, 0);
  Object& target = frame.createObject(*image, "Image", 0, 0, kWidth, kHeight);
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      frame.runAction(source, kOpenVideoFile, {videoPath()});
      framesLeft = kVideoFrames;
      state.ResumeTiming();
    }
    frame.runAction(target, kGetFrame, {source});
    --framesLeft;
  }
  benchmark::DoNotOptimize(target.payload<kestrel::ImageRecord>().image);
}
BENCHMARK(getFrameFromCamera)->Unit(benchmark::kMicrosecond);

void videoCaptureRead(benchmark::State& state) {
  cv::VideoCapture capture;
  cv::Mat picture;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      capture.open(videoPath());
      framesLeft = kVideoFrames;
      state.ResumeTiming();
    }
    capture.read(picture);
    --framesLeft;
  }
  benchmark::DoNotOptimize(picture.data);
}
BENCHMARK(videoCaptureRead)->Unit(benchmark::kMicrosecond);

// The object's size as a multiple of the picture's: 1/2 is the shrink the
// comparison is about, 1 the unscaled transfer that shows what the display
// costs without resampling.
void display(benchmark::State& state) {
  const std::string path = "/tmp/kestrel_image_bench.png";
  cv::imwrite(path, photo());
  auto image = Plugin::load("kestrel-image.mfx");
  Frame frame;
  const int divisor = int(state.range(0));
  Object& object = frame.createObject(*image, "Image", 0, 0, kWidth / divisor, kHeight / divisor);
  frame.runAction(object, kLoadImage, {path});
  auto& displayRunObject = image->exports().DisplayRunObject;
  for (auto _ : state) {
    displayRunObject(object.record());
  }
  std::remove(path.c_str());
}
BENCHMARK(display)->ArgName("divisor")->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plug-in's own share of a display: the fresh 8-bit copy of the picture
// that the blitter makes and frees every time.
void blitterCopy(benchmark::State& state) {
  cv::Mat picture = photo();
  IplImage header = cvIplImage(picture);
  for (auto _ : state) {
    kestrel::CvvImage blitter;
    blitter.CopyFrom(&header, -1);
    blitter.Release();
  }
}
BENCHMARK(blitterCopy)->Unit(benchmark::kMicrosecond);

void resizeAlone(benchmark::State& state) {
  const cv::Mat picture = photo();
  const int interpolation = int(state.range(0));
  cv::Mat shrunk;
  for (auto _ : state) {
    cv::resize(picture, shrunk, cv::Size(kWidth / 2, kHeight / 2), 0, 0, interpolation);
  }
  benchmark::DoNotOptimize(shrunk.data);
}
BENCHMARK(resizeAlone)->Arg(cv::INTER_AREA)->Arg(cv::INTER_LINEAR)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
