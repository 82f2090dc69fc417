#include <gtest/gtest.h>
#include <mmfs2/standin.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <string>
#include <tuple>
#include <vector>

#include "Dib.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "NamedCases.h"
#include "TestBitmaps.h"

namespace {

using kestrel::testing::named_cases::operator<<;

using kestrel::Surface;
using Picture = std::vector<std::string>;

// COLORREF order, red in the lowest byte: rgb(0xAA, 0xBB, 0xCC) is 0xCCBBAA, the form in which the
// call log prints it.
constexpr COLORREF rgb(BYTE r, BYTE g, BYTE b) { return r | g << 8 | b << 16; }

// Surfaces are drawn with grey levels, which every depth holds exactly (the
// 8-bit surfaces have a grey ramp as palette). A picture shows each pixel's
// grey level in hexadecimal tens: '0' for 0x00, '8' for 0x80, 'f' for 0xF0.
COLORREF grey(char level) {
  // The digit is read as base 16 and scaled: 'a' gives 10 * 16 = 160, or 0xA0. std::stoi throws on
  // a character that is no hexadecimal digit, so the '?' of a read picture cannot be painted back.
  BYTE value = static_cast<BYTE>(std::stoi(std::string(1, level), nullptr, 16) * 16);
  return rgb(value, value, value);
}

// Three bytes per pixel in blue, green, red order and without row padding, whatever the surface's
// own depth.
std::vector<BYTE> pixelsOf(Surface* surface) {
  std::vector<BYTE> bgr(static_cast<size_t>(StandinMmfs2SurfaceWidth(surface)) * StandinMmfs2SurfaceHeight(surface) *
                        3);
  EXPECT_TRUE(StandinMmfs2ReadPixels(surface, bgr.data(), static_cast<int32_t>(bgr.size())));
  return bgr;
}

// Pixels that are not a grey of the picture scale show as '?'.
Picture greysOf(Surface* surface) {
  int width = StandinMmfs2SurfaceWidth(surface), height = StandinMmfs2SurfaceHeight(surface);
  std::vector<BYTE> bgr = pixelsOf(surface);
  Picture rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '?'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const BYTE* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      // Only an exact level gets a digit: 0x90 in all three channels shows as '9', while 0x91 or
      // unequal channels leave the '?'. A slight colour error therefore shows up in the picture
      // instead of being rounded away.
      if (p[0] == p[1] && p[1] == p[2] && p[0] % 16 == 0) rows[y][x] = "0123456789abcdef"[p[0] / 16];
    }
  return rows;
}

// Paints a picture of grey levels, pixel by pixel.
void paint(Surface* surface, const Picture& picture) {
  // Right and bottom edges are exclusive, so x to x + 1 is one pixel. The border width is 0, which
  // leaves just the fill.
  for (size_t y = 0; y < picture.size(); ++y)
    for (size_t x = 0; x < picture[y].size(); ++x)
      kestrel::testing::boundSurfaces().drawRectangle(surface, int32_t(x), int32_t(y), int32_t(x + 1), int32_t(y + 1),
                                                      grey(picture[y][x]), 0, 0, TRUE);
}

// Gives null for a depth without a prototype. The prototype is not put in the owned list, so the
// fixture never deletes it.
Surface* prototype(int32_t depth) {
  Surface* p = nullptr;
  kestrel::testing::boundSurfaces().surfacePrototype(&p, depth, 1, 0);
  return p;
}

