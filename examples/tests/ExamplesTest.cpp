// The example frames as a newcomer plays them, through kestrel-host: the two
// still ones give their pictures pixel for pixel, the faces in Debian's photo
// are outlined in the picture the frame saves, the face-tracking demo
// outlines, in every picture it writes, the face OpenCV finds in that frame of
// the video, and the frame file of simulated-host/README.md plays as written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string example(const std::string& name) { return std::string(KESTREL_EXAMPLES) + "/" + name; }

// Paths with forward slashes only: Windows mixes both kinds as names are joined.
std::string withSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

ProgramRun play(const ScratchFolder& scratch, const std::string& arguments) {
  ProgramRun run = runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + arguments);
  run.out = withSlashes(run.out);
  return run;
}

// The parameter is the base name shared by an example's .json frame file and its expected .png.
class StillExampleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StillExampleTest, PlaysItsOneLoopIntoThePictureExpected) {
  ScratchFolder scratch;
  const std::string name = GetParam();
  const ProgramRun played =
      play(scratch, shellQuoted(example(name + ".json")) + " --out " + shellQuoted(scratch.path("out")));
  ASSERT_EQ(played.status, 0) << played.err;
  // The newline is part of the match, so a count such as "1 loops" would fail.
  EXPECT_THAT(played.out, HasSubstr(name + ".json: 1 loop\n"));
  EXPECT_EQ(pictureDifference(scratch.path("out/frame-0001.png"), example("tests/expected/" + name + ".png")), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, StillExampleTest, ::testing::Values("star-polygon", "annotated-photo"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "star-polygon" becomes "star_polygon".
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// Whether `picture` has the demo's outline colour on all four sides of
// `face`, within a few pixels of where the side should be.
bool outlined(const cv::Mat& picture, const cv::Rect& face) {
  const cv::Vec3b green(0, 255, 0);
  const auto nearby = [&](cv::Point at, cv::Point step) {
    for (int k = -3; k <= 3; ++k) {
      const cv::Point p = at + k * step;
      if (cv::Rect(0, 0, picture.cols, picture.rows).contains(p) && picture.at<cv::Vec3b>(p) == green) return true;
    }
    return false;
  };
  const cv::Point middle(face.x + face.width / 2, face.y + face.height / 2);
  return nearby({middle.x, face.y}, {0, 1}) && nearby({middle.x, face.y + face.height}, {0, 1}) &&
         nearby({face.x, middle.y}, {1, 0}) && nearby({face.x + face.width, middle.y}, {1, 0}) &&
         picture.at<cv::Vec3b>(middle) != green;
}

TEST(FacesInPhotoExampleTest, SavesThePhotoWithEveryFaceOpenCVFindsOutlined) {
  ScratchFolder scratch;
  const ProgramRun played =
      play(scratch, shellQuoted(example("faces-in-photo.json")) + " --trace --out " + shellQuoted(scratch.path("out")));
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err, "");
  // The picture goes where ${outDir} says, and the trace says so.
  const std::string saved = scratch.path("out/faces-in-photo.png");
  EXPECT_THAT(played.out, HasSubstr("\n  Photo: Save image to \"" + withSlashes(saved) + "\"\n"));
  EXPECT_THAT(played.out, HasSubstr("\n    Faces : On looping through rectangles = 1 (holds)\n"));

  std::vector<cv::Rect> faces;
  cv::CascadeClassifier(frontalFaceCascade()).detectMultiScale(photo(), faces, 1.1, 3, 0, cv::Size(40, 40));
  ASSERT_FALSE(faces.empty());
  const cv::Mat picture = cv::imread(saved, cv::IMREAD_COLOR);
  ASSERT_EQ(picture.size(), photo().size()) << saved;
  for (const cv::Rect& face : faces) EXPECT_TRUE(outlined(picture, face)) << "no outline around " << face;
  // What the window shows is the picture the object holds.
  EXPECT_EQ(pictureDifference(scratch.path("out/frame-0001.png"), saved), "");
}

// The frame file of the host's README, taken from the README itself.
std::string readmeFrame() {
  std::ifstream file(std::string(KESTREL_SOURCE_DIR) + "/simulated-host/README.md");
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  const std::string opening = "```json\n";
  const size_t start = readme.find(opening);
  const size_t end = readme.find("```", start + opening.size());
  if (start == std::string::npos || end == std::string::npos) return "";
  return readme.substr(start + opening.size(), end - start - opening.size());
}

TEST(ReadmeExampleTest, TheFrameFileOfTheHostsReadmePlaysAsWritten) {
  ScratchFolder scratch;
  const std::string frame = readmeFrame();
  ASSERT_NE(frame, "");
  const std::string file = scratch.writeText("frame.json", frame);
  const ProgramRun played = play(scratch, shellQuoted(file) + " --out " + shellQuoted(scratch.path("out")));
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err, "");
  EXPECT_THAT(played.out, HasSubstr("frame.json: 1 loop\n"));
  // It saves its picture into the output folder, as the window shows it.
  EXPECT_EQ(pictureDifference(scratch.path("out/frame-0001.png"), scratch.path("out/triangle.png")), "");
}

TEST(FaceTrackingExampleTest, OutlinesTheFaceOfEveryFrameItShows) {
  ScratchFolder scratch;
  // The demo's frame file beside a two-second video of its own.
  fs::create_directories(scratch.path("videos"));
  const std::string video = scratch.path("videos/grace-hopper-walk.avi");
  const ProgramRun made =
      runProgram(scratch, shellQuoted(KESTREL_DEMO_VIDEO_PROGRAM) + " " + shellQuoted(video) + " 2");
  ASSERT_EQ(made.status, 0) << made.err;
  fs::copy_file(example("face-tracking.json"), scratch.path("face-tracking.json"));

  const ProgramRun played = play(scratch, shellQuoted(scratch.path("face-tracking.json")) + " --out " +
                                              shellQuoted(scratch.path("out")) + " --every 10");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("face-tracking.json: 50 loops, one per frame of " + withSlashes(video) + "\n"));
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
