// What face detection costs through the plug-in, and what the whole of
// one typical event costs per frame, each next to the same work written by
// hand with OpenCV 4.6 as a user would write it; and how the bare detection
// pass goes with the picture's size, the threads it may use and the smallest
// face asked for. "Detect faces" names its cascade file on every call, so its
// baseline reads that file (fread) as well as detecting with a cascade parsed
// once. A benchmark labelled "vs NAME" is reported as a ratio to NAME
// (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>
#include <vector>

#include "Clip.h"
#include "kestrel-testing/MainObjects.h"

namespace kestrel::testing {
namespace {

const Clip kClip;

// Files made once for the whole program.
struct Files {
  ScratchFolder scratch;
  std::string picture = scratch.writePicture("picture", pictureAt640x480());
  std::string video = kClip.write(scratch, "clip");

  // The clip's first frame, with its faces, at a camera's 640 x 480.
  static cv::Mat pictureAt640x480() {
    cv::Mat picture;
    cv::resize(kClip.frame(0), picture, cv::Size(640, 480), 0, 0, cv::INTER_AREA);
    return picture;
  }
};
const Files& files() {
  static const Files made;
  return made;
}

void BM_DetectFacesThroughThePlugin(benchmark::State& state) {
  simhost::Frame frame(640, 480);
  frame.keepServiceLog(false);
  simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0, 640, 480);
  simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  frame.runAction(image, image::kLoadImage, {files().picture});
  const std::vector<simhost::Value> parameters = {image, faces, frontalFaceCascade()};
  for (auto _ : state) {
    frame.runAction(faces, collection::kClear);
    frame.runAction(main, mainobject::kDetectFaces, parameters);
  }
  state.counters["faces"] = double(rectanglesOf(faces).size());
  state.SetLabel("vs BM_DetectFacesByHand");
}
BENCHMARK(BM_DetectFacesThroughThePlugin)->Unit(benchmark::kMillisecond);

// "Detect faces" by hand: the file read (as the action, which is given the
// file on every call, must read it), the picture made grey, and
// detectMultiScale with the plug-in's settings and a cascade parsed once.
void BM_DetectFacesByHand(benchmark::State& state) {
  const cv::Mat picture = Files::pictureAt640x480();
  cv::CascadeClassifier cascade(frontalFaceCascade());
  std::vector<char> bytes;
  cv::Mat grey;
  std::vector<cv::Rect> found;
  for (auto _ : state) {
    benchmark::DoNotOptimize(readWithFread(frontalFaceCascade(), bytes));
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(40, 40));
  }
  state.counters["faces"] = double(found.size());
}
BENCHMARK(BM_DetectFacesByHand)->Unit(benchmark::kMillisecond);

// The bare pass with a cascade loaded once, on the clip's first frame brought
// to width x height, on all of OpenCV's threads (threads:0) or on a few: the limit of
// this machine, how it grows with the workers and with the picture.
void BM_DetectionPassWithAPreloadedCascade(benchmark::State& state) {
  cv::Mat frame;
  cv::resize(kClip.frame(0), frame, cv::Size(int(state.range(0)), int(state.range(1))), 0, 0, cv::INTER_AREA);
  IplImage picture = cvIplImage(frame);
  auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(frontalFaceCascade().c_str()));
  const int threads = cv::getNumThreads();
  if (state.range(2) != 0) cv::setNumThreads(int(state.range(2)));
  for (auto _ : state) {
    CvMemStorage* storage = cvCreateMemStorage(0);
    benchmark::DoNotOptimize(cvHaarDetectObjects(&picture, cascade, storage, 1.1, 3, 0, cvSize(40, 40)));
    cvReleaseMemStorage(&storage);
  }
  cv::setNumThreads(threads);
  cvReleaseHaarClassifierCascade(&cascade);
  state.counters["pixels"] = double(state.range(0) * state.range(1));
}
BENCHMARK(BM_DetectionPassWithAPreloadedCascade)
    ->ArgNames({"width", "height", "threads"})
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Args({640, 480, 2})
    ->Args({640, 480, 4})
    ->Args({640, 480, 8})
    ->Args({320, 240, 0})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

// detectMultiScale by hand, one call, on one thread: against the pass above
// on one thread (which is not cut), what the layer adds to the call.
void BM_DetectMultiScaleOnOneThread(benchmark::State& state) {
  const cv::Mat picture = Files::pictureAt640x480();
  cv::CascadeClassifier cascade(frontalFaceCascade());
  cv::Mat grey;
  std::vector<cv::Rect> found;
  const int threads = cv::getNumThreads();
  cv::setNumThreads(1);
  for (auto _ : state) {
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(40, 40));
  }
  cv::setNumThreads(threads);
}
BENCHMARK(BM_DetectMultiScaleOnOneThread)->Unit(benchmark::kMillisecond);