// A heap surface with pixels, deleted with the fixture.
class Mmfs2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The checks at the end compare with these numbers and not with zero, so objects that already
    // existed before the test do not count as leaks.
    surfacesBefore = StandinMmfs2LiveSurfaceCount();
    bitmapsBefore = StandinLiveBitmapCount();
    dcsBefore = StandinLiveDcCount();
  }
  void TearDown() override {
    // Everything has to be deleted before the counts are compared. Most tests have no window
    // surface, and destroying one that does not exist just returns FALSE.
    for (Surface* surface : owned) kestrel::testing::boundSurfaces().deleteSurface(surface);
    StandinMmfs2DestroyWindowSurface(kWindow);
    EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), surfacesBefore) << "surfaces leaked";
    EXPECT_EQ(StandinLiveBitmapCount(), bitmapsBefore) << "pixels leaked";
    EXPECT_EQ(StandinLiveDcCount(), dcsBefore) << "DCs leaked";
  }

  // Registering the surface at once leaves its deletion to TearDown. A width or height of 0 is
  // allowed and gives a surface without pixels, which one test below relies on.
  Surface* make(int32_t width, int32_t height, int32_t depth) {
    Surface* surface = kestrel::testing::boundSurfaces().newSurface();
    owned.push_back(surface);
    kestrel::testing::boundSurfaces().createSurface(surface, width, height, prototype(depth));
    return surface;
  }

  // The first row sets the width, so the picture needs at least one row, and its rows should be
  // equally long.
  Surface* makePainted(const Picture& picture, int32_t depth) {
    Surface* surface = make(int32_t(picture[0].size()), int32_t(picture.size()), depth);
    paint(surface, picture);
    return surface;
  }

  static constexpr int32_t kWindow = 9;
  std::vector<Surface*> owned;
  int surfacesBefore = 0, bitmapsBefore = 0, dcsBefore = 0;
};

struct PrototypeCase {
  const char* name;
  int32_t depth;
  bool exists;
};

class PrototypeTest : public ::testing::TestWithParam<PrototypeCase> {};

TEST_P(PrototypeTest, ExistsForEightTwentyFourAndThirtyTwoBits) {
  // Starting from a made-up address instead of null shows that a refused depth really sets the
  // pointer to null. It is dereferenced by no one here: the depth is asked for only after a
  // successful call.
  Surface* found = reinterpret_cast<Surface*>(0x1);
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfacePrototype(&found, GetParam().depth, 1, 0),
            GetParam().exists ? TRUE : FALSE);
  EXPECT_EQ(found != nullptr, GetParam().exists);
  if (found) {
    EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(found), GetParam().depth);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PrototypeTest,
                         ::testing::Values(PrototypeCase{"Bits1", 1, false}, PrototypeCase{"Bits8", 8, true},
                                           PrototypeCase{"Bits15", 15, false}, PrototypeCase{"Bits16", 16, false},
                                           PrototypeCase{"Bits24", 24, true}, PrototypeCase{"Bits32", 32, true}),
                         kestrel::testing::named_cases::byName<PrototypeCase>);

TEST_F(Mmfs2Test, CreatedSurfaceHasThePrototypesDepthAndTheSize) {
  Surface* surface = make(5, 3, 32);
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(surface), 32);
  EXPECT_EQ(StandinMmfs2SurfaceWidth(surface), 5);
  EXPECT_EQ(StandinMmfs2SurfaceHeight(surface), 3);
  // A new surface starts out black; other tests count on this for pixels they do not draw.
  EXPECT_EQ(greysOf(surface), (Picture{"00000", "00000", "00000"}));
  // Created again: new size, same surface.
  kestrel::testing::boundSurfaces().createSurface(surface, 2, 2, prototype(8));
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(surface), 8);
  EXPECT_EQ(StandinMmfs2SurfaceWidth(surface), 2);
}

