// Shapes an author places at the far ends of 32 bits draw, inside the
// picture, exactly what the same shapes ending a little outside it draw (and
// the host lives: such spans crashed Kestrel's line drawing).
#include <gtest/gtest.h>

#include <climits>

#include <cv-legacy/cv-legacy.h>

#include "simhost/Host.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {
namespace {

constexpr uint32_t kBlue = 0x00FF0000u;

std::vector<uint8_t> pixelsOf(const simhost::Object& image) {
  const IplImage* picture = image.payload<ImageRecord>().image;
  return std::vector<uint8_t>(picture->imageData, picture->imageData + picture->imageSize);
}

bool allWhite(const std::vector<uint8_t>& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](uint8_t byte) { return byte == 255; });
}

class FarShapesTest : public ::testing::Test {
 protected:
  // The same call on two white pictures of 200 x 100: far and near.
  void expectSameDrawing(int action, std::vector<simhost::Value> far, std::vector<simhost::Value> near) {
    simhost::Object& farImage = frame.createObject(*plugins().image, "far" + std::to_string(n), 0, 0, 200, 100);
    simhost::Object& nearImage = frame.createObject(*plugins().image, "near" + std::to_string(n++), 0, 0, 200, 100);
    frame.runAction(farImage, action, std::move(far));
    frame.runAction(nearImage, action, std::move(near));
    EXPECT_FALSE(allWhite(pixelsOf(nearImage)));
    EXPECT_EQ(pixelsOf(farImage), pixelsOf(nearImage));
  }
  simhost::Object& points(const std::vector<std::pair<int32_t, int32_t>>& corners) {
    simhost::Object& collection = frame.createObject(*plugins().points, "points" + std::to_string(n++), 0, 0);
    for (auto [x, y] : corners) frame.runAction(collection, collection::kAdd, {x, y});
    return collection;
  }

  simhost::Frame frame;
  int n = 0;
};

TEST_F(FarShapesTest, RectanglesSpanningAllOf32Bits) {
  // x from INT_MIN, width -1: the far corner wraps to INT_MAX.
  expectSameDrawing(image::kDrawRectangle, {INT_MIN, 20, -1, 40, kBlue, 5}, {-3000, 20, 6000, 40, kBlue, 5});
  expectSameDrawing(image::kFillRectangle, {INT_MIN, 20, -1, 40, kBlue}, {-3000, 20, 6000, 40, kBlue});
  // A thick band two pixels wide, from y -1685139201 to 462344447.
  expectSameDrawing(image::kDrawRectangle, {26, -1685139201, 1, INT_MIN, kBlue, 565}, {26, -3000, 1, 6000, kBlue, 255});
}

TEST_F(FarShapesTest, LinesSpanningAllOf32Bits) {
  expectSameDrawing(image::kDrawLine, {INT_MIN, 50, INT_MAX, 50, kBlue, 9, 0}, {-3000, 50, 3000, 50, kBlue, 9, 0});
  expectSameDrawing(image::kDrawLine, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, kBlue, 1, 0},
                    {-3000, -3000, 3000, 3000, kBlue, 1, 0});
  expectSameDrawing(image::kDrawLine, {50, INT_MIN, 50, INT_MAX, kBlue, 255, 1}, {50, -3000, 50, 3000, kBlue, 255, 1});
}

TEST_F(FarShapesTest, PolygonsThroughFarPoints) {
  simhost::Object& far = points({{INT_MIN, 30}, {INT_MAX, 30}, {INT_MAX, 70}, {INT_MIN, 70}});
  simhost::Object& near = points({{-3000, 30}, {3000, 30}, {3000, 70}, {-3000, 70}});
  expectSameDrawing(image::kDrawPolygon, {far, kBlue, 7}, {near, kBlue, 7});
  // Wholly outside the picture's margin: nothing to draw, nothing drawn.
  simhost::Object& outside = points({{INT_MIN, INT_MIN}, {INT_MIN + 5, INT_MIN}, {INT_MIN, INT_MIN + 5}});
  simhost::Object& image = frame.createObject(*plugins().image, "outside", 0, 0, 200, 100);
  frame.runAction(image, image::kDrawPolygon, {outside, kBlue, 255});
  EXPECT_TRUE(allWhite(pixelsOf(image)));
}

}  // namespace
}  // namespace kestrel::testing
