// Face detection and the typical event, the same program on Linux and, built
// for Windows, under Wine (scripts/bench-windows.sh runs both, one after the
// other), each against the same work written by hand with the build's own
// OpenCV: "Detect faces" through the plug-in against a read of the cascade
// file (fread) and detectMultiScale on the grey picture with a cascade parsed
// once, on every thread and on one; and One typical event on the
// clip's 720x528 frames shown in a 640x480 object against the hand loop
// (read a frame, detect, draw, cv::resize with area averaging, show). Plain
// timing, no benchmark library (there is none for the Windows build): the
// median of the repetitions after two warm-up calls.
//
//   kestrel-detection-bench [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Clip.h"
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

// Both builds read videos through FFmpeg, as the camera object does.
constexpr int kVideoBackend = cv::CAP_FFMPEG;
#ifdef _WIN32
const char* kBuild = "the Windows build";
#else
const char* kBuild = "the Linux build";
#endif

// One loop of the host with the typical events, the camera playing the clip
// from the start again when it ends.
struct TypicalEventThroughThePlugins {
  kestrel::simhost::Frame frame{640, 480};
  kestrel::simhost::Object& camera = frame.createObject(*plugins().camera, "camera", 0, 0);
  kestrel::simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0, 640, 480);
  kestrel::simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  kestrel::simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  std::string video;
  int played = 0;
  int frames;

  TypicalEventThroughThePlugins(const std::string& path, int clipFrames, bool detect)
      : video(path), frames(clipFrames) {
    frame.keepServiceLog(false);
    const auto current = [&](int expression) { return kestrel::simhost::Value::call(faces, expression); };
    frame.addEvent({kestrel::simhost::Trigger::startOfFrame(), {{&camera, camera::kOpenFile, {video}}}});
    std::vector<kestrel::simhost::ActionCall> everyLoop = {{&image, image::kGetFrame, {camera}},
                                                           {&faces, collection::kClear, {}},
                                                           {&main,
                                                            mainobject::kDetectFaces,
                                                            {image, faces, frontalFaceCascade()}},
                                                           {&faces, collection::kLoop, {}}};
    if (!detect) everyLoop.erase(everyLoop.begin() + 2);
    frame.addEvent({kestrel::simhost::Trigger::everyLoop(), everyLoop});
    frame.addEvent({kestrel::simhost::Trigger::onCondition(faces, collection::kOnLooping),
                    {{&image,
                      image::kDrawRectangle,
                      {current(collection::kCurrentX), current(collection::kCurrentY),
                       current(collection::kCurrentWidth), current(collection::kCurrentHeight), 0x0000FF00u, 3}}}});
    frame.start();
  }
  void loop() {
    if (played == frames) {
      frame.runAction(camera, camera::kOpenFile, {video});
      played = 0;
    }
    frame.runLoop();
    ++played;
  }
};

struct TypicalEventByHand {
  cv::VideoCapture capture;
  cv::CascadeClassifier cascade{frontalFaceCascade()};
  cv::Mat picture, grey, shown;
  cv::Mat window{480, 640, CV_8UC3};
  std::vector<cv::Rect> found;
  std::string video;
  int played = 0;
  int frames;
  bool detect;

  TypicalEventByHand(const std::string& path, int clipFrames, bool detectFaces)
      : capture(path, kVideoBackend), video(path), frames(clipFrames), detect(detectFaces) {}
  void loop() {
    if (played == frames) {
      capture.open(video, kVideoBackend);
      played = 0;
    }
    capture.read(picture);
    ++played;
    if (detect) {
      cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
      cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(40, 40));
    }
    for (const cv::Rect& face : found) cv::rectangle(picture, face, cv::Scalar(0, 255, 0), 3);
    cv::resize(picture, shown, window.size(), 0, 0, cv::INTER_AREA);
    window.setTo(cv::Scalar::all(0));
    shown.copyTo(window);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  ScratchFolder scratch;
  cv::Mat photo640;
  cv::resize(photo(), photo640, cv::Size(640, 480), 0, 0, cv::INTER_AREA);
  const std::string picturePath = scratch.writePicture("photo", photo640);
  const Clip clip;
  const std::string videoPath = clip.write(scratch, "clip");
  const std::string cascadePath = frontalFaceCascade();

  cv::CascadeClassifier byHand(cascadePath);
  std::vector<char> bytes;
  cv::Mat grey;
  std::vector<cv::Rect> found;
  const auto detectByHand = [&] {
    if (readWithFread(cascadePath, bytes) == 0) std::abort();
    cv::cvtColor(photo640, grey, cv::COLOR_BGR2GRAY);
    byHand.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(40, 40));
  };

  kestrel::simhost::Frame frame(640, 480);
  kestrel::simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  kestrel::simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0, 640, 480);
  kestrel::simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  frame.runAction(image, image::kLoadImage, {picturePath});
  const std::vector<kestrel::simhost::Value> parameters = {image, faces, cascadePath};
  const auto detectThroughThePlugin = [&] {
    frame.runAction(main, mainobject::kDetectFaces, parameters);
    frame.runAction(faces, collection::kClear);
  };

  const int threads = cv::getNumThreads();
  const double action = medianMilliseconds(repetitions, detectThroughThePlugin);
  const double hand = medianMilliseconds(repetitions, detectByHand);
  cv::setNumThreads(1);
  const double actionOneThread = medianMilliseconds(repetitions, detectThroughThePlugin);
  const double handOneThread = medianMilliseconds(repetitions, detectByHand);
  cv::setNumThreads(-1);

  const auto typicalEventTimes = [&](bool detect) {
    TypicalEventThroughThePlugins event(videoPath, clip.frames, detect);
    TypicalEventByHand eventByHand(videoPath, clip.frames, detect);
    return std::make_pair(medianMilliseconds(repetitions * 2, [&] { event.loop(); }),
                          medianMilliseconds(repetitions * 2, [&] { eventByHand.loop(); }));
  };
  const auto [eventTime, eventByHandTime] = typicalEventTimes(true);
  const auto [restTime, restByHandTime] = typicalEventTimes(false);

  std::printf("median of %d, %s, %d threads\n", repetitions, kBuild, threads);
  std::printf("  \"Detect faces\" on the photo at 640x480, %2d threads  %8.2f ms  by hand %8.2f ms  %.2fx\n", threads,
              action, hand, action / hand);
  std::printf("  \"Detect faces\" on the photo at 640x480,  1 thread   %8.2f ms  by hand %8.2f ms  %.2fx\n",
              actionOneThread, handOneThread, actionOneThread / handOneThread);
  std::printf("  the typical event per 720x528 frame into 640x480  %8.2f ms  by hand %8.2f ms  %.2fx\n", eventTime,
              eventByHandTime, eventTime / eventByHandTime);
  std::printf("  the same without detection                        %8.2f ms  by hand %8.2f ms  %.2fx\n", restTime,
              restByHandTime, restTime / restByHandTime);
  return 0;
}