TEST_F(Mmfs2Test, SurfaceCreatedWithoutSizeIgnoresEveryLaterCall) {
  // The module really contains bitmap 11, as another test loads it, so the refusal below can only
  // be due to the surface.
  HMODULE module = LoadLibraryA("loader-test-module.mfx");
  Surface* surface = make(0, 4, 24);
  Surface* source = make(2, 2, 24);
  EXPECT_EQ(StandinMmfs2SurfaceWidth(surface), 0);
  EXPECT_EQ(kestrel::testing::boundSurfaces().getDC(surface), nullptr);
  EXPECT_FALSE(kestrel::testing::boundSurfaces().blit(source, surface, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(kestrel::testing::boundSurfaces().loadBitmap(surface, module, 11, 0));
  // A valid size does not revive the surface either: the first creation with a width of 0 is
  // final, and the width still reads 0.
  kestrel::testing::boundSurfaces().createSurface(surface, 4, 4, prototype(24));
  EXPECT_EQ(StandinMmfs2SurfaceWidth(surface), 0);
  FreeLibrary(module);
}

TEST_F(Mmfs2Test, StorageSurfaceReleasesItsPixelsWhenDestructed) {
  // Here the caller provides the memory and constructSurface makes a surface of it. Its
  // counterpart is destructSurface; deleteSurface is for those from newSurface and leaves this one
  // as it is.
  kestrel::SurfaceStorage storage;
  kestrel::testing::boundSurfaces().constructSurface(storage.surface());
  kestrel::testing::boundSurfaces().createSurface(storage.surface(), 4, 4, prototype(24));
  EXPECT_EQ(StandinLiveBitmapCount(), bitmapsBefore + 1);
  EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), surfacesBefore + 1);
  kestrel::testing::boundSurfaces().deleteSurface(storage.surface());  // not a heap surface: ignored
  EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), surfacesBefore + 1);
  // The fixture's counts complete this test: the surface is not in the owned list, so they match
  // again only if this call released the bitmap.
  kestrel::testing::boundSurfaces().destructSurface(storage.surface());
  EXPECT_EQ(StandinMmfs2SurfaceWidth(storage.surface()), 0) << "a destructed surface is no surface";
}

// The rectangle covers left to right - 1 and top to bottom - 1: 1 to 5 means columns 1 to 4. The
// border takes its width from the inside of that area.
struct RectangleCase {
  const char* name;
  int32_t left, top, right, bottom, borderWidth;
  BOOL filled;
  Picture expected;
};

class DrawRectangleTest : public Mmfs2Test, public ::testing::WithParamInterface<RectangleCase> {};

// Fill '8', border 'f', on a surface of '2'.
TEST_P(DrawRectangleTest, FillsThenDrawsTheBorderInside) {
  for (int32_t depth : {8, 24, 32}) {
    SCOPED_TRACE(depth);
    const RectangleCase& c = GetParam();
    Surface* surface = make(6, 5, depth);
    // A background unlike both the fill and the border shows which pixels were left alone, for
    // instance the inside of an unfilled rectangle.
    StandinMmfs2Fill(surface, grey('2'));
    kestrel::testing::boundSurfaces().drawRectangle(surface, c.left, c.top, c.right, c.bottom, grey('8'), c.borderWidth,
                                                    grey('f'), c.filled);
    EXPECT_EQ(greysOf(surface), c.expected);
  }
}

// WideBorder takes 2 pixels from each side of 6 by 5, leaving 2 by 1 for the fill.
// ClippedAtTheCorner shows that the border belongs to the full rectangle and not to its visible
// part: the left and top edges appear, the right and bottom ones lie off the surface, and pixel
// (5,4) is fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawRectangleTest,
    ::testing::Values(
        RectangleCase{"FilledWithBorder", 1, 1, 5, 5, 1, TRUE, {"222222", "2ffff2", "2f88f2", "2f88f2", "2ffff2"}},
        RectangleCase{"BorderOnly", 1, 1, 5, 5, 1, FALSE, {"222222", "2ffff2", "2f22f2", "2f22f2", "2ffff2"}},
        RectangleCase{"FillOnly", 0, 0, 2, 3, 0, TRUE, {"882222", "882222", "882222", "222222", "222222"}},
        RectangleCase{"WideBorder", 0, 0, 6, 5, 2, TRUE, {"ffffff", "ffffff", "ff88ff", "ffffff", "ffffff"}},
        RectangleCase{"ClippedAtTheCorner", 4, 3, 9, 9, 1, TRUE, {"222222", "222222", "222222", "2222ff", "2222f8"}},
        RectangleCase{"Empty", 3, 3, 3, 5, 1, TRUE, {"222222", "222222", "222222", "222222", "222222"}}),
    kestrel::testing::named_cases::byName<RectangleCase>);

