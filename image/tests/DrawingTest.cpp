// The drawing actions, checked on the picture's pixels against what the
// library draws when called directly with the values the actions must pass.
#include <cstdint>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <string>

#include "ImageFrameTest.h"
#include "kestrel/collections/PointCollection.h"

namespace kestrel::testing {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;  // host colours are 0x00BBGGRR

class DrawingTest : public ImageFrameTest {
 protected:
  // A white canvas of 64 x 48 that the actions draw on.
  simhost::Object& canvas = newImage("canvas", 0, 0, 64, 48);
  cv::Mat expected = white(64, 48);

  // Runs the action after clearing the redraw word, and checks it set it.
  void draw(int action, std::vector<simhost::Value> parameters) {
    canvas.record()->redraw = 0;
    run(canvas, action, std::move(parameters));
    EXPECT_EQ(canvas.record()->redraw, 1);
  }
};

TEST_F(DrawingTest, HostColoursBecomeBlueGreenRedChannels) {
  struct Case {
    uint32_t hostColour;
    cv::Vec3b pixel;  // blue, green, red
  };
  const Case cases[] = {
      {0x0000FF, {0, 0, 255}},
      {0x563412, {0x56, 0x34, 0x12}},
      {0xFF563412, {0x56, 0x34, 0x12}},  // the byte above blue is not a channel
      {0xFFFFFF, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    draw(image::kFillRectangle, {2, 2, 5, 5, c.hostColour});
    EXPECT_EQ(pixelsOf(canvas).at<cv::Vec3b>(4, 4), c.pixel) << std::hex << c.hostColour;
  }
}

TEST_F(DrawingTest, OneChannelPicturesTakeTheBlueByteAsGrey) {
  load(canvas, scratch.writePicture("grey", cv::Mat(20, 20, CV_8UC1, cv::Scalar(200))));
  draw(image::kFillRectangle, {0, 0, 5, 5, 0x563412u});
  EXPECT_EQ(pixelsOf(canvas).at<uint8_t>(2, 2), 0x56);
}

TEST_F(DrawingTest, RectangleLiesBetweenTheCornerAndTheCornerPlusTheSize) {
  draw(image::kDrawRectangle, {2, 3, 10, 5, kRed, 1});
  cv::rectangle(expected, cv::Point(2, 3), cv::Point(12, 8), cv::Scalar(0, 0, 255), 1, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
  EXPECT_EQ(pixelsOf(canvas).at<cv::Vec3b>(8, 12), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(pixelsOf(canvas).at<cv::Vec3b>(8, 13), cv::Vec3b(255, 255, 255));
}

TEST_F(DrawingTest, NegativeSizesPutTheSecondCornerLeftOrAbove) {
  draw(image::kDrawRectangle, {20, 30, -10, -5, kRed, 1});
  cv::rectangle(expected, cv::Point(10, 25), cv::Point(20, 30), cv::Scalar(0, 0, 255), 1, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

TEST_F(DrawingTest, FillCoversTheSameCornersAsTheOutline) {
  draw(image::kFillRectangle, {2, 3, 10, 5, kRed});
  cv::rectangle(expected, cv::Point(2, 3), cv::Point(12, 8), cv::Scalar(0, 0, 255), cv::FILLED, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

TEST_F(DrawingTest, ShapesOutsideThePictureAreClipped) {
  draw(image::kFillRectangle, {-100, -100, 1000, 110, kRed});
  draw(image::kDrawLine, {-500, 500, 500, -500, kRed, 3, 0});
  cv::rectangle(expected, cv::Point(-100, -100), cv::Point(900, 10), cv::Scalar(0, 0, 255), cv::FILLED);
  cv::line(expected, cv::Point(-500, 500), cv::Point(500, -500), cv::Scalar(0, 0, 255), 3, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

// The host's numbers take any 32-bit value; far corners wrap around instead
// of overflowing, and whatever lands outside the picture is clipped.
TEST_F(DrawingTest, ExtremeNumbersDrawWithoutFault) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  simhost::Object& points = newPoints({{kMax, kMin}, {kMin, kMax}, {5, 5}});
  draw(image::kDrawRectangle, {kMax, kMax, kMax, kMax, kRed, kMax});
  draw(image::kDrawRectangle, {kMin, 10, -1, 5, kRed, kMin});
  draw(image::kFillRectangle, {kMax, kMin, kMin, kMax, kRed});
  draw(image::kDrawLine, {kMin, kMin, kMax, kMax, kRed, kMax, kMax});
  draw(image::kDrawText, {"Kestrel", kMax, kMin, kRed});
  draw(image::kDrawPolygon, {points, kRed, kMin});
  EXPECT_EQ(pictureOf(canvas)->width, 64);
}

// Every action with a thickness clamps it to 1..255: each draws as the
// library does with the clamped value.
TEST_F(DrawingTest, ThicknessIsClampedToOneTo255) {
  struct Case {
    int32_t given;
    int clamped;
  };
  const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {255, 255}, {1000, 255}};
  simhost::Object& square = newPoints({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  const std::vector<cv::Point> corners = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  int objects = 0;
  for (const Case& c : cases) {
    struct Drawing {
      const char* action;
      std::function<void(simhost::Object&)> run;
      std::function<void(cv::Mat&)> direct;
    };
    const Drawing drawings[] = {
        {"line",
         [&](simhost::Object& o) {
           run(o, image::kDrawLine, {20, 150, 280, 150, kBlack, c.given, 0});
         },
         [&](cv::Mat& m) {
           cv::line(m, {20, 150}, {280, 150}, cv::Scalar::all(0), c.clamped, cv::LINE_8);
         }},
        {"rectangle",
         [&](simhost::Object& o) {
           run(o, image::kDrawRectangle, {100, 100, 100, 100, kBlack, c.given});
         },
         [&](cv::Mat& m) {
           cv::rectangle(m, {100, 100}, {200, 200}, cv::Scalar::all(0), c.clamped, cv::LINE_8);
         }},
        {"polygon",
         [&](simhost::Object& o) {
           run(o, image::kDrawPolygon, {square, kBlack, c.given});
         },
         [&](cv::Mat& m) { cv::polylines(m, corners, true, cv::Scalar::all(0), c.clamped, cv::LINE_8); }},
    };
    for (const Drawing& drawing : drawings) {
      simhost::Object& tall = newImage("canvas" + std::to_string(objects++), 0, 0, 300, 300);
      drawing.run(tall);
      cv::Mat direct = white(300, 300);
      drawing.direct(direct);
      EXPECT_TRUE(samePixels(pixelsOf(tall), direct)) << drawing.action << ", thickness " << c.given;
    }
  }
}

TEST_F(DrawingTest, ThicknessAbove255IsNotDrawnAsGiven) {
  simhost::Object& tall = newImage("tall", 0, 0, 40, 300);
  run(tall, image::kDrawLine, {10, 150, 30, 150, kBlack, 1000, 0});
  EXPECT_EQ(pixelsOf(tall).at<cv::Vec3b>(10, 20), cv::Vec3b(255, 255, 255));
  EXPECT_EQ(pixelsOf(tall).at<cv::Vec3b>(150, 20), cv::Vec3b(0, 0, 0));
}

// Only exactly 1 asks for an antialiased line; any other value gives the
// library's default 8-connected line.
TEST_F(DrawingTest, AntialiasingOnlyForExactlyOne) {
  struct Case {
    int32_t antialiasing;
    int lineType;
  };
  const Case cases[] = {{1, cv::LINE_AA}, {0, cv::LINE_8}, {2, cv::LINE_8}, {-1, cv::LINE_8}};
  for (const Case& c : cases) {
    draw(image::kFillRectangle, {0, 0, 64, 48, 0xFFFFFFu});
    draw(image::kDrawLine, {3, 2, 60, 29, kBlack, 1, c.antialiasing});
    cv::Mat direct = white(64, 48);
    cv::line(direct, {3, 2}, {60, 29}, cv::Scalar::all(0), 1, c.lineType);
    EXPECT_TRUE(samePixels(pixelsOf(canvas), direct)) << "antialiasing " << c.antialiasing;
  }
  // The two kinds of line really differ: the antialiased one has grey pixels.
  cv::Mat plain = white(64, 48), smooth = white(64, 48);
  cv::line(plain, {3, 2}, {60, 29}, cv::Scalar::all(0), 1, cv::LINE_8);
  cv::line(smooth, {3, 2}, {60, 29}, cv::Scalar::all(0), 1, cv::LINE_AA);
  EXPECT_FALSE(samePixels(plain, smooth));
}

TEST_F(DrawingTest, PolygonIsClosedThroughThePointsInOrder) {
  simhost::Object& points = newPoints({{0, 0}, {10, 0}, {10, 10}});
  draw(image::kDrawPolygon, {points, kRed, 1});
  const std::vector<cv::Point> contour = {{0, 0}, {10, 0}, {10, 10}};
  cv::polylines(expected, contour, true, cv::Scalar(0, 0, 255), 1, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
  // The closing edge, from (10, 10) back to (0, 0).
  EXPECT_EQ(pixelsOf(canvas).at<cv::Vec3b>(5, 5), cv::Vec3b(0, 0, 255));
}

TEST_F(DrawingTest, PolygonOfOnePointIsADot) {
  simhost::Object& points = newPoints({{7, 9}});
  draw(image::kDrawPolygon, {points, kRed, 1});
  expected.at<cv::Vec3b>(9, 7) = cv::Vec3b(0, 0, 255);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

// A rectangle collection bears the points' identifier; its nodes must not be
// read as points.
TEST_F(DrawingTest, PolygonOfAnythingButAPointCollectionDrawsNothing) {
  simhost::Object& camera = newCamera();
  simhost::Object& other = newImage("other");
  simhost::Object& rectangles = newRectangles({{1, 2, 30, 40}, {5, 6, 7, 8}});
  simhost::Object& empty = newPoints({});
  for (simhost::Object* notPoints : {&camera, &other, &rectangles, &empty, &canvas}) {
    draw(image::kDrawPolygon, {*notPoints, kRed, 1});
    EXPECT_TRUE(samePixels(pixelsOf(canvas), expected)) << notPoints->name();
  }
}

// The walk takes at most `count` nodes and stops at the end of the chain,
// whatever the count claims.
TEST_F(DrawingTest, PolygonWalksAtMostCountNodesAndStopsAtTheChainsEnd) {
  struct Case {
    int32_t count;
    std::vector<cv::Point> drawn;
  };
  const std::vector<cv::Point> all = {{2, 2}, {40, 2}, {40, 40}};
  const Case cases[] = {{3, all}, {1000, all}, {2, {{2, 2}, {40, 2}}}, {0, {}}, {-4, {}}};
  simhost::Object& points = newPoints(all);
  auto& list = points.payload<PointCollectionRecord>().list;
  for (const Case& c : cases) {
    draw(image::kFillRectangle, {0, 0, 64, 48, 0xFFFFFFu});
    list.count = c.count;
    draw(image::kDrawPolygon, {points, kRed, 1});
    list.count = 3;
    cv::Mat direct = white(64, 48);
    if (!c.drawn.empty()) cv::polylines(direct, c.drawn, true, cv::Scalar(0, 0, 255), 1, cv::LINE_8);
    EXPECT_TRUE(samePixels(pixelsOf(canvas), direct)) << "count " << c.count;
  }
}

TEST_F(DrawingTest, PolygonLeavesTheCollectionAsItWas) {
  simhost::Object& points = newPoints({{0, 0}, {10, 0}, {10, 10}});
  const auto& list = points.payload<PointCollectionRecord>().list;
  const ListPayload<PointNode> before = list;
  draw(image::kDrawPolygon, {points, kRed, 1});
  EXPECT_EQ(list.head, before.head);
  EXPECT_EQ(list.tail, before.tail);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.head->next->next, list.tail);
}

TEST_F(DrawingTest, TextIsDrawnWithTheSmallPlainFont) {
  draw(image::kDrawText, {"Kestrel", 2, 30, kRed});
  cv::putText(expected, "Kestrel", {2, 30}, cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar(0, 0, 255), 1, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
  EXPECT_FALSE(samePixels(pixelsOf(canvas), white(64, 48)));
}

// The font has printable ASCII only: a tab and each byte of "é" in UTF-8
// come out as the font's question mark, one per byte.
TEST_F(DrawingTest, TextOutsidePrintableAsciiIsDrawnAsOneQuestionMarkPerByte) {
  draw(image::kDrawText, {"a\t\xC3\xA9"
                          "b",
                          2, 30, kRed});
  cv::putText(expected, "a???b", {2, 30}, cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar(0, 0, 255), 1, cv::LINE_8);
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

TEST_F(DrawingTest, EmptyTextDrawsNothing) {
  draw(image::kDrawText, {"", 2, 30, kRed});
  EXPECT_TRUE(samePixels(pixelsOf(canvas), expected));
}

// After a failed load there is no picture: every drawing action draws
// nothing, and still marks the object for redraw.
TEST_F(DrawingTest, WithoutPictureNothingIsDrawn) {
  simhost::Object& points = newPoints({{0, 0}, {10, 0}, {10, 10}});
  load(canvas, scratch.path("missing.png"));
  ASSERT_EQ(pictureOf(canvas), nullptr);
  draw(image::kDrawRectangle, {2, 3, 10, 5, kRed, 1});
  draw(image::kDrawLine, {0, 0, 10, 10, kRed, 1, 1});
  draw(image::kFillRectangle, {2, 3, 10, 5, kRed});
  draw(image::kDrawText, {"Kestrel", 2, 30, kRed});
  draw(image::kDrawPolygon, {points, kRed, 1});
  EXPECT_EQ(pictureOf(canvas), nullptr);
}

}  // namespace
}  // namespace kestrel::testing