// The smallest face asked for, on the clip's frames (faces of about 50 to
// 120 pixels beside the large one): what a larger minimum saves, and how many
// faces it keeps (the counter: faces per frame).
void BM_DetectionOnTheClipWithAMinimumFace(benchmark::State& state) {
  const int minimum = int(state.range(0));
  std::vector<IplImage> pictures;
  const std::vector<cv::Mat> frames = kClip.allFrames();
  for (const cv::Mat& frame : frames) pictures.push_back(cvIplImage(frame));
  auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(frontalFaceCascade().c_str()));
  std::size_t next = 0;
  double faces = 0;
  for (auto _ : state) {
    CvMemStorage* storage = cvCreateMemStorage(0);
    CvSeq* found = cvHaarDetectObjects(&pictures[next], cascade, storage, 1.1, 3, 0, cvSize(minimum, minimum));
    faces += found != nullptr ? found->total : 0;
    cvReleaseMemStorage(&storage);
    next = (next + 1) % pictures.size();
  }
  cvReleaseHaarClassifierCascade(&cascade);
  state.counters["faces"] = benchmark::Counter(faces, benchmark::Counter::kAvgIterations);
  if (minimum != 40) state.SetLabel("vs BM_DetectionOnTheClipWithAMinimumFace/minimum:40");
}
BENCHMARK(BM_DetectionOnTheClipWithAMinimumFace)
    ->ArgName("minimum")
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond);

void BM_CascadeLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(frontalFaceCascade().c_str()));
    cvReleaseHaarClassifierCascade(&cascade);
  }
}
BENCHMARK(BM_CascadeLoad)->Unit(benchmark::kMillisecond);

// The object's size is the benchmark's first two arguments; with the third
// at 0 the event leaves detection out, which shows what the rest of the event
// costs. The clip's 720 x 528 frames are scaled to the object's size.
void BM_TypicalEventPerFrameThroughThePlugins(benchmark::State& state) {
  simhost::Frame frame(640, 480);
  frame.keepServiceLog(false);
  simhost::Object& camera = frame.createObject(*plugins().camera, "camera", 0, 0);
  simhost::Object& image =
      frame.createObject(*plugins().image, "image", 0, 0, int(state.range(0)), int(state.range(1)));
  simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  const auto current = [&](int expression) { return simhost::Value::call(faces, expression); };
  frame.addEvent({simhost::Trigger::startOfFrame(), {{&camera, camera::kOpenFile, {files().video}}}});
  std::vector<simhost::ActionCall> everyLoop = {
      {&image, image::kGetFrame, {camera}},
      {&faces, collection::kClear, {}},
      {&main, mainobject::kDetectFaces, {image, faces, frontalFaceCascade()}},
      {&faces, collection::kLoop, {}},
  };
  if (state.range(2) == 0) everyLoop.erase(everyLoop.begin() + 2);
  frame.addEvent({simhost::Trigger::everyLoop(), everyLoop});
  frame.addEvent({simhost::Trigger::onCondition(faces, collection::kOnLooping),
                  {{&image,
                    image::kDrawRectangle,
                    {current(collection::kCurrentX), current(collection::kCurrentY), current(collection::kCurrentWidth),
                     current(collection::kCurrentHeight), 0x0000FF00u, 3}}}});
  frame.start();
  int played = 0;
  for (auto _ : state) {
    if (played == kClip.frames) {
      state.PauseTiming();
      frame.runAction(camera, camera::kOpenFile, {files().video});
      played = 0;
      state.ResumeTiming();
    }
    frame.runLoop();
    ++played;
  }
  // With detection, against the hand-written loop that loads its cascade once
  // and the one that loads it every frame.
  const std::string byHand = "vs BM_TypicalEventPerFrameByHand/width:" + std::to_string(state.range(0)) +
                             "/height:" + std::to_string(state.range(1)) + "/detect:";
  state.SetLabel(state.range(2) ? byHand + "1; " + byHand + "2" : byHand + "0");
}
BENCHMARK(BM_TypicalEventPerFrameThroughThePlugins)
    ->Args({640, 480, 1})
    ->Args({320, 240, 1})
    ->Args({640, 480, 0})
    ->ArgNames({"width", "height", "detect"})
    ->Unit(benchmark::kMillisecond);

// The same work by hand: read a frame, detect on the grey picture, draw,
// bring the picture to the object's size (area averaging) and show it in a
// window of the frame's size that is cleared first, as the host's loop clears
// its window and the display puts the object there. The third argument: 0
// leaves detection out, 1 detects with a cascade loaded once, 2 loads the
// cascade every frame.
void BM_TypicalEventPerFrameByHand(benchmark::State& state) {
  const cv::Size objectSize(int(state.range(0)), int(state.range(1)));
  const bool detect = state.range(2) != 0;
  const bool loadEveryFrame = state.range(2) == 2;
  cv::VideoCapture capture(files().video);
  cv::CascadeClassifier cascade(frontalFaceCascade());
  cv::Mat picture, grey, shown;
  cv::Mat window(480, 640, CV_8UC3);
  std::vector<cv::Rect> found;
  int played = 0;
  for (auto _ : state) {
    if (played == kClip.frames) {
      state.PauseTiming();
      capture.open(files().video);
      played = 0;
      state.ResumeTiming();
    }
    capture.read(picture);
    ++played;
    if (loadEveryFrame) cascade.load(frontalFaceCascade());
    if (detect) {
      cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
      cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(40, 40));
    }
    for (const cv::Rect& face : found) cv::rectangle(picture, face, cv::Scalar(0, 255, 0), 3);
    cv::resize(picture, shown, objectSize, 0, 0, cv::INTER_AREA);
    window.setTo(cv::Scalar::all(0));
    shown.copyTo(window(cv::Rect(cv::Point(0, 0), objectSize)));
    benchmark::DoNotOptimize(window.data);
  }
}
BENCHMARK(BM_TypicalEventPerFrameByHand)
    ->Args({640, 480, 1})
    ->Args({320, 240, 1})
    ->Args({640, 480, 2})
    ->Args({320, 240, 2})
    ->Args({640, 480, 0})
    ->ArgNames({"width", "height", "detect"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel::testing