// x and y are the position on the target, sourceX and sourceY the corner of the area in the
// source; all four may be such that part of the area falls outside.
struct BlitCase {
  const char* name;
  int32_t x, y, sourceX, sourceY, width, height;
  Picture expected;
};

class BlitAreaTest : public Mmfs2Test, public ::testing::WithParamInterface<BlitCase> {};

// Source "123/456/789" onto a target of 'f', clipped to both surfaces: what
// lies outside the source is left as it was.
TEST_P(BlitAreaTest, CopiesTheAreaClippedToBothSurfaces) {
  const BlitCase& c = GetParam();
  Surface* source = makePainted({"123", "456", "789"}, 24);
  Surface* target = make(4, 4, 32);
  StandinMmfs2Fill(target, grey('f'));
  // The result is TRUE in each of the cases, even in "Nowhere", where no pixel is copied.
  EXPECT_TRUE(kestrel::testing::boundSurfaces().blitArea(source, target, c.x, c.y, c.sourceX, c.sourceY, c.width,
                                                         c.height, 0, 0, 0, 0));
  EXPECT_EQ(greysOf(target), c.expected);
}

// OffTheTopLeft moves the source by (-1,-2), so its pixel (1,2), the '8', lands on (0,0). In
// AreaOutsideTheSource the first column would come from source column -1 and keeps its 'f'; the
// next two show 7 and 8, and the rows below would need source rows 3 and 4, which do not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlitAreaTest,
    ::testing::Values(BlitCase{"Whole", 1, 1, 0, 0, 3, 3, {"ffff", "f123", "f456", "f789"}},
                      BlitCase{"Inner", 0, 0, 1, 1, 2, 2, {"56ff", "89ff", "ffff", "ffff"}},
                      BlitCase{"OffTheTopLeft", -1, -2, 0, 0, 3, 3, {"89ff", "ffff", "ffff", "ffff"}},
                      BlitCase{"OffTheBottomRight", 2, 3, 0, 0, 3, 3, {"ffff", "ffff", "ffff", "ff12"}},
                      BlitCase{"AreaOutsideTheSource", 0, 0, -1, 2, 3, 3, {"f78f", "ffff", "ffff", "ffff"}},
                      BlitCase{"Nowhere", 4, 0, 0, 0, 3, 3, {"ffff", "ffff", "ffff", "ffff"}}),
    kestrel::testing::named_cases::byName<BlitCase>);

class BlitDepthTest : public Mmfs2Test, public ::testing::WithParamInterface<std::tuple<int32_t, int32_t>> {};

