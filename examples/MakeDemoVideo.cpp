// Makes the demo's video from a photo Debian ships: Grace Hopper's portrait
// (python-matplotlib-data) drifting across a 640x480 backdrop, growing and
// shrinking a little. The portrait is only ever scaled with its aspect kept,
// and the face stays more than 100 pixels wide: the frontal face cascade loses
// a stretched or a small face.
//
//   kestrel-demo-video OUTPUT.avi [SECONDS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

namespace {

constexpr const char* kSampleData = "/usr/share/matplotlib/mpl-data/sample_data/";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFramesPerSecond = 25;
// The face in the portrait (512x600), as the frontal face cascade finds it.
constexpr double kFaceCentreX = 155 + 111;
constexpr double kFaceCentreY = 105 + 111;
constexpr double kFaceSize = 222;
constexpr double kPi = 3.14159265358979323846;

// `picture` pasted with its top left corner at `at`, cut to the canvas.
void paste(cv::Mat& canvas, const cv::Mat& picture, cv::Point at) {
  const cv::Rect inside = cv::Rect(at, picture.size()) & cv::Rect(0, 0, canvas.cols, canvas.rows);
  if (!inside.empty()) picture(inside - at).copyTo(canvas(inside));
}

cv::Mat backdrop() {
  cv::Mat canvas(kHeight, kWidth, CV_8UC3);
  for (int y = 0; y < kHeight; ++y) {
    const double t = double(y) / kHeight;
    canvas.row(y).setTo(cv::Scalar(90 - 50 * t, 60 - 30 * t, 40 - 20 * t));
  }
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kestrel-demo-video OUTPUT.avi [SECONDS]\n");
    return 2;
  }
  const std::string output = argv[1];
  const double seconds = argc == 3 ? std::atof(argv[2]) : 6;
  if (!(seconds > 0 && seconds <= 600)) {
    std::fprintf(stderr, "kestrel-demo-video: SECONDS must be above 0 and at most 600\n");
    return 2;
  }
  const std::string portraitFile = std::string(kSampleData) + "grace_hopper.jpg";
  const cv::Mat portrait = cv::imread(portraitFile, cv::IMREAD_COLOR);
  if (portrait.empty()) {
    std::fprintf(stderr, "kestrel-demo-video: cannot read %s (package python-matplotlib-data)\n", portraitFile.c_str());
    return 1;
  }

  cv::VideoWriter video(output, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), kFramesPerSecond,
                        cv::Size(kWidth, kHeight));
  if (!video.isOpened()) {
    std::fprintf(stderr, "kestrel-demo-video: cannot write %s\n", output.c_str());
    return 1;
  }
  const cv::Mat background = backdrop();
  const int frames = int(seconds * kFramesPerSecond + 0.5);
  for (int i = 0; i < frames; ++i) {
    const double t = frames > 1 ? double(i) / (frames - 1) : 0;
    cv::Mat frame = background.clone();

    // The face goes from left to right on a gentle wave, 122 to 166 pixels wide.
    const double scale = 0.55 + 0.2 * std::sin(kPi * t);
    const double centreX = kWidth / 2.0 - 170 * std::cos(kPi * t);
    const double centreY = kHeight / 2.0 + 40 * std::sin(2 * kPi * t);
    cv::Mat scaled;
    cv::resize(portrait, scaled, cv::Size(), scale, scale, cv::INTER_AREA);
    paste(frame, scaled, cv::Point(int(centreX - kFaceCentreX * scale), int(centreY - kFaceCentreY * scale)));
    video.write(frame);
  }
  std::printf("kestrel-demo-video: wrote %s: %d frames of %dx%d at %g per second; the face is %d to %d pixels wide\n",
              output.c_str(), frames, kWidth, kHeight, kFramesPerSecond, int(kFaceSize * 0.55), int(kFaceSize * 0.75));
  return 0;
}
