// The example frames as a newcomer plays them, through kestrel-host: the two
// still ones give their pictures pixel for pixel, and the face-tracking demo
// outlines, in every picture it writes, the face OpenCV finds in that frame of
// the video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

ProgramRun run(const ScratchFolder& scratch, const std::string& program, const std::string& arguments) {
  const std::string out = scratch.path("stdout");
  const std::string err = scratch.path("stderr");
  const std::string command = "'" + program + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(command.c_str());
  return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string example(const std::string& name) { return std::string(KESTREL_EXAMPLES) + "/" + name; }

// How many pixels differ, and where the first one is.
::testing::AssertionResult samePixels(const std::string& actualFile, const std::string& expectedFile) {
  const cv::Mat actual = cv::imread(actualFile, cv::IMREAD_COLOR);
  const cv::Mat expected = cv::imread(expectedFile, cv::IMREAD_COLOR);
  if (actual.empty() || expected.empty()) return ::testing::AssertionFailure() << "cannot read a picture";
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actualFile << " is " << actual.cols << "x" << actual.rows << ", "
                                         << expectedFile << " " << expected.cols << "x" << expected.rows;
  }
  cv::Mat perPixel;
  cv::compare(actual.reshape(1, actual.rows * actual.cols), expected.reshape(1, expected.rows * expected.cols),
              perPixel, cv::CMP_NE);
  cv::reduce(perPixel, perPixel, 1, cv::REDUCE_MAX);
  const int count = cv::countNonZero(perPixel);
  if (count == 0) return ::testing::AssertionSuccess();
  cv::Point first;
  cv::minMaxLoc(perPixel, nullptr, nullptr, nullptr, &first);
  const int index = first.y;
  return ::testing::AssertionFailure() << count << " pixels of " << actualFile << " differ from " << expectedFile
                                       << ", the first at (" << index % actual.cols << ", " << index / actual.cols
                                       << ")";
}

class StillExampleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StillExampleTest, PlaysItsOneLoopIntoThePictureExpected) {
  ScratchFolder scratch;
  const std::string name = GetParam();
  const ProgramRun played = run(scratch, KESTREL_HOST_PROGRAM,
                         "play " + quoted(example(name + ".json")) + " --out " + quoted(scratch.path("out")));
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr(name + ".json: 1 loop\n"));
  EXPECT_TRUE(samePixels(scratch.path("out/frame-0001.png"), example("tests/expected/" + name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Examples, StillExampleTest, ::testing::Values("star-polygon", "annotated-photo"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// Whether `picture` has the demo's outline colour on all four sides of
// `face`, within a few pixels of where the side should be.
bool outlined(const cv::Mat& picture, const cv::Rect& face) {
  const cv::Vec3b green(0, 255, 0);
  const auto near = [&](cv::Point at, cv::Point step) {
    for (int k = -3; k <= 3; ++k) {
      const cv::Point p = at + k * step;
      if (cv::Rect(0, 0, picture.cols, picture.rows).contains(p) && picture.at<cv::Vec3b>(p) == green) return true;
    }
    return false;
  };
  const cv::Point middle(face.x + face.width / 2, face.y + face.height / 2);
  return near({middle.x, face.y}, {0, 1}) && near({middle.x, face.y + face.height}, {0, 1}) &&
         near({face.x, middle.y}, {1, 0}) && near({face.x + face.width, middle.y}, {1, 0}) &&
         picture.at<cv::Vec3b>(middle) != green;
}

TEST(FaceTrackingExampleTest, OutlinesTheFaceOfEveryFrameItShows) {
  ScratchFolder scratch;
  // The demo's frame file beside a two-second video of its own.
  fs::create_directories(scratch.path("videos"));
  const std::string video = scratch.path("videos/grace-hopper-walk.avi");
  const ProgramRun made = run(scratch, KESTREL_DEMO_VIDEO_PROGRAM, quoted(video) + " 2");
  ASSERT_EQ(made.status, 0) << made.err;
  fs::copy_file(example("face-tracking.json"), scratch.path("face-tracking.json"));

  const ProgramRun played = run(scratch, KESTREL_HOST_PROGRAM,
                         "play " + quoted(scratch.path("face-tracking.json")) + " --out " +
                             quoted(scratch.path("out")) + " --every 10");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("face-tracking.json: 50 loops, one per frame of " + video + "\n"));
  EXPECT_THAT(played.out, HasSubstr("/out/face-tracking.avi  (50 frames, 25 per second, Motion JPEG)\n"));
  EXPECT_THAT(played.out, HasSubstr("kestrel-main.mfx action 4: Detect faces in %0, store result in %1\n"));

  cv::VideoCapture capture(video);
  cv::CascadeClassifier cascade(frontalFaceCascade());
  cv::Mat frame;
  int checked = 0;
  for (int loop = 1; capture.read(frame); ++loop) {
    if (loop % 10 != 0) continue;
    std::vector<cv::Rect> faces;
    cascade.detectMultiScale(frame, faces, 1.1, 3, 0, cv::Size(40, 40));
    ASSERT_EQ(faces.size(), 1u) << "frame " << loop << " of the video";
    char picture[32];
    std::snprintf(picture, sizeof picture, "out/frame-%04d.png", loop);
    const cv::Mat shown = cv::imread(scratch.path(picture), cv::IMREAD_COLOR);
    ASSERT_FALSE(shown.empty()) << picture;
    EXPECT_TRUE(outlined(shown, faces[0])) << picture << ": no outline around " << faces[0];
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace kestrel::testing