TEST_P(BlitDepthTest, ConvertsBetweenDepths) {
  auto [sourceDepth, targetDepth] = GetParam();
  Surface* source = makePainted({"1a", "f3"}, sourceDepth);
  Surface* target = make(3, 2, targetDepth);
  // The whole source goes one column to the right, so the target's first column stays black: "1a"
  // becomes "01a".
  EXPECT_TRUE(kestrel::testing::boundSurfaces().blit(source, target, 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(greysOf(target), (Picture{"01a", "0f3"}));
}

// GoogleTest wants unique names of letters, digits and underscores, so each pair is spelled out,
// as in "From8To24".
std::string depthPairName(const ::testing::TestParamInfo<std::tuple<int32_t, int32_t>>& info) {
  return "From" + std::to_string(std::get<0>(info.param)) + "To" + std::to_string(std::get<1>(info.param));
}

// All nine combinations, including those of equal depths, where nothing has to be converted.
INSTANTIATE_TEST_SUITE_P(Depths, BlitDepthTest,
                         ::testing::Combine(::testing::Values(8, 24, 32), ::testing::Values(8, 24, 32)), depthPairName);

struct BlendCase {
  const char* name;
  int32_t parameter;
  char expected;
};

class BlendTest : public Mmfs2Test, public ::testing::WithParamInterface<BlendCase> {};

// Operation 1 mixes source '0' and target '8': 0 keeps the source, 128 keeps
// the target; out of range clamps.
TEST_P(BlendTest, MixesSourceAndTargetByTheParameter) {
  Surface* source = makePainted({"00"}, 24);
  Surface* target = makePainted({"88"}, 24);
  // The area is a single pixel, so the second one has to stay '8' in each case. For "Half" the
  // first becomes (0 * 64 + 128 * 64) / 128 = 64, which is 0x40 and shows as '4'.
  kestrel::testing::boundSurfaces().blitArea(source, target, 0, 0, 0, 0, 1, 1, 0, 1, GetParam().parameter, 0);
  EXPECT_EQ(greysOf(target), (Picture{std::string(1, GetParam().expected) + "8"}));
}

INSTANTIATE_TEST_SUITE_P(Parameters, BlendTest,
                         ::testing::Values(BlendCase{"SourceOnly", 0, '0'}, BlendCase{"Half", 64, '4'},
                                           BlendCase{"TargetOnly", 128, '8'}, BlendCase{"BelowRange", -5, '0'},
                                           BlendCase{"AboveRange", 500, '8'}),
                         kestrel::testing::named_cases::byName<BlendCase>);

TEST_F(Mmfs2Test, OtherOperationsCopy) {
  Surface* source = makePainted({"4"}, 32);
  Surface* target = makePainted({"c"}, 32);
  // A half blend of 0x40 and 0xC0 would give 0x80, an '8'. The '4' shows that the 64 has no effect
  // for an operation other than 1.
  kestrel::testing::boundSurfaces().blit(source, target, 0, 0, 3, 7, 64, 0);
  EXPECT_EQ(greysOf(target), (Picture{"4"}));
}

TEST_F(Mmfs2Test, BlitOntoItselfReadsBeforeItWrites) {
  Surface* surface = makePainted({"123", "456"}, 24);
  // The first two columns move one to the right and overlap themselves. Copying from left to right
  // in place would read the '1' just written and give "111" instead of "112".
  kestrel::testing::boundSurfaces().blitArea(surface, surface, 1, 0, 0, 0, 2, 2, 0, 0, 0, 0);
  EXPECT_EQ(greysOf(surface), (Picture{"112", "445"}));
}

// ---- bitmaps from a module's resources ---------------------------------

class LoadBitmapTest : public Mmfs2Test {
 protected:
  void SetUp() override {
    // The base has to run first because it takes the counts. The module is already loaded by then,
    // since its member initializer runs when the fixture is constructed.
    Mmfs2Test::SetUp();
    ASSERT_NE(module, nullptr) << StandinLastLoaderError();
  }
  void TearDown() override {
    FreeLibrary(module);
    Mmfs2Test::TearDown();
  }
  // Loaded anew for each test and freed in TearDown before the base class compares its counts.
  HMODULE module = LoadLibraryA("loader-test-module.mfx");
};

// The bitmap is bottom-up with a colour table: the surface shows it upright
// in the table's colours.
TEST_F(LoadBitmapTest, IndexedBitmapTakesOverSizeDepthAndColours) {
  using namespace kestrel::testing::bitmaps;
  // Left without createSurface on purpose: a surface that has no pixels yet takes its depth from
  // the bitmap, here 8 bits.
  Surface* surface = kestrel::testing::boundSurfaces().newSurface();
  owned.push_back(surface);
  ASSERT_TRUE(kestrel::testing::boundSurfaces().loadBitmap(surface, module, 10, 0));
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(surface), 8);
  // These stop the test on a wrong size, because the loop below indexes the pixels by the expected
  // width and height.
  ASSERT_EQ(StandinMmfs2SurfaceWidth(surface), kIndexedWidth);
  ASSERT_EQ(StandinMmfs2SurfaceHeight(surface), kIndexedHeight);
  std::vector<BYTE> bgr = pixelsOf(surface);
  for (int y = 0; y < kIndexedHeight; ++y)
    for (int x = 0; x < kIndexedWidth; ++x) {
      // Each stored pixel is an index into the colour table; the expected bytes are that entry's
      // blue, green and red.
      const RGBQUAD& color = kIndexedColors[kIndexedPixels[y][x]];
      const BYTE* p = &bgr[(static_cast<size_t>(y) * kIndexedWidth + x) * 3];
      EXPECT_EQ((std::vector<BYTE>{p[0], p[1], p[2]}), (std::vector<BYTE>{color.rgbBlue, color.rgbGreen, color.rgbRed}))
          << x << "," << y;
    }
}

TEST_F(LoadBitmapTest, SurfaceWithPixelsKeepsItsDepthAndTakesTheBitmapsSize) {
  using namespace kestrel::testing::bitmaps;
  // Differs from the bitmap in size, so the checks can tell what was replaced from what was kept:
  // the 32 bits stay, the 10 by 10 does not.
  Surface* surface = make(10, 10, 32);
  ASSERT_TRUE(kestrel::testing::boundSurfaces().loadBitmap(surface, module, 11, 0));
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(surface), 32);
  ASSERT_EQ(StandinMmfs2SurfaceWidth(surface), kTrueColorWidth);
  ASSERT_EQ(StandinMmfs2SurfaceHeight(surface), kTrueColorHeight);
  std::vector<BYTE> bgr = pixelsOf(surface);
  // The expected array is taken as one run of bytes. Its sizeof serves as the element count, which
  // works because the elements are single bytes.
  EXPECT_EQ(bgr, std::vector<BYTE>(&kTrueColorPixels[0][0][0], &kTrueColorPixels[0][0][0] + sizeof kTrueColorPixels));
}

