// What the frame window shows of an image object, and the surface services
// its creation and display call, in order.
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <string>

#include "ImageFrameTest.h"
#include "mmfs2/standin.h"

namespace kestrel::testing {
namespace {

// Success when no channel value differs by more than `tolerance`.
::testing::AssertionResult closeTo(const cv::Mat& actual, const cv::Mat& expected, double tolerance) {
  // cv::norm throws on matrices of differing size or type, so such a pair never reaches it and
  // samePixels gives the answer instead.
  if (actual.size() != expected.size() || actual.type() != expected.type()) return samePixels(actual, expected);
  // NORM_INF is the largest absolute difference over all pixels and channels, so a single stray
  // value above the tolerance is enough to fail.
  const double largest = cv::norm(actual, expected, cv::NORM_INF);
  if (largest <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a channel value differs by " << largest;
}

std::string callLog() { return StandinMmfs2CallLog(); }

// The picture at the object's size as the display brings it there: OpenCV's
// area averaging where the picture is wider than the object (the look of a
// halftone stretch, which the Linux stand-in's StretchDIBits matches within
// one level), nearest pixels otherwise.
cv::Mat atSize(const cv::Mat& picture, cv::Size size) {
  cv::Mat scaled;
  cv::resize(picture, scaled, size, 0, 0, picture.cols > size.width ? cv::INTER_AREA : cv::INTER_NEAREST);
  return scaled;
}

class DisplayTest : public ImageFrameTest {
 protected:
  void SetUp() override { frame.start(); }
  cv::Mat shown(const simhost::Object& object) {
    const kestrel::RunObject& record = *object.record();
    return windowPart(frame.windowImage(), record.x, record.y, record.width, record.height);
  }
};

TEST_F(DisplayTest, APictureOfTheObjectsSizeIsShownAsItIs) {
  const cv::Mat picture = noise(40, 30);
  simhost::Object& object = newImage("image", 12, 7, 40, 30);
  load(object, scratch.writePicture("noise", picture));
  frame.runLoop();
  EXPECT_TRUE(samePixels(shown(object), picture));
}

TEST_F(DisplayTest, ALargerPictureIsShrunkToTheObjectsSize) {
  simhost::Object& object = newImage("image", 10, 20, kPhotoWidth / 8, kPhotoHeight / 8);
  load(object, kPhoto);
  frame.runLoop();
  EXPECT_TRUE(samePixels(shown(object), atSize(cv::imread(kPhoto), cv::Size(kPhotoWidth / 8, kPhotoHeight / 8))));
}

// Odd factors, and pictures wider but less tall than their object and the
// other way round: the widths decide between averaging and repeating pixels.
TEST_F(DisplayTest, EachObjectSizeShowsThePictureAtThatSize) {
  struct Case {
    cv::Size picture, object;
  };
  const Case cases[] = {{{640, 480}, {213, 160}},
                        {{640, 480}, {64, 48}},
                        {{300, 100}, {200, 300}},
                        {{100, 300}, {300, 200}},
                        {{7, 5}, {600, 450}}};
  for (const Case& c : cases) {
    const cv::Mat picture = noise(c.picture.width, c.picture.height);
    simhost::Object& object = newImage("image", 0, 0, c.object.width, c.object.height);
    load(object, scratch.writePicture("noise", picture));
    frame.runLoop();
    EXPECT_TRUE(samePixels(shown(object), atSize(picture, c.object))) << c.picture << " into " << c.object;
    frame.destroyObject(object);
  }
}

// What the display keeps between frames follows the picture: a new size, a
// grey picture after a colour one, and back.
TEST_F(DisplayTest, EveryDisplayShowsThePictureHeldThen) {
  const cv::Mat colour = noise(90, 70);
  const cv::Mat grey = noise(50, 40, CV_8UC1);
  simhost::Object& object = newImage("image", 2, 3, 60, 45);
  const std::string colourFile = scratch.writePicture("colour", colour);
  const std::string greyFile = scratch.writePicture("grey", grey);
  for (int round = 0; round < 2; ++round) {
    load(object, colourFile);
    frame.runLoop();
    EXPECT_TRUE(samePixels(shown(object), atSize(colour, cv::Size(60, 45)))) << "round " << round;
    load(object, greyFile);
    frame.runLoop();
    cv::Mat greyShown;
    cv::cvtColor(atSize(grey, cv::Size(60, 45)), greyShown, cv::COLOR_GRAY2BGR);
    EXPECT_TRUE(samePixels(shown(object), greyShown)) << "round " << round;
  }
}

TEST_F(DisplayTest, ASmallerPictureIsEnlargedPixelByPixel) {
  const cv::Mat picture = noise(16, 12);
  simhost::Object& object = newImage("image", 3, 4, 32, 24);
  load(object, scratch.writePicture("noise", picture));
  frame.runLoop();
  cv::Mat doubled;
  cv::resize(picture, doubled, cv::Size(32, 24), 0, 0, cv::INTER_NEAREST);
  EXPECT_TRUE(samePixels(shown(object), doubled));
}

TEST_F(DisplayTest, AOneChannelPictureShowsGrey) {
  const cv::Mat grey = noise(20, 10, CV_8UC1);
  simhost::Object& object = newImage("image", 0, 0, 20, 10);
  load(object, scratch.writePicture("grey", grey));
  ASSERT_EQ(pictureOf(object)->nChannels, 1);
  frame.runLoop();
  cv::Mat asColour;
  cv::cvtColor(grey, asColour, cv::COLOR_GRAY2BGR);
  EXPECT_TRUE(samePixels(shown(object), asColour));
}

TEST_F(DisplayTest, ASixteenBitPictureShowsItsHighByte) {
  const cv::Mat wide = noise(20, 10, CV_16UC3);
  simhost::Object& object = newImage("image", 0, 0, 20, 10);
  load(object, scratch.writePicture("wide", wide));
  frame.runLoop();
  cv::Mat high;
  wide.convertTo(high, CV_8UC3, 1.0 / 256);
  EXPECT_TRUE(closeTo(shown(object), high, 1));
}

TEST_F(DisplayTest, DrawingShowsAtTheNextDisplay) {
  simhost::Object& object = newImage("image", 5, 5);
  run(object, image::kFillRectangle, {0, 0, 15, 31, 0x0000FFu});
  frame.runLoop();
  cv::Mat expected = white(32, 32);
  expected(cv::Rect(0, 0, 16, 32)).setTo(cv::Scalar(0, 0, 255));
  EXPECT_TRUE(samePixels(shown(object), expected));
}

// Without a picture the display surface keeps what it showed last, and it is
// still blitted into the window, which the host clears before every display.
TEST_F(DisplayTest, AfterAFailedLoadTheLastContentStaysShown) {
  simhost::Object& object = newImage("image", 8, 8);
  run(object, image::kFillRectangle, {0, 0, 31, 31, 0x0000FFu});
  frame.runLoop();
  load(object, scratch.path("missing.png"));
  frame.runLoop();
  frame.runLoop();
  EXPECT_TRUE(samePixels(shown(object), cv::Mat(32, 32, CV_8UC3, cv::Scalar(0, 0, 255))));
}

TEST_F(DisplayTest, ACameraFrameAfterAFailedLoadIsShownAgain) {
  simhost::Object& object = newImage("image", 8, 8);
  simhost::Object& camera = newCamera();
  openVideo(camera, scratch.writeVideo("video", flatFrames(1, cv::Size(640, 480))));
  load(object, scratch.path("missing.png"));
  frame.runLoop();
  getFrame(object, camera);
  frame.runLoop();
  EXPECT_TRUE(samePixels(shown(object), cv::Mat(32, 32, CV_8UC3, cv::Scalar::all(flatFrameLevel(0)))));
}

// The display surface is made in the window's format, and an 8-bit one takes
// the window's palette.
TEST(DisplaySurface, IsMadeInThisOrder) {
  for (int depth : {8, 24, 32}) {
    simhost::Frame frame(640, 480, depth);
    StandinMmfs2ClearCallLog();
    frame.createObject(*plugins().image, "image", 10, 20, 48, 36);
    std::ostringstream expected;
    expected << "windowSurface(" << frame.windowId() << ",0)\n"
             << "depth()\n"
             << "prototype(" << depth << ",1,0)\n"
             << "newSurface()\n"
             << "create(48,36)\n"
             << "setUp(1)\n"
             << "setUp(0)\n"
             << "depth()\n"
             << (depth == 8 ? "setUp8Bit(0)\n" : "");
    EXPECT_EQ(callLog(), expected.str()) << depth << " bits";
  }
}

// Without a window surface the display surface gets 24 bits, and a display
// has nothing to blit into: it only marks the object's rectangle.
TEST(DisplaySurface, WithoutWindowSurface) {
  simhost::Frame frame(640, 480, 8);
  StandinMmfs2DestroyWindowSurface(frame.windowId());
  StandinMmfs2ClearCallLog();
  simhost::Object& object = frame.createObject(*plugins().image, "image", 10, 20, 48, 36);
  const std::string window = "windowSurface(" + std::to_string(frame.windowId()) + ",0)\n";
  EXPECT_EQ(callLog(), window +
                           "prototype(24,1,0)\n"
                           "newSurface()\n"
                           "create(48,36)\n"
                           "setUp(1)\n"
                           "setUp(0)\n"
                           "depth()\n");
  StandinMmfs2ClearCallLog();
  plugins().image->exports().DisplayRunObject(object.record());
  const RECT& shown = object.record()->displayRect;
  std::ostringstream expected;
  expected << "getDC()\n"
           << "releaseDC()\n"
           << window << "markForRedraw(" << frame.windowId() << ",{" << shown.left << "," << shown.top << ","
           << shown.right << "," << shown.bottom << "})\n";
  EXPECT_EQ(callLog(), expected.str());
}

// The blit carries the object's ink effect: mode in the top four bits (sign
// kept), operation in the low 16 bits (signed), and the effect's parameter.
TEST(DisplaySurface, IsDrawnAndBlittedInThisOrder) {
  struct Case {
    uint32_t effect;
    int32_t parameter;
    int mode, operation;
  };
  const Case cases[] = {{0x00000000, 0, 0, 0},
                        {0x30000005, 77, 3, 5},
                        {0xF000FFFF, -2, -1, -1},
                        {0x1234ABCD, 9, 1, -21555}};
  for (const Case& c : cases) {
    simhost::Frame frame;
    simhost::Plugin& plugin = *plugins().image;
    simhost::Object& object = frame.createObject(plugin, "image", 10, 20, plugin.createEdit(48, 36),
                                                 simhost::Ink{int32_t(c.effect), c.parameter});
    frame.start();
    StandinMmfs2ClearCallLog();
    frame.runLoop();
    const RECT& shown = object.record()->displayRect;
    std::ostringstream expected;
    expected << "getDC()\n"
             << "releaseDC()\n"
             << "windowSurface(" << frame.windowId() << ",0)\n"
             << "prepareArea(10,20,48,36,0)\n"
             << "blitArea(10,20,0,0,48,36," << c.mode << "," << c.operation << "," << c.parameter << ",0)\n"
             << "markForRedraw(" << frame.windowId() << ",{" << shown.left << "," << shown.top << "," << shown.right
             << "," << shown.bottom << "})\n";
    EXPECT_EQ(callLog(), expected.str()) << std::hex << "ink effect 0x" << c.effect;
  }
}

TEST(DisplaySurface, IsDeletedWithTheObject) {
  simhost::Frame frame;
  simhost::Object& object = frame.createObject(*plugins().image, "image", 0, 0);
  StandinMmfs2ClearCallLog();
  frame.destroyObject(object);
  EXPECT_EQ(callLog(), "deleteSurface()\n");
}

}  // namespace
}  // namespace kestrel::testing
