// One typical event: a camera plays a video of a face, and every
// loop the image takes the frame, the collection is cleared, the main object
// detects the faces into it, and the collection's loop draws each one into the
// picture, which the frame window then shows at the image object's size.
#include "MainFrameTest.h"
#include "kestrel-testing/EncodedVideos.h"

namespace kestrel::testing {
namespace {

constexpr uint32_t kGreen = 0x0000FF00u;  // host colour: red in the low byte
constexpr int kThickness = 3;

struct Placement {
  const char* name;
  int x, y, width, height;  // of the image object in the 640 x 480 window
};
// Else gtest names the case by its raw bytes in ctest and in messages.
void PrintTo(const Placement& one, std::ostream* out) { *out << one.name; }

// The typical event's objects and events: the camera opens `file` at the start of the
// frame, and every loop the image takes the frame and the main object detects
// the faces into the returned collection, which then loops over them.
class TypicalEventFrameTest : public MainFrameTest {
 protected:
  simhost::Object& typicalEvent(const std::string& file, simhost::Object& image) {
    simhost::Object& camera = newCamera();
    simhost::Object& faces = newRectangles();
    simhost::Object& main = newMain();
    frame.addEvent({simhost::Trigger::startOfFrame(), {{&camera, camera::kOpenFile, {file}}}});
    frame.addEvent({simhost::Trigger::everyLoop(),
                    {
                        {&image, image::kGetFrame, {camera}},
                        {&faces, collection::kClear, {}},
                        {&main, mainobject::kDetectFaces, {image, faces, frontalFaceCascade()}},
                        {&faces, collection::kLoop, {}},
                    }});
    return faces;
  }
};

class TypicalEventTest : public TypicalEventFrameTest, public ::testing::WithParamInterface<Placement> {
 protected:
  // Where a picture position lands in the window.
  int windowX(double x) const { return GetParam().x + int(x * GetParam().width / 640.0 + 0.5); }
  int windowY(double y) const { return GetParam().y + int(y * GetParam().height / 480.0 + 0.5); }

  static bool green(const simhost::Pixel& pixel) { return pixel.green >= 160 && pixel.red < 100 && pixel.blue < 100; }

  // A green pixel at (x, y) or at most one pixel across the edge from it.
  static bool greenNear(const simhost::Image& window, int x, int y, bool horizontalEdge) {
    for (int d = -1; d <= 1; ++d) {
      if (green(window.at(horizontalEdge ? x : x + d, horizontalEdge ? y + d : y))) return true;
    }
    return false;
  }
};

TEST_P(TypicalEventTest, TheFrameWindowShowsTheOutlineOfTheFaceOfTheLastFrame) {
  const MovingFace video;
  const std::string file = scratch.path("face.avi");
  video.write(file);
  const std::vector<Rects> expected = facesPerFrame(file, frontalFaceCascade());
  ASSERT_EQ(int(expected.size()), video.frames);
  ASSERT_EQ(expected.front().size(), 1u);
  ASSERT_EQ(expected.back().size(), 1u);
  // The face moves: a picture taken once and never again would show.
  ASSERT_GT(expected.back()[0].x - expected.front()[0].x, 20);

  const Placement& place = GetParam();
  simhost::Object& image = frame.createObject(*plugins().image, "image", place.x, place.y, place.width, place.height);
  simhost::Object& faces = typicalEvent(file, image);
  const auto current = [&](int expression) { return simhost::Value::call(faces, expression); };
  frame.addEvent({simhost::Trigger::onCondition(faces, collection::kOnLooping),
                  {{&image,
                    image::kDrawRectangle,
                    {current(collection::kCurrentX), current(collection::kCurrentY), current(collection::kCurrentWidth),
                     current(collection::kCurrentHeight), kGreen, kThickness}}}});

  frame.start();
  for (int loop = 0; loop < video.frames; ++loop) {
    SCOPED_TRACE("loop " + std::to_string(loop));
    frame.runLoop();
    EXPECT_EQ(rectanglesOf(faces), expected[loop]);
  }

  const simhost::Image window = frame.windowImage();
  const Rect face = expected.back()[0];
  const int left = windowX(face.x), right = windowX(face.x + face.width);
  const int top = windowY(face.y), bottom = windowY(face.y + face.height);
  for (int i = 1; i < 10; ++i) {
    const int x = windowX(face.x + face.width * i / 10.0);
    const int y = windowY(face.y + face.height * i / 10.0);
    SCOPED_TRACE("sample " + std::to_string(i) + " at x " + std::to_string(x) + ", y " + std::to_string(y));
    EXPECT_TRUE(greenNear(window, x, top, true));
    EXPECT_TRUE(greenNear(window, x, bottom, true));
    EXPECT_TRUE(greenNear(window, left, y, false));
    EXPECT_TRUE(greenNear(window, right, y, false));
    if (place.width == 640 && place.height == 480) {
      // Unscaled, the outline keeps the exact colour it was drawn in.
      const simhost::Pixel drawn{0, 255, 0};
      EXPECT_EQ(window.at(x, top), drawn);
      EXPECT_EQ(window.at(right, y), drawn);
    }
  }
  // Nothing green but the outline: not the face inside it, nor the canvas
  // around it where the first frame's face was.
  int greenOffOutline = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool nearOutline = x >= left - 3 && x <= right + 3 && y >= top - 3 && y <= bottom + 3 &&
                               !(x > left + 3 && x < right - 3 && y > top + 3 && y < bottom - 3);
      if (!nearOutline && green(window.at(x, y))) ++greenOffOutline;
    }
  }
  EXPECT_EQ(greenOffOutline, 0);
}

const Placement kPlacements[] = {
    {"picture_size_at_the_origin", 0, 0, 640, 480},
    {"half_size_in_the_middle", 160, 120, 320, 240},
};

INSTANTIATE_TEST_SUITE_P(ImageObjects, TypicalEventTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// The formats authors have: one loop per frame the Linux build decodes, each
// with the face found in that frame; after the last, the last frame's face.
class TypicalEventFormatTest : public TypicalEventFrameTest, public ::testing::WithParamInterface<EncodedVideo> {};

TEST_P(TypicalEventFormatTest, FindsTheFaceOfEachOfTheLinuxBuildsFrames) {
  const std::vector<cv::Mat> frames = linuxFrames(GetParam());
  std::vector<Rects> expected;
  for (const cv::Mat& picture : frames) {
    IplImage header = cvIplImage(picture);
    expected.push_back(detectDirectly(&header, frontalFaceCascade()));
    ASSERT_EQ(expected.back().size(), 1u) << "frame " << expected.size() - 1;
  }
  simhost::Object& faces = typicalEvent(pathOf(GetParam()), newImage());
  frame.start();
  for (size_t loop = 0; loop < frames.size(); ++loop) {
    frame.runLoop();
    EXPECT_EQ(rectanglesOf(faces), expected[loop]) << "loop " << loop;
  }
  frame.runLoop();
  EXPECT_EQ(rectanglesOf(faces), expected.back());
}

INSTANTIATE_TEST_SUITE_P(Formats, TypicalEventFormatTest, ::testing::ValuesIn(kEncodedVideos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