TEST_F(LoadBitmapTest, MissingBitmapLeavesTheSurfaceAlone) {
  Surface* surface = make(2, 2, 24);
  EXPECT_FALSE(kestrel::testing::boundSurfaces().loadBitmap(surface, module, 12, 0));
  EXPECT_FALSE(kestrel::testing::boundSurfaces().loadBitmap(surface, module, 20, 0)) << "20 is RCDATA, not a bitmap";
  // Failed loads change nothing: the surface still has the size it was created with.
  EXPECT_EQ(StandinMmfs2SurfaceWidth(surface), 2);
}

// ---- device contexts, set-up, window surfaces --------------------------

TEST_F(Mmfs2Test, DcDrawsIntoTheSurface) {
  Surface* surface = make(3, 2, 24);
  HDC dc = kestrel::testing::boundSurfaces().getDC(surface);
  ASSERT_NE(dc, nullptr);
  // Asking again while the DC is lent out gives the same handle and no second DC, so the single
  // release below is enough to bring the count back.
  EXPECT_EQ(kestrel::testing::boundSurfaces().getDC(surface), dc) << "one DC while it is lent out";
  RGBQUAD light = {0xA0, 0xA0, 0xA0, 0};
  kestrel::testing::dib::DibInfo info(1, 1, 32);
  SetStretchBltMode(dc, COLORONCOLOR);
  // One pixel is stretched to 2 by 2 starting at column 1, so column 0 stays black and the other
  // two show 'a' in both rows.
  EXPECT_NE(StretchDIBits(dc, 1, 0, 2, 2, 0, 0, 1, 1, &light, info.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  kestrel::testing::boundSurfaces().releaseDC(surface, dc);
  EXPECT_EQ(greysOf(surface), (Picture{"0aa", "0aa"}));
  EXPECT_EQ(StandinLiveDcCount(), dcsBefore);
}

// Deleting a surface whose DC is still lent out takes the DC with it.
TEST_F(Mmfs2Test, DcStillLentIsReleasedWithThePixels) {
  Surface* surface = make(2, 2, 8);
  // The DC is deliberately not released. TearDown deletes the surface and then expects the old DC
  // count, and that is where this test is decided.
  ASSERT_NE(kestrel::testing::boundSurfaces().getDC(surface), nullptr);
  EXPECT_EQ(StandinLiveDcCount(), dcsBefore + 1);
}

TEST_F(Mmfs2Test, EightBitSetUpTakesTheWindowsPalette) {
  Surface* window = StandinMmfs2CreateWindowSurface(kWindow, 4, 4, 8);
  ASSERT_NE(window, nullptr);
  std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
  // RGBQUAD lists blue first, so this entry is red 30, green 200, blue 10, the very colour drawn
  // below as rgb(30, 200, 10).
  palette[1] = {10, 200, 30, 0};
  ASSERT_TRUE(StandinMmfs2SetPalette(window, palette.data(), 256));
  Surface* surface = make(1, 1, 8);
  kestrel::testing::boundSurfaces().setUp8BitSurface(surface, window, 0);
  kestrel::testing::boundSurfaces().drawRectangle(surface, 0, 0, 1, 1, rgb(30, 200, 10), 0, 0, TRUE);
  EXPECT_EQ(pixelsOf(surface), (std::vector<BYTE>{10, 200, 30})) << "drawn with the window's entry 1";

  // Only the palette changes, not the pixel: it still holds index 1, and entry 1 of the ramp is
  // the grey with value 1 in each channel.
  kestrel::testing::boundSurfaces().setUp8BitSurface(surface, nullptr, 0);  // no window: a grey ramp
  EXPECT_EQ(pixelsOf(surface), (std::vector<BYTE>{1, 1, 1}));
}

TEST_F(Mmfs2Test, WindowSurfaceBelongsToItsWindowId) {
  EXPECT_EQ(kestrel::testing::boundSurfaces().windowSurface(kWindow, 0), nullptr);
  Surface* window = StandinMmfs2CreateWindowSurface(kWindow, 8, 6, 24);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(kestrel::testing::boundSurfaces().windowSurface(kWindow, 0), window);
  EXPECT_EQ(kestrel::testing::boundSurfaces().windowSurface(kWindow, 1), nullptr);
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(window), 24);
  // Deleting a window surface through the plug-in's service has no effect; its width still reads
  // 8. Only StandinMmfs2DestroyWindowSurface removes it.
  kestrel::testing::boundSurfaces().deleteSurface(window);  // the host's, not the plug-in's
  EXPECT_EQ(StandinMmfs2SurfaceWidth(window), 8);
  // A depth without a prototype is refused here as well, so nothing is left behind under this
  // second id.
  EXPECT_EQ(StandinMmfs2CreateWindowSurface(kWindow + 1, 8, 6, 16), nullptr);
  EXPECT_TRUE(StandinMmfs2DestroyWindowSurface(kWindow));
  EXPECT_EQ(kestrel::testing::boundSurfaces().windowSurface(kWindow, 0), nullptr);
  // The first call already removed the surface, so a second one finds none and says so.
  EXPECT_FALSE(StandinMmfs2DestroyWindowSurface(kWindow));
}

// What a plug-in does to show a new display surface, as the log records it.
TEST_F(Mmfs2Test, CallLogRecordsEveryServiceInOrder) {
  StandinMmfs2CreateWindowSurface(kWindow, 64, 48, 24);
  // Emptied after the set-up, so that the log starts with the first service called below.
  StandinMmfs2ClearCallLog();
  Surface* window = kestrel::testing::boundSurfaces().windowSurface(kWindow, 0);
  Surface* display = kestrel::testing::boundSurfaces().newSurface();
  owned.push_back(display);
  Surface* proto = nullptr;
  // The depth is asked for while the arguments are evaluated, which is why "depth()" stands before
  // "prototype(24,1,0)" in the log. The same goes for getDC inside the releaseDC call further
  // down.
  kestrel::testing::boundSurfaces().surfacePrototype(&proto, kestrel::testing::boundSurfaces().surfaceDepth(window), 1,
                                                     0);
  kestrel::testing::boundSurfaces().createSurface(display, 32, 16, proto);
  kestrel::testing::boundSurfaces().setUpSurface(display, 1);
  kestrel::testing::boundSurfaces().setUpSurface(display, 0);
  kestrel::testing::boundSurfaces().drawRectangle(display, 0, 0, 32, 16, rgb(1, 2, 3), 2, rgb(0xAA, 0xBB, 0xCC), TRUE);
  kestrel::testing::boundSurfaces().releaseDC(display, kestrel::testing::boundSurfaces().getDC(display));
  kestrel::testing::boundSurfaces().prepareArea(window, 5, 6, 32, 16, 0);
  kestrel::testing::boundSurfaces().blitArea(display, window, 5, 6, 0, 0, 32, 16, 0, 0, 0, 0);
  // Right and bottom are exclusive: 5 + 32 = 37 and 6 + 16 = 22, the same area that was prepared
  // and drawn.
  RECT rect{5, 6, 37, 22};
  kestrel::testing::boundSurfaces().markForRedraw(kWindow, &rect);
  kestrel::testing::boundSurfaces().markForRedraw(kWindow, nullptr);
  EXPECT_STREQ(StandinMmfs2CallLog(),
               "windowSurface(9,0)\n"
               "newSurface()\n"
               "depth()\n"
               "prototype(24,1,0)\n"
               "create(32,16)\n"
               "setUp(1)\n"
               "setUp(0)\n"
               "drawRectangle(0,0,32,16,0x030201,2,0xCCBBAA,1)\n"
               "getDC()\n"
               "releaseDC()\n"
               "prepareArea(5,6,32,16,0)\n"
               "blitArea(5,6,0,0,32,16,0,0,0,0)\n"
               "markForRedraw(9,{5,6,37,22})\n"
               "markForRedraw(9,null)\n");
  // Entries are numbered from 0: call 3 is the fourth line of the log, and 14 is one past the
  // last, which gives null.
  EXPECT_EQ(StandinMmfs2CallCount(), 14);
  EXPECT_STREQ(StandinMmfs2Call(3), "prototype(24,1,0)");
  EXPECT_EQ(StandinMmfs2Call(14), nullptr);
  StandinMmfs2ClearCallLog();
  EXPECT_EQ(StandinMmfs2CallCount(), 0);
}

TEST_F(Mmfs2Test, UnknownSurfacesAreIgnored) {
  kestrel::SurfaceStorage never;
  Surface* foreign = never.surface();
  EXPECT_EQ(kestrel::testing::boundSurfaces().surfaceDepth(foreign), 0);
  EXPECT_EQ(kestrel::testing::boundSurfaces().getDC(foreign), nullptr);
  EXPECT_FALSE(kestrel::testing::boundSurfaces().blit(foreign, make(2, 2, 24), 0, 0, 0, 0, 0, 0));
  kestrel::testing::boundSurfaces().drawRectangle(foreign, 0, 0, 1, 1, 0, 0, 0, TRUE);
  kestrel::testing::boundSurfaces().destructSurface(foreign);
  kestrel::testing::boundSurfaces().deleteSurface(foreign);
  // Creating does not register the surface either: its width stays 0, and the fixture's counts
  // would show any pixels made for it.
  kestrel::testing::boundSurfaces().createSurface(foreign, 2, 2, prototype(24));
  EXPECT_EQ(StandinMmfs2SurfaceWidth(foreign), 0);
}

}  // namespace
