// The image object's hot paths at 640x480, each next to OpenCV doing the bare
// work: "Get frame from" against reading the same video (Debian's photo in
// motion, bench/Clip.h) with cv::VideoCapture alone; one display into objects of several sizes against cv::resize of
// the picture to that size, and unscaled against a plain copy; "Draw rectangle" and "Draw polygon from collection" (10
// to 10^5 points) against cvRectangle and cvPolyLine on a picture of the same size. A benchmark labelled "vs NAME" is
// reported as a ratio to NAME (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cv-legacy/cv-legacy.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "Clip.h"
#include "DibHeader.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "kestrel/host/Surface.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {
namespace {

constexpr int kVideoFrames = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A ten-pointed star, the polygon both sides draw.
const CvPoint kStar[] = {{320, 60},  {367, 185}, {501, 191}, {396, 275}, {432, 404},
                         {320, 330}, {208, 404}, {244, 275}, {139, 191}, {273, 185}};

// Files made once for the whole program.
struct Files {
  ScratchFolder scratch;
  std::string video = Clip{cv::Size(kWidth, kHeight), kVideoFrames}.write(scratch, "frames");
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
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& source = frame.createObject(*plugins().camera, "Camera", 0, 0);
  simhost::Object& target = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  const std::vector<simhost::Value> parameters = {source};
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

// A 640x480 picture shown in objects of several sizes. Half size (320x240,
// a shrink by a whole factor) and its own size (an unscaled transfer) are
// the cases the display is judged by; the others show how the cost goes with
// the object's size, a shrink by an odd factor and an enlargement among
// them. Each is measured against OpenCV bringing the picture to that size the
// way the display does (area averaging to shrink, nearest to enlarge), or,
// unscaled, against one copy of the picture.
void display(benchmark::State& state) {
  simhost::Frame frame;
  const int width = int(state.range(0)), height = int(state.range(1));
  simhost::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, width, height);
  frame.runAction(object, image::kLoadImage, {files().picture});
  auto& displayRunObject = plugins().image->exports().DisplayRunObject;
  for (auto _ : state) {
    displayRunObject(object.record());
  }
  const int interpolation = width < kWidth ? cv::INTER_AREA : cv::INTER_NEAREST;
  state.SetLabel(width == kWidth && height == kHeight
                     ? "vs copyAlone"
                     : "vs resizeAlone/width:" + std::to_string(width) + "/height:" + std::to_string(height) +
                           "/interpolation:" + std::to_string(interpolation));
}
BENCHMARK(display)
    ->ArgNames({"width", "height"})
    ->Args({320, 240})
    ->Args({640, 480})
    ->Args({64, 48})
    ->Args({213, 160})
    ->Args({1280, 960})
    ->Unit(benchmark::kMicrosecond);

// The Win32 stand-in's share of a display: the picture at the object's size
// transferred unscaled into a DIB section of that size (the host blits that
// surface into the window afterwards).
void standinTransferAlone(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  cv::Mat picture;
  cv::resize(Files::photoAt640x480(), picture, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  kestrel::DibHeader source;
  kestrel::BuildDibHeader(source, width, height, 24, 0);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, source.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  for (auto _ : state) {
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, picture.data, source.info(), DIB_RGB_COLORS);
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
}
BENCHMARK(standinTransferAlone)
    ->ArgNames({"width", "height"})
    ->Args({320, 240})
    ->Args({640, 480})
    ->Unit(benchmark::kMicrosecond);

void resizeAlone(benchmark::State& state) {
  const cv::Mat picture = Files::photoAt640x480();
  const cv::Size size(int(state.range(0)), int(state.range(1)));
  const int interpolation = int(state.range(2));
  cv::Mat resized;
  for (auto _ : state) {
    cv::resize(picture, resized, size, 0, 0, interpolation);
  }
  benchmark::DoNotOptimize(resized.data);
}
BENCHMARK(resizeAlone)
    ->ArgNames({"width", "height", "interpolation"})
    ->Args({320, 240, cv::INTER_AREA})
    ->Args({64, 48, cv::INTER_AREA})
    ->Args({213, 160, cv::INTER_AREA})
    ->Args({1280, 960, cv::INTER_NEAREST})
    ->Unit(benchmark::kMicrosecond);

// The MMFS2 stand-in's share of a display: the object's surface, of the
// picture's size, blitted into the frame window.
void standinWindowBlitAlone(benchmark::State& state) {
  simhost::Frame frame(kWidth, kHeight);
  kestrel::Surface* window = kestrel::testing::boundSurfaces().windowSurface(frame.windowId(), 0);
  kestrel::Surface* prototype = nullptr;
  kestrel::testing::boundSurfaces().surfacePrototype(&prototype, 24, 1, 0);
  kestrel::Surface* surface = kestrel::testing::boundSurfaces().newSurface();
  kestrel::testing::boundSurfaces().createSurface(surface, kWidth, kHeight, prototype);
  for (auto _ : state) {
    kestrel::testing::boundSurfaces().blitArea(surface, window, 0, 0, 0, 0, kWidth, kHeight, 0, 0, 0, 0);
  }
  kestrel::testing::boundSurfaces().deleteSurface(surface);
}
BENCHMARK(standinWindowBlitAlone)->Unit(benchmark::kMicrosecond);

// The floor of an unscaled display, by hand: the picture copied twice in a
// row through three pictures, as the display transfers it into the object's
// surface and the host blits that into the window.
void twoCopiesAlone(benchmark::State& state) {
  const cv::Mat picture = Files::photoAt640x480();
  cv::Mat surface(picture.size(), picture.type()), window(picture.size(), picture.type());
  for (auto _ : state) {
    picture.copyTo(surface);
    surface.copyTo(window);
  }
  benchmark::DoNotOptimize(window.data);
}
BENCHMARK(twoCopiesAlone)->Unit(benchmark::kMicrosecond);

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
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  const std::vector<simhost::Value> parameters = {200, 100, 222, 222, 0x0000FF00u, 3};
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

// A polygon through N points, the first ten the star's and the rest spread
// round a circle, to show how the action goes with the collection's length.
std::vector<CvPoint> polygonOf(int count) {
  std::vector<CvPoint> points(std::begin(kStar), std::end(kStar));
  for (int i = int(points.size()); i < count; ++i) {
    const double angle = 2 * CV_PI * i / count;
    points.push_back(cvPoint(320 + int(200 * std::cos(angle)), 240 + int(200 * std::sin(angle))));
  }
  points.resize(size_t(count));
  return points;
}

void drawPolygon(benchmark::State& state) {
  simhost::Frame frame;
  frame.keepServiceLog(false);
  simhost::Object& object = frame.createObject(*plugins().image, "Image", 0, 0, kWidth, kHeight);
  simhost::Object& polygon = frame.createObject(*plugins().points, "Polygon", 0, 0);
  for (const CvPoint& point : polygonOf(int(state.range(0))))
    frame.runAction(polygon, collection::kAdd, {point.x, point.y});
  const std::vector<simhost::Value> parameters = {polygon, 0x00A05010u, 4};
  for (auto _ : state) {
    frame.runAction(object, image::kDrawPolygon, parameters);
  }
  state.counters["elements"] = double(state.range(0));
  state.SetLabel("vs cvPolyLineAlone/points:" + std::to_string(state.range(0)));
}
BENCHMARK(drawPolygon)->ArgName("points")->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);

// What the action does besides the drawing, done by hand: the points copied
// out of a list into an array for the call.
void cvPolyLineAlone(benchmark::State& state) {
  IplImage* picture = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 3);
  const std::vector<CvPoint> polygon = polygonOf(int(state.range(0)));
  for (auto _ : state) {
    std::vector<CvPoint> contour(polygon);
    CvPoint* contours[] = {contour.data()};
    int count = int(contour.size());
    cvPolyLine(picture, contours, &count, 1, 1, cvScalar(16, 80, 160), 4, 8, 0);
  }
  cvReleaseImage(&picture);
  state.counters["elements"] = double(state.range(0));
}
BENCHMARK(cvPolyLineAlone)->ArgName("points")->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel::testing
