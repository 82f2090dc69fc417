// Pulling frames from a camera object into the picture, with videos made by
// the test and opened through the camera's "false recording".
#include "ImageFrameTest.h"
#include "kestrel-testing/EncodedVideos.h"

namespace kestrel::testing {
namespace {

constexpr int kFrames = 4;

class FrameActionTest : public ImageFrameTest {
 protected:
  simhost::Object& object = newImage();
  simhost::Object& camera = newCamera();
  std::string video = scratch.writeVideo("video", flatFrames(kFrames, cv::Size(640, 480)));

  // Every pixel at frame i's level, which the codec keeps exactly for flat
  // pictures.
  ::testing::AssertionResult showsFrame(int index) {
    return samePixels(pixelsOf(object), cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(flatFrameLevel(index))));
  }
  void getFrameMarked() {
    object.record()->redraw = 0;
    getFrame(object, camera);
    EXPECT_EQ(object.record()->redraw, 1);
  }
};

TEST_F(FrameActionTest, FirstFrameReplacesThePictureAndLaterOnesReuseIt) {
  openVideo(camera, video);
  getFrameMarked();
  IplImage* first = pictureOf(object);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 640);
  EXPECT_EQ(first->height, 480);
  EXPECT_TRUE(showsFrame(0));
  // A header field no copy of a frame carries: a new picture, even one the
  // allocator placed at the same address, would not have it.
  first->ID = 4242;
  const char* pixels = first->imageData;
  for (int i = 1; i < kFrames; ++i) {
    getFrameMarked();
    ASSERT_EQ(pictureOf(object), first) << "frame " << i;
    EXPECT_EQ(pictureOf(object)->ID, 4242) << "frame " << i;
    EXPECT_EQ(pictureOf(object)->imageData, pixels) << "frame " << i;
    EXPECT_TRUE(showsFrame(i)) << "frame " << i;
  }
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetWidth), 32);
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetHeight), 32);
}

TEST_F(FrameActionTest, AfterTheLastFrameThePictureStays) {
  openVideo(camera, video);
  for (int i = 0; i < kFrames; ++i) getFrame(object, camera);
  const IplImage* last = pictureOf(object);
  getFrameMarked();
  EXPECT_EQ(pictureOf(object), last);
  EXPECT_TRUE(showsFrame(kFrames - 1));
}

// No camera, or a camera with no source: nothing to copy, the picture stays.
TEST_F(FrameActionTest, WithoutCaptureThePictureStays) {
  simhost::Object& points = newPoints({{1, 2}});
  simhost::Object& rectangles = newRectangles({{1, 2, 3, 4}});
  simhost::Object& other = newImage("other");
  simhost::Object& failed = newCamera("failed");
  openVideo(failed, scratch.path("missing.avi"));
  const IplImage* before = pictureOf(object);
  for (simhost::Object* source : {&camera, &failed, &points, &rectangles, &other, &object}) {
    object.record()->redraw = 0;
    getFrame(object, *source);
    EXPECT_EQ(object.record()->redraw, 1) << source->name();
    EXPECT_EQ(pictureOf(object), before) << source->name();
  }
  EXPECT_TRUE(samePixels(pixelsOf(object), white(32, 32)));
}

TEST_F(FrameActionTest, AFrameAfterAFailedLoadIsCloned) {
  openVideo(camera, video);
  load(object, scratch.path("missing.png"));
  ASSERT_EQ(pictureOf(object), nullptr);
  getFrame(object, camera);
  ASSERT_NE(pictureOf(object), nullptr);
  EXPECT_TRUE(showsFrame(0));
}

// A grey picture of the frame's size cannot take a colour frame in place: it
// is replaced by a copy in the frame's format.
TEST_F(FrameActionTest, AFrameOfTheSameSizeInAnotherFormatIsCloned) {
  openVideo(camera, video);
  const struct {
    const char* name;
    int type;
  } formats[] = {{"grey", CV_8UC1}, {"wide", CV_16UC3}};
  for (const auto& format : formats) {
    load(object, scratch.writePicture(format.name, cv::Mat(480, 640, format.type, cv::Scalar::all(9))));
    ASSERT_EQ(pixelsOf(object).type(), format.type) << format.name;
    getFrame(object, camera);
    EXPECT_EQ(pixelsOf(object).type(), CV_8UC3) << format.name;
  }
  EXPECT_TRUE(showsFrame(1));
}

TEST_F(FrameActionTest, AReopenedVideoStartsAgain) {
  openVideo(camera, video);
  getFrame(object, camera);
  getFrame(object, camera);
  openVideo(camera, video);
  getFrame(object, camera);
  EXPECT_TRUE(showsFrame(0));
}

// The formats authors have: every frame the Linux build decodes, pixel for
// pixel, in the picture and, at the picture's size, in the frame window; past
// the end the last one stays.
class FrameFormatTest : public ImageFrameTest, public ::testing::WithParamInterface<EncodedVideo> {};

TEST_P(FrameFormatTest, ThePictureAndTheWindowShowTheLinuxBuildsFrames) {
  const std::vector<cv::Mat> expected = linuxFrames(GetParam());
  const int width = expected[0].cols, height = expected[0].rows;
  simhost::Object& object = newImage("image", 0, 0, width, height);
  simhost::Object& camera = newCamera();
  openVideo(camera, pathOf(GetParam()));
  frame.start();
  for (size_t i = 0; i < expected.size(); ++i) {
    getFrame(object, camera);
    frame.runLoop();
    ASSERT_TRUE(samePixels(pixelsOf(object), expected[i])) << "frame " << i;
    ASSERT_TRUE(samePixels(windowPart(frame.windowImage(), 0, 0, width, height), expected[i])) << "frame " << i;
  }
  getFrame(object, camera);
  EXPECT_TRUE(samePixels(pixelsOf(object), expected.back()));
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameFormatTest, ::testing::ValuesIn(kEncodedVideos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
