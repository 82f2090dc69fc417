// The image object's hot paths at 640x480, each next to OpenCV doing the bare
// work: "Get frame from" against reading the same video with cv::VideoCapture
// alone; one display into a 320x240 object against cv::resize of the picture
// (area and linear interpolation), and unscaled against a plain copy; "Draw
// rectangle" and "Draw polygon from collection" against cvRectangle and
// cvPolyLine on a picture of the same size. A benchmark labelled "vs NAME" is
// reported as a ratio to NAME (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cvlegacy/cvlegacy.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "CvvImage.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {
namespace {

constexpr int kVideoFrames = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A ten-pointed star, the polygon both sides draw.
const CvPoint kStar[] = {{320, 60}, {367, 185}, {501, 191}, {396, 275}, {432, 404},
                         {320, 330}, {208, 404}, {244, 275}, {139, 191}, {273, 185}};

// Files made once for the whole program.
struct Files {
  ScratchFolder scratch;
  std::string video = [this] {
    std::vector<cv::Mat> frames;
    cv::Mat frame(kHeight, kWidth, CV_8UC3);
    for (int i = 0; i < kVideoFrames; ++i) {
      cv::randu(frame, cv::Scalar::all(0), cv::Scalar::all(255));
      cv::circle(frame, cv::Point(20 + 8 * i, 240), 60, cv::Scalar(40, 200, 90), -1);
      frames.push_back(frame.clone());
    }
    return scratch.writeVideo("frames", frames);
  }();
  std::string picture = scratch.writePicture("photo", photoAt640x480());

  static cv::Mat photoAt640x480() {
    cv::Mat picture;
    cv::resize(photo(), picture, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_AREA);
    return picture;
  }
};
const Files& files() {
  static const Files made;
  return made;
}

void getFrameFromCamera(benchmark::State& state) {
  host::Frame frame;
  frame.keepServiceLog(false);
  host::Object& source = frame.createObject(*plugins().camera, "Camera", 0, 0);
  host::Object& target = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  const std::vector<host::Value> parameters = {source};
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      frame.runAction(source, camera::kOpenFile, {files().video});
      framesLeft = kVideoFrames;
      state.ResumeTiming();
    }
    frame.runAction(target, image::kGetFrame, parameters);
    --framesLeft;
  }
  benchmark::DoNotOptimize(target.payload<kestrel::ImageRecord>().image);
  state.SetLabel("vs videoCaptureRead");
}
BENCHMARK(getFrameFromCamera)->Unit(benchmark::kMicrosecond);

void videoCaptureRead(benchmark::State& state) {
  cv::VideoCapture capture;
  cv::Mat picture;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      capture.open(files().video, cv::CAP_FFMPEG);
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
  host::Frame frame;
  const int divisor = int(state.range(0));
  host::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, kWidth / divisor, kHeight / divisor);
  frame.runAction(object, image::kLoadImage, {files().picture});
  auto& displayRunObject = plugins().image->exports().DisplayRunObject;
  for (auto _ : state) {
    displayRunObject(object.record());
  }
  state.SetLabel(divisor == 2 ? "vs resizeAlone/interpolation:3; vs resizeAlone/interpolation:1" : "vs copyAlone");
}
BENCHMARK(display)->ArgName("divisor")->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plug-in's own share of a display: the fresh 8-bit copy of the picture
// that the blitter makes and frees every time.
void blitterCopy(benchmark::State& state) {
  cv::Mat picture = Files::photoAt640x480();
  IplImage header = cvIplImage(picture);
  for (auto _ : state) {
    kestrel::CvvImage blitter;
    blitter.CopyFrom(&header, -1);
    blitter.Release();
  }
  state.SetLabel("vs copyAlone");
}
BENCHMARK(blitterCopy)->Unit(benchmark::kMicrosecond);

void resizeAlone(benchmark::State& state) {
  const cv::Mat picture = Files::photoAt640x480();
  const int interpolation = int(state.range(0));
  cv::Mat shrunk;
  for (auto _ : state) {
    cv::resize(picture, shrunk, cv::Size(kWidth / 2, kHeight / 2), 0, 0, interpolation);
  }
  benchmark::DoNotOptimize(shrunk.data);
}
BENCHMARK(resizeAlone)
    ->ArgName("interpolation")
    ->Arg(cv::INTER_AREA)
    ->Arg(cv::INTER_LINEAR)
    ->Unit(benchmark::kMicrosecond);

void copyAlone(benchmark::State& state) {
  const cv::Mat picture = Files::photoAt640x480();
  cv::Mat copy(picture.size(), picture.type());
  for (auto _ : state) {
    picture.copyTo(copy);
  }
  benchmark::DoNotOptimize(copy.data);
}
BENCHMARK(copyAlone)->Unit(benchmark::kMicrosecond);

void drawRectangle(benchmark::State& state) {
  host::Frame frame;
  frame.keepServiceLog(false);
  host::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  const std::vector<host::Value> parameters = {200, 100, 222, 222, 0x0000FF00u, 3};
  for (auto _ : state) {
    frame.runAction(object, image::kDrawRectangle, parameters);
  }
  state.SetLabel("vs cvRectangleAlone");
}
BENCHMARK(drawRectangle)->Unit(benchmark::kMicrosecond);

void cvRectangleAlone(benchmark::State& state) {
  IplImage* picture = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 3);
  for (auto _ : state) {
    cvRectangle(picture, cvPoint(200, 100), cvPoint(422, 322), cvScalar(0, 255, 0), 3);
  }
  cvReleaseImage(&picture);
}
BENCHMARK(cvRectangleAlone)->Unit(benchmark::kMicrosecond);

void drawPolygon(benchmark::State& state) {
  host::Frame frame;
  frame.keepServiceLog(false);
  host::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  host::Object& star = frame.createObject(*plugins().points, "Star", 0, 0);
  for (const CvPoint& point : kStar) frame.runAction(star, collection::kAdd, {point.x, point.y});
  const std::vector<host::Value> parameters = {star, 0x00A05010u, 4};
  for (auto _ : state) {
    frame.runAction(object, image::kDrawPolygon, parameters);
  }
  state.SetLabel("vs cvPolyLineAlone");
}
BENCHMARK(drawPolygon)->Unit(benchmark::kMicrosecond);

// What the action does besides the drawing, done by hand: the points copied
// out of a list into an array for the call.
void cvPolyLineAlone(benchmark::State& state) {
  IplImage* picture = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 3);
  const std::vector<CvPoint> star(std::begin(kStar), std::end(kStar));
  for (auto _ : state) {
    std::vector<CvPoint> contour(star);
    CvPoint* contours[] = {contour.data()};
    int count = int(contour.size());
    cvPolyLine(picture, contours, &count, 1, 1, cvScalar(16, 80, 160), 4, 8, 0);
  }
  cvReleaseImage(&picture);
}
BENCHMARK(cvPolyLineAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel::testing
