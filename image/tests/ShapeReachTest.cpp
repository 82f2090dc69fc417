// Shapes that reach outside the picture, as far as 2^20 px beyond it on any
// side, draw pixel for pixel what the library draws when it is called with
// the same coordinates on a fresh picture: a table of random lines,
// rectangles and polygons (fixed seed) on pictures of a few sizes, after the
// cases at the very bound.
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ImageFrameTest.h"

namespace kestrel::testing {
namespace {

// How far beyond the picture a shape is drawn exactly as the library draws it.
constexpr int kReach = 1 << 20;

constexpr uint32_t kHostColour = 0x00336699;        // 0x00BBGGRR
const cv::Scalar kPictureColour(0x33, 0x66, 0x99);  // blue, green, red

enum class ShapeKind { Line, Rectangle, FilledRectangle, Polygon };

struct Shape {
  ShapeKind kind;
  std::vector<cv::Point> points;  // a line's two ends, a rectangle's two corners, a polygon's points
  int32_t thickness = 1;          // as the author gives it, before the actions clamp it to 1..255
  int32_t antialiasing = 0;       // lines only

  std::string text() const {
    static const char* const kNames[] = {"line", "rectangle", "filled rectangle", "polygon"};
    std::ostringstream out;
    out << kNames[int(kind)] << " thickness " << thickness << " antialiasing " << antialiasing << " through";
    for (const cv::Point& p : points) out << " (" << p.x << ", " << p.y << ")";
    return out.str();
  }
};

int clampedThickness(int32_t thickness) { return std::clamp(thickness, 1, 255); }

// What the library draws for the shape, called directly with its coordinates.
void drawWithTheLibrary(cv::Mat& picture, const Shape& shape) {
  switch (shape.kind) {
    case ShapeKind::Line:
      cv::line(picture, shape.points[0], shape.points[1], kPictureColour, clampedThickness(shape.thickness),
               shape.antialiasing == 1 ? cv::LINE_AA : cv::LINE_8);
      break;
    case ShapeKind::Rectangle:
      cv::rectangle(picture, shape.points[0], shape.points[1], kPictureColour, clampedThickness(shape.thickness),
                    cv::LINE_8);
      break;
    case ShapeKind::FilledRectangle:
      cv::rectangle(picture, shape.points[0], shape.points[1], kPictureColour, cv::FILLED, cv::LINE_8);
      break;
    case ShapeKind::Polygon:
      cv::polylines(picture, shape.points, true, kPictureColour, clampedThickness(shape.thickness), cv::LINE_8);
      break;
  }
}

// Random shapes: each coordinate inside the picture, within 6000 px of it, or
// anywhere within reach of it, so that most shapes cross the picture.
class ShapeSource {
 public:
  explicit ShapeSource(uint32_t seed) : random_(seed) {}

  Shape next(int width, int height) {
    Shape shape{ShapeKind(uniform(0, 3)), {}};
    const int points = shape.kind == ShapeKind::Polygon ? uniform(1, 8) : 2;
    for (int i = 0; i < points; ++i) shape.points.push_back({coordinate(width), coordinate(height)});
    shape.thickness = thickness();
    shape.antialiasing = uniform(0, 2) == 0 ? 1 : 0;
    return shape;
  }

 private:
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  int coordinate(int size) {
    switch (uniform(0, 9)) {
      case 0:
      case 1:
        return uniform(0, size - 1);
      case 2:
      case 3:
      case 4:
      case 5:
        return uniform(-6000, size + 6000);
      default:
        return uniform(-kReach, size + kReach);
    }
  }
  int32_t thickness() {
    const int32_t picks[] = {1, 1, 2, 3, 5, 8, 13, 40, 255, 0, -3, 1000};
    return uniform(0, 3) == 0 ? uniform(1, 255) : picks[uniform(0, int(std::size(picks)) - 1)];
  }

