// The MMFS2 stand-in's blits against a per-pixel reference worked out here
// from the pixels both surfaces held before: each target pixel that a
// source pixel of the area lands on takes it (or the blend of the two), every
// other one keeps its own. Random pictures, every depth pair whose colours
// read back exactly (8-bit surfaces hold greys), copies and blends, clipping
// on every side and blits of a surface onto itself.
#include <gtest/gtest.h>
#include <mmfs2/standin.h>
#include <winapi/standin.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Dib.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "NamedCases.h"

namespace {

using kestrel::Surface;
using kestrel::testing::named_cases::operator<<;

// A picture as blue, green and red bytes, row after row without padding. at() gives the first of a
// pixel's three bytes and checks no bounds: with a width of 7, pixel (2,1) starts at byte (7 + 2)
// * 3 = 27.
struct Pixels {
  int32_t width = 0, height = 0;
  std::vector<BYTE> bgr;

  const BYTE* at(int32_t x, int32_t y) const { return &bgr[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads a surface of any tested depth into the same three-byte form, so pictures of different
// depths compare byte by byte.
Pixels pixelsOf(Surface* surface) {
  Pixels pixels{StandinMmfs2SurfaceWidth(surface), StandinMmfs2SurfaceHeight(surface), {}};
  pixels.bgr.resize(static_cast<size_t>(pixels.width) * pixels.height * 3);
  EXPECT_TRUE(StandinMmfs2ReadPixels(surface, pixels.bgr.data(), static_cast<int32_t>(pixels.bgr.size())));
  return pixels;
}

// x and y place the area's corner on the target; areaX and areaY place it in the source and may
// lie outside. The parameter matters only for operation 1. The test onto itself ignores the source
// size and uses the target's for its one surface.
struct BlitCase {
  const char* name;
  int32_t sourceWidth, sourceHeight, targetWidth, targetHeight;
  int32_t x, y, areaX, areaY, areaWidth, areaHeight;
  int32_t operation, parameter;
};

// What the blit must give: the reference, pixel by pixel.
Pixels expectedBlit(const Pixels& source, const Pixels& target, const BlitCase& c) {
  // Starting from a copy of the target means that each pixel skipped below keeps its old colour.
  Pixels expected = target;
  for (int32_t ty = 0; ty < target.height; ++ty)
    for (int32_t tx = 0; tx < target.width; ++tx) {
      const int32_t ax = tx - c.x, ay = ty - c.y;  // within the area
      const int32_t sx = c.areaX + ax, sy = c.areaY + ay;
      if (ax < 0 || ay < 0 || ax >= c.areaWidth || ay >= c.areaHeight) continue;
      // The area may reach beyond the source, where there is nothing to read. Without this check
      // at() would index outside the picture.
      if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
      // The weight is the target's share out of 128. For operations other than 1 it is 0, and the
      // formula below then gives the source value unchanged.
      const int weight = c.operation == 1 ? std::clamp(c.parameter, 0, 128) : 0;
      BYTE* out = &expected.bgr[(static_cast<size_t>(ty) * target.width + tx) * 3];
      // The added 64 rounds to the nearest value. Source 201 over target 100 with weight 64 gives
      // (12864 + 6400 + 64) / 128 = 151, where the exact mean is 150.5. Each target pixel is
      // visited once, so out still holds the old value when it is read.
      for (int channel = 0; channel < 3; ++channel)
        out[channel] = BYTE((source.at(sx, sy)[channel] * (128 - weight) + out[channel] * weight + 64) / 128);
    }
  return expected;
}

class Mmfs2BlitReferenceTest : public ::testing::TestWithParam<BlitCase> {
 protected:
  // Surfaces stay alive until the test ends, also when an ASSERT leaves the loop early.
  void TearDown() override {
    for (Surface* surface : owned) kestrel::testing::boundSurfaces().deleteSurface(surface);
  }

  // A surface of random pixels; an 8-bit one holds random greys.
  Surface* makeRandom(int32_t width, int32_t height, int32_t depth) {
    Surface* prototype = nullptr;
    kestrel::testing::boundSurfaces().surfacePrototype(&prototype, depth, 1, 0);
    // A new surface has no pixels yet; createSurface gives it its size and takes the depth from
    // the prototype.
    Surface* surface = kestrel::testing::boundSurfaces().newSurface();
    owned.push_back(surface);
    kestrel::testing::boundSurfaces().createSurface(surface, width, height, prototype);
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
    for (RGBQUAD& pixel : pixels) {
      pixel = {BYTE(random()), BYTE(random()), BYTE(random()), BYTE(random())};
      // Equal channels are needed at 8 bits because the palette is a grey ramp: any other colour
      // would be changed to a near grey.
      if (depth == 8) pixel.rgbGreen = pixel.rgbRed = pixel.rgbBlue;
    }
    // The negative height makes the bitmap top-down, so the first row of the vector is the top row
    // of the surface.
    const kestrel::testing::dib::DibInfo info(width, -height, 32);
    HDC dc = kestrel::testing::boundSurfaces().getDC(surface);
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels.data(), info.info(),
                      DIB_RGB_COLORS);
    kestrel::testing::boundSurfaces().releaseDC(surface, dc);
    return surface;
  }

  // The fixed seed starts afresh with each test's fixture, so a failing picture comes back the
  // same on the next run.
  std::mt19937 random{20261218};
  std::vector<Surface*> owned;
};

TEST_P(Mmfs2BlitReferenceTest, BetweenTwoSurfacesDrawsWhatEachPixelShould) {
  const BlitCase& c = GetParam();
  const int32_t pairs[][2] = {{24, 24}, {32, 32}, {8, 8}, {24, 32}, {32, 24}, {8, 24}, {8, 32}};
  for (const auto& [sourceDepth, targetDepth] : pairs) {
    SCOPED_TRACE(std::to_string(sourceDepth) + " bits onto " + std::to_string(targetDepth));
    Surface* source = makeRandom(c.sourceWidth, c.sourceHeight, sourceDepth);
    Surface* target = makeRandom(c.targetWidth, c.targetHeight, targetDepth);
    // The reference has to be worked out before the blit, which overwrites the target it starts
    // from.
    const Pixels expected = expectedBlit(pixelsOf(source), pixelsOf(target), c);
    EXPECT_TRUE(kestrel::testing::boundSurfaces().blitArea(source, target, c.x, c.y, c.areaX, c.areaY, c.areaWidth,
                                                           c.areaHeight, 0, c.operation, c.parameter, 0));
    ASSERT_TRUE(kestrel::testing::dib::sameBytes(pixelsOf(target).bgr, expected.bgr));
  }
}

// A surface's own area moved onto it: the target is the source as it was.
TEST_P(Mmfs2BlitReferenceTest, OntoItselfDrawsWhatEachPixelShould) {
  const BlitCase& c = GetParam();
  for (int32_t depth : {8, 24, 32}) {
    SCOPED_TRACE(std::to_string(depth) + " bits");
    Surface* surface = makeRandom(c.targetWidth, c.targetHeight, depth);
    // One snapshot serves as both source and target of the reference. Where the areas overlap, a
    // blit that read pixels it had already written would differ from it.
    const Pixels before = pixelsOf(surface);
    EXPECT_TRUE(kestrel::testing::boundSurfaces().blitArea(surface, surface, c.x, c.y, c.areaX, c.areaY, c.areaWidth,
                                                           c.areaHeight, 0, c.operation, c.parameter, 0));
    ASSERT_TRUE(kestrel::testing::dib::sameBytes(pixelsOf(surface).bgr, expectedBlit(before, before, c).bgr));
  }
}

// In ClippedAboveLeft the position (-3,-2) puts area pixel (3,2) on target (0,0), leaving 4 by 3
// pixels to draw. In AreaBeyondTheSource, target (1,2) would need source (-2,-1) and stays as it
// was; the first copied pixel is (3,3), from source (0,0). The clamped blends turn -9 into 0 and
// 300 into 128.
INSTANTIATE_TEST_SUITE_P(Cases, Mmfs2BlitReferenceTest,
                         ::testing::Values(BlitCase{"Inside", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 0, 0},
                                           BlitCase{"PartOfTheSource", 7, 5, 12, 9, 1, 1, 2, 1, 4, 3, 0, 0},
                                           BlitCase{"ClippedAboveLeft", 7, 5, 12, 9, -3, -2, 0, 0, 7, 5, 0, 0},
                                           BlitCase{"ClippedBelowRight", 7, 5, 12, 9, 8, 6, 0, 0, 7, 5, 0, 0},
                                           BlitCase{"AreaBeyondTheSource", 7, 5, 12, 9, 1, 2, -2, -1, 11, 8, 0, 0},
                                           BlitCase{"OneRowDown", 9, 9, 9, 9, 0, 1, 0, 0, 9, 8, 0, 0},
                                           BlitCase{"TwoRowsUpOneLeft", 9, 9, 9, 9, -1, 0, 0, 2, 9, 7, 0, 0},
                                           BlitCase{"AlongTheRow", 9, 9, 9, 9, 3, 2, 1, 2, 6, 4, 0, 0},
                                           BlitCase{"OtherOperationsCopy", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 5, 40},
                                           BlitCase{"BlendHalf", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 1, 64},
                                           BlitCase{"BlendLittle", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 1, 3},
                                           BlitCase{"BlendClampedBelow", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 1, -9},
                                           BlitCase{"BlendClampedAbove", 7, 5, 12, 9, 2, 3, 0, 0, 7, 5, 1, 300},
                                           BlitCase{"BlendClippedAlongTheRow", 9, 9, 9, 9, 2, 2, 1, 2, 8, 5, 1, 77},
                                           BlitCase{"BlendOneRowUp", 9, 9, 9, 9, 0, 0, 0, 1, 9, 8, 1, 100}),
                         kestrel::testing::named_cases::byName<BlitCase>);

// Every pixel of a fill is the one GDI made of the colour, at every depth.
TEST(Mmfs2FillTest, FillsEveryPixelWithWhatTheDepthMakesOfTheColour) {
  for (int32_t depth : {8, 24, 32}) {
    SCOPED_TRACE(std::to_string(depth) + " bits");
    Surface* prototype = nullptr;
    kestrel::testing::boundSurfaces().surfacePrototype(&prototype, depth, 1, 0);
    Surface* surface = kestrel::testing::boundSurfaces().newSurface();
    kestrel::testing::boundSurfaces().createSurface(surface, 13, 6, prototype);
    // A COLORREF has red in its lowest byte, so this is red 0x90, green 0x50, blue 0x30; the
    // pixels read back below have blue first.
    ASSERT_TRUE(StandinMmfs2Fill(surface, 0x00305090));
    const Pixels filled = pixelsOf(surface);
    // The grey ramp's nearest to red 144, green 80, blue 48 is their mean, 91.
    const std::vector<BYTE> colour = depth == 8 ? std::vector<BYTE>{91, 91, 91} : std::vector<BYTE>{0x30, 0x50, 0x90};
    for (size_t i = 0; i < filled.bgr.size(); i += 3) {
      ASSERT_EQ(std::vector<BYTE>(filled.bgr.begin() + i, filled.bgr.begin() + i + 3), colour) << "pixel " << i / 3;
    }
    // There is no fixture here to delete the surface, so each round does it itself.
    kestrel::testing::boundSurfaces().deleteSurface(surface);
  }
}

}  // namespace