  std::mt19937 random_;
};

class ShapeReachTest : public ImageFrameTest {
 protected:
  // Draws the shape through its action on a white picture of the canvas and
  // checks it against the library's drawing on a fresh white picture.
  void expectLibraryDrawing(simhost::Object& canvas, const Shape& shape) {
    cv::Mat pixels = pixelsOf(canvas);
    pixels.setTo(cv::Scalar::all(255));
    run(canvas, shape);
    cv::Mat expected = white(pixels.cols, pixels.rows);
    drawWithTheLibrary(expected, shape);
    EXPECT_TRUE(samePixels(pixels, expected)) << pixels.cols << " x " << pixels.rows << ": " << shape.text();
  }

 private:
  void run(simhost::Object& canvas, const Shape& shape) {
    const cv::Point a = shape.points[0];
    const cv::Point b = shape.points.size() > 1 ? shape.points[1] : a;
    switch (shape.kind) {
      case ShapeKind::Line:
        ImageFrameTest::run(canvas, image::kDrawLine,
                            {a.x, a.y, b.x, b.y, kHostColour, shape.thickness, shape.antialiasing});
        break;
      case ShapeKind::Rectangle:
        ImageFrameTest::run(canvas, image::kDrawRectangle,
                            {a.x, a.y, b.x - a.x, b.y - a.y, kHostColour, shape.thickness});
        break;
      case ShapeKind::FilledRectangle:
        ImageFrameTest::run(canvas, image::kFillRectangle, {a.x, a.y, b.x - a.x, b.y - a.y, kHostColour});
        break;
      case ShapeKind::Polygon:
        frame.runAction(points, collection::kClear, {});
        for (const cv::Point& p : shape.points) frame.runAction(points, collection::kAdd, {p.x, p.y});
        ImageFrameTest::run(canvas, image::kDrawPolygon, {points, kHostColour, shape.thickness});
        break;
    }
  }

  simhost::Object& points = newPoints({});
};

TEST_F(ShapeReachTest, ShapesAtTheBoundDrawAsTheLibraryDraws) {
  simhost::Object& canvas = newImage("canvas", 0, 0, 200, 100);
  const int right = 200 + kReach, bottom = 100 + kReach;
  const Shape cases[] = {
      {ShapeKind::Line, {{-kReach, -kReach}, {right, bottom}}, 7, 0},
      {ShapeKind::Line, {{-kReach, 37}, {right, 61}}, 255, 1},
      {ShapeKind::Line, {{93, -kReach}, {101, bottom}}, 2, 1},
      {ShapeKind::Line, {{-kReach, bottom}, {150, 20}}, 1, 1},
      {ShapeKind::Rectangle, {{-kReach, -kReach}, {right, bottom}}, 255, 0},
      {ShapeKind::Rectangle, {{20, -kReach}, {180, 70}}, 9, 0},
      {ShapeKind::FilledRectangle, {{-kReach, -kReach}, {70, 30}}, -1, 0},
      {ShapeKind::Polygon, {{-kReach, -kReach}, {right, 40}, {150, bottom}, {-kReach, 90}}, 5, 0},
      {ShapeKind::Polygon, {{100, -kReach}, {130, 50}, {right, -kReach}}, 40, 0},
  };
  for (const Shape& shape : cases) expectLibraryDrawing(canvas, shape);
}

TEST_F(ShapeReachTest, RandomShapesWithinReachDrawAsTheLibraryDraws) {
  const cv::Size sizes[] = {{200, 100}, {64, 48}, {37, 91}, {1, 1}};
  ShapeSource shapes(20261201);
  int n = 0;
  for (const cv::Size& size : sizes) {
    simhost::Object& canvas = newImage("canvas" + std::to_string(n++), 0, 0, size.width, size.height);
    for (int i = 0; i < 150; ++i) expectLibraryDrawing(canvas, shapes.next(size.width, size.height));
  }
}

}  // namespace
}  // namespace kestrel::testing
