/*
 * Checks how SetDIBitsToDevice and StretchDIBits move pixels from a DIB in memory into a bitmap.
 * Pictures are written as rows of letters, top row first, with a dot where nothing was drawn. A
 * test builds a source from such rows or from raw bytes, draws it into a Target through its device
 * context, then compares the picture or colours read back, mostly along with the returned line
 * count. The parameterised suites vary pixel format, row order, source band, clipping, mirroring
 * and filter. The last tests cover palette matching and the calls that must draw nothing and
 * return 0.
 */
#include <gtest/gtest.h>
#include <winapi/windows.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Dib.h"
#include "NamedCases.h"

namespace {

using kestrel::testing::named_cases::operator<<;

using kestrel::testing::dib::Dib;
using kestrel::testing::dib::DibInfo;
using kestrel::testing::dib::Picture;
using kestrel::testing::dib::Target;

// Builds one half of a test name, such as 24TopDown for 24 bits with the top row first in memory.
std::string formatName(int bitCount, bool topDown) {
  return std::to_string(bitCount) + (topDown ? "TopDown" : "BottomUp");
}

// ---- every source format onto every target format ---------------------

using Format = std::tuple<int, bool>;

// The outer tuple holds the source format first and the target format second, and each format is a
// bit count with a top-down flag. The nested std::get calls below follow that order.
class FormatTest : public ::testing::TestWithParam<std::tuple<Format, Format>> {
 protected:
  // Must stay declared before dib, because members are initialised in declaration order and dib is
  // built from this picture.
  const Picture source{"ABCD", "EFGH", "IJKL"};
  Dib dib{source, std::get<0>(std::get<0>(GetParam())), std::get<1>(std::get<0>(GetParam()))};
  // Six by five leaves room for a one-pixel border around the 4 by 3 picture. At 24 bits a row is
  // 18 bytes and has to be padded to 20, so a wrong row stride would show here.
  Target target{6, 5, std::get<0>(std::get<1>(GetParam())), std::get<1>(std::get<1>(GetParam()))};
};

TEST_P(FormatTest, SetDIBitsToDeviceCopiesThePictureUpright) {
  // Draws at (1, 1), so the untouched border proves that nothing spills over. The result is the
  // number of scan lines passed, 3.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), 1, 1, 4, 3, 0, 0, 0, 3, dib.bits(), dib.info(), DIB_RGB_COLORS), 3);
  EXPECT_EQ(target.picture(), (Picture{"......", ".ABCD.", ".EFGH.", ".IJKL.", "......"}));
}

TEST_P(FormatTest, StretchDIBitsDoublesThePictureUpright) {
  SetStretchBltMode(target.dc(), COLORONCOLOR);
  // Takes 3 by 2 source pixels from (1, 1) and doubles them to 6 by 4, which leaves the fifth
  // target row untouched. The result counts source lines, so it is 2 and not 4.
  EXPECT_EQ(StretchDIBits(target.dc(), 0, 0, 6, 4, 1, 1, 3, 2, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  // DIB coordinates: for a bottom-up source, row 1 from the bottom is EFGH.
  bool topDown = std::get<1>(std::get<0>(GetParam()));
  // Columns 1 to 3 are taken in both cases. Top-down, rows 1 and 2 are EFGH and IJKL, giving FGH
  // above JKL. Bottom-up, they are EFGH and ABCD, and since the picture still comes out upright,
  // BCD stands above FGH.
  Picture expected = topDown ? Picture{"FFGGHH", "FFGGHH", "JJKKLL", "JJKKLL", "......"}
                             : Picture{"BBCCDD", "BBCCDD", "FFGGHH", "FFGGHH", "......"};
  EXPECT_EQ(target.picture(), expected);
}

// Three depths times two row orders make six formats. The same generator serves as source and as
// target, so each test of the suite runs for 36 pairs.
const auto kFormats = ::testing::Combine(::testing::Values(8, 24, 32), ::testing::Bool());

// Gives names such as 8BottomUpTo24TopDown. googletest wants parameter names that are unique and
// free of punctuation, so both formats have to appear in the name.
std::string formatPairName(const ::testing::TestParamInfo<std::tuple<Format, Format>>& info) {
  const Format& from = std::get<0>(info.param);
  const Format& to = std::get<1>(info.param);
  return formatName(std::get<0>(from), std::get<1>(from)) + "To" + formatName(std::get<0>(to), std::get<1>(to));
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FormatTest, ::testing::Combine(kFormats, kFormats), formatPairName);

// ---- SetDIBitsToDevice: source rectangles and bands --------------------

struct RectangleCase {
  const char* name;
  bool topDown;
  int xSrc, ySrc, width, height;
  // The band handed over: the number of its first scan line in memory order and how many lines
  // follow. The source rectangle still counts in the whole DIB, not from the start of the band.
  UINT startScan, scanLines;
  Picture expected;
  // Counts the band's lines that lie inside the DIB, not the rows drawn: a rectangle two rows high
  // out of a full band of four still gives 4.
  int result;
};

class SetDIBitsRectangleTest : public ::testing::TestWithParam<RectangleCase> {};

// The source shows, from the top, rows AE, BF, CG, DH. The bits passed start
// at scan line startScan (memory order), as a caller banding the DIB does.
TEST_P(SetDIBitsRectangleTest, DrawsTheSourceRectangleOfTheBand) {
  const RectangleCase& c = GetParam();
  Dib dib({"AE", "BF", "CG", "DH"}, 24, c.topDown);
  // Always as large as the whole source, so rows outside the band or the rectangle stay visible as
  // dots.
  Target target(2, 4, 24, true);
  // The bits pointer has to point at line startScan itself, while the header keeps describing the
  // full DIB of four rows. The function needs both to work out where the band belongs.
  int result = SetDIBitsToDevice(target.dc(), 0, 0, c.width, c.height, c.xSrc, c.ySrc, c.startScan, c.scanLines,
                                 dib.scanLine(static_cast<int>(c.startScan)), dib.info(), DIB_RGB_COLORS);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(target.picture(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetDIBitsRectangleTest,
    ::testing::Values(RectangleCase{"Whole", false, 0, 0, 2, 4, 0, 4, {"AE", "BF", "CG", "DH"}, 4},
                      // Bottom-up: ySrc counts from the bottom row.
                      RectangleCase{"BottomUpLowerRows", false, 0, 0, 2, 2, 0, 4, {"CG", "DH", "..", ".."}, 4},
                      RectangleCase{"BottomUpMiddleRows", false, 0, 1, 2, 2, 0, 4, {"BF", "CG", "..", ".."}, 4},
                      // Top-down: ySrc counts from the top row.
                      RectangleCase{"TopDownUpperRows", true, 0, 0, 2, 2, 0, 4, {"AE", "BF", "..", ".."}, 4},
                      RectangleCase{"TopDownMiddleRows", true, 0, 1, 2, 2, 0, 4, {"BF", "CG", "..", ".."}, 4},
                      RectangleCase{"SecondColumn", false, 1, 0, 1, 4, 0, 4, {"E.", "F.", "G.", "H."}, 4},
                      RectangleCase{"BottomUpBand", false, 0, 0, 2, 4, 1, 2, {"..", "BF", "CG", ".."}, 2},
                      RectangleCase{"TopDownBand", true, 0, 0, 2, 4, 1, 2, {"..", "BF", "CG", ".."}, 2},
                      // A band reaching past the DIB counts only its lines inside it.
                      RectangleCase{"BandPastTheEnd", false, 0, 0, 2, 4, 3, 5, {"AE", "..", "..", ".."}, 1},
                      RectangleCase{"BandOutsideTheDib", false, 0, 0, 2, 4, 4, 2, {"..", "..", "..", ".."}, 0}),
    kestrel::testing::named_cases::byName<RectangleCase>);

// A 3 by 3 copy whose destination or source origin may lie outside its bitmap. Pixels without a
// partner on the other side are dropped, and the rest keep their positions.
struct ClipCase {
  const char* name;
  int xDest, yDest, xSrc, ySrc;
  Picture expected;
};

class SetDIBitsClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SetDIBitsClipTest, DrawsOnlyWhatLiesInBothBitmaps) {
  const ClipCase& c = GetParam();
  Dib dib({"ABC", "DEF", "GHI"}, 32, true);
  Target target(4, 4, 32, false);
  // The result stays 3 in each case, even for Outside, where no pixel is drawn, since clipping
  // does not change the number of lines passed.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), c.xDest, c.yDest, 3, 3, c.xSrc, c.ySrc, 0, 3, dib.bits(), dib.info(),
                              DIB_RGB_COLORS),
            3);
  EXPECT_EQ(target.picture(), c.expected);
}

// In AboveLeft the destination starts at (-1, -1), so target pixel (0, 0) shows source pixel (1,
// 1), which is E. In SourceLeftOfTheDib column 0 would need source column -1 and stays a dot, and
// A follows in column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetDIBitsClipTest,
    ::testing::Values(ClipCase{"AboveLeft", -1, -1, 0, 0, {"EF..", "HI..", "....", "...."}},
                      ClipCase{"BelowRight", 2, 2, 0, 0, {"....", "....", "..AB", "..DE"}},
                      ClipCase{"SourceLeftOfTheDib", 0, 0, -1, 0, {".AB.", ".DE.", ".GH.", "...."}},
                      ClipCase{"SourceBelowTheDib", 0, 0, 0, 1, {"DEF.", "GHI.", "....", "...."}},
                      ClipCase{"Outside", 10, 0, 0, 0, {"....", "....", "....", "...."}}),
    kestrel::testing::named_cases::byName<ClipCase>);

// ---- StretchDIBits: mapping, mirroring, clipping ------------------------

struct StretchCase {
  const char* name;
  Picture source;
  bool topDown;
  // Widths and heights may be negative to mirror. The origin then lies one past the last position
  // covered: xDest 3 with destWidth -3 covers columns 2, 1 and 0, in that order.
  int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
  int mode;
  Picture expected;
};

// Worked numbers for the column mapping: when three columns shrink to two, target centres 0.5 and
// 1.5 scale by 3/2 to 0.75 and 2.25, which picks A and C. In ClippedOnTheLeft the stretch starts
// at -2, so target column 0 is position 2 of 4; its centre 2.5 halves to 1.25 and picks B.
// Clipping must not shift or rescale this mapping.
class StretchTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, MapsTheSourceRectangleOntoTheDestination) {
  const StretchCase& c = GetParam();
  Dib dib(c.source, 24, c.topDown);
  // The target takes its size from the expected picture, so a case can ask for spare pixels, as in
  // "BB.", to show where drawing stops.
  Target target(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()), 24, true);
  SetStretchBltMode(target.dc(), c.mode);
  // Success is all that is asked of the result here; exact line counts are checked in other tests.
  EXPECT_NE(StretchDIBits(target.dc(), c.xDest, c.yDest, c.destWidth, c.destHeight, c.xSrc, c.ySrc, c.srcWidth,
                          c.srcHeight, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(target.picture(), c.expected);
}

// The nearest source pixel is the one under the centre of the destination
// pixel; a negative extent spans the positions before the origin, reversed.
// One case a line, as a table reads.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchTest,
    ::testing::Values(
        StretchCase{"DoubleBothWays", {"AB", "CD"}, true, 0, 0, 4, 4, 0, 0, 2, 2, COLORONCOLOR,
                    {"AABB", "AABB", "CCDD", "CCDD"}},
        StretchCase{"ThreeColumnsToTwo", {"ABC"}, true, 0, 0, 2, 1, 0, 0, 3, 1, COLORONCOLOR, {"AC"}},
        StretchCase{"OtherModesAsColorOnColor", {"ABC"}, true, 0, 0, 2, 1, 0, 0, 3, 1, BLACKONWHITE, {"AC"}},
        StretchCase{"MirroredByDestinationWidth", {"ABC"}, true, 3, 0, -3, 1, 0, 0, 3, 1, COLORONCOLOR, {"CBA"}},
        StretchCase{"MirroredBySourceWidth", {"ABC"}, true, 0, 0, 3, 1, 3, 0, -3, 1, COLORONCOLOR, {"CBA"}},
        StretchCase{"TwoMirrorsCancel", {"ABC"}, true, 3, 0, -3, 1, 3, 0, -3, 1, COLORONCOLOR, {"ABC"}},
        StretchCase{"MirroredByDestinationHeight", {"A", "B", "C"}, true, 0, 3, 1, -3, 0, 0, 1, 3, COLORONCOLOR,
                    {"C", "B", "A"}},
        StretchCase{"BottomUpCountsFromTheBottom", {"A", "B", "C"}, false, 0, 0, 1, 2, 0, 0, 1, 2, COLORONCOLOR,
                    {"B", "C"}},
        StretchCase{"TopDownCountsFromTheTop", {"A", "B", "C"}, true, 0, 0, 1, 2, 0, 0, 1, 2, COLORONCOLOR,
                    {"A", "B"}},
        StretchCase{"BottomUpMirroredBySourceHeight", {"A", "B", "C"}, false, 0, 0, 1, 3, 0, 3, 1, -3,
                    COLORONCOLOR, {"C", "B", "A"}},
        StretchCase{"ClippedOnTheLeft", {"AB"}, true, -2, 0, 4, 1, 0, 0, 2, 1, COLORONCOLOR, {"BB."}},
        StretchCase{"SourcePastTheDib", {"AB"}, true, 0, 0, 2, 1, 1, 0, 2, 1, COLORONCOLOR, {"B."}},
        StretchCase{"HalftoneKeepsWholePixels", {"AB", "CD"}, true, 0, 0, 4, 2, 0, 0, 2, 2, HALFTONE,
                    {"AABB", "CCDD"}}),
    kestrel::testing::named_cases::byName<StretchCase>);
// clang-format on

// ---- the two filters on grey levels ------------------------------------

// One row of grey pixels as a 24-bit top-down DIB.
struct GreyRow {
  // The negative height marks the row as top-down.
  explicit GreyRow(const std::vector<int>& greys) : info(static_cast<int>(greys.size()), -1, 24) {
    // Blue, green and red get the same value, so the byte order within a pixel does not matter.
    for (int grey : greys) bits.insert(bits.end(), 3, static_cast<BYTE>(grey));
    // DIB rows are padded to a multiple of four bytes: three greys take 9 bytes and grow to 12.
    bits.resize((bits.size() + 3) / 4 * 4);
  }
  DibInfo info;
  std::vector<BYTE> bits;
};

// Reads one channel of the first row, which is enough because the sources here are grey.
std::vector<int> greysOf(const Target& target, int width) {
  std::vector<int> greys;
  for (int x = 0; x < width; ++x) greys.push_back(target.at(x, 0).rgbGreen);
  return greys;
}

struct FilterCase {
  const char* name;
  std::vector<int> source;
  // A negative width mirrors the row; the target is as wide as its absolute value.
  int destWidth;
  int mode;
  std::vector<int> expected;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, ResamplesGreyLevels) {
  const FilterCase& c = GetParam();
  GreyRow row(c.source);
  int width = std::abs(c.destWidth);
  Target target(width, 1, 24, true);
  SetStretchBltMode(target.dc(), c.mode);
  // When mirrored, the origin moves to the right edge, so that the positions before it are columns
  // 0 to width - 1. With an origin of 0 they would all fall left of the target.
  StretchDIBits(target.dc(), c.destWidth < 0 ? width : 0, 0, c.destWidth, 1, 0, 0, static_cast<int>(c.source.size()), 1,
                row.bits.data(), row.info.info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(greysOf(target, width), c.expected);
}

// HALFTONE averages the source under each destination pixel, weighted by
// area; COLORONCOLOR takes the pixel under its centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTest,
    ::testing::Values(FilterCase{"HalftoneTwoToThree", {0, 255}, 3, HALFTONE, {0, 128, 255}},
                      FilterCase{"NearestTwoToThree", {0, 255}, 3, COLORONCOLOR, {0, 255, 255}},
                      FilterCase{"HalftoneFourToTwo", {0, 255, 0, 255}, 2, HALFTONE, {128, 128}},
                      FilterCase{"NearestFourToTwo", {0, 255, 0, 255}, 2, COLORONCOLOR, {255, 255}},
                      FilterCase{"HalftoneThreeToOne", {10, 20, 60}, 1, HALFTONE, {30}},
                      FilterCase{"HalftoneMirrored", {0, 100, 200}, -3, HALFTONE, {200, 100, 0}},
                      FilterCase{"HalftoneThreeToTwo", {0, 90, 180}, 2, HALFTONE, {30, 150}}),
    kestrel::testing::named_cases::byName<FilterCase>);

TEST(HalftoneTest, AveragesInBothDirections) {
  // Palette index 0 is black and 1 is white. The averages must be taken over the colours, since
  // averaging the indexes would give nothing usable. Four 8-bit pixels fill a row without padding.
  DibInfo info(4, -4, 8, {{0, 0, 0, 0}, {255, 255, 255, 0}});
  // Each 2 by 2 block turns into one pixel: three blocks are half white, the
  // lower right one three quarters.
  std::vector<BYTE> bits{0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1};
  Target target(2, 2, 32, true);
  SetStretchBltMode(target.dc(), HALFTONE);
  // Returns the four source lines, although two rows are drawn.
  EXPECT_EQ(StretchDIBits(target.dc(), 0, 0, 2, 2, 0, 0, 4, 4, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY), 4);
  // Two white of four: 510 / 4 = 127.5, which rounds up.
  EXPECT_EQ(target.at(0, 0).rgbRed, 128);
  EXPECT_EQ(target.at(1, 0).rgbRed, 128);
  EXPECT_EQ(target.at(0, 1).rgbRed, 128);
  EXPECT_EQ(target.at(1, 1).rgbRed, 191);  // three white of four: 765 / 4
}

// ---- colours, raster operations, refusals -----------------------------

TEST(PaletteTargetTest, ColoursMapToTheNearestPaletteEntry) {
  // Moves red and blue a little away from the colour of B, so an exact comparison with that entry
  // would no longer match.
  RGBQUAD nearB = kestrel::testing::dib::colorOf('B');
  nearB.rgbRed = static_cast<BYTE>(nearB.rgbRed + 6);
  nearB.rgbBlue = static_cast<BYTE>(nearB.rgbBlue - 4);
  DibInfo info(1, 1, 32);
  Target target(1, 1, 8, true);
  // One RGBQUAD has the size and byte order of one 32-bit pixel, so its address can serve as the
  // bits of a 1 by 1 DIB.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, 1, 1, 0, 0, 0, 1, &nearB, info.info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(target.picture(), (Picture{"B"}));
}

TEST(RasterOperationTest, OnlySourceCopyIsDrawn) {
  Dib dib({"A"}, 24, true);
  Target target(1, 1, 24, true);
  // The rectangle, the bits and the header are all valid, so the raster operation is the one
  // reason left for the 0.
  EXPECT_EQ(StretchDIBits(target.dc(), 0, 0, 1, 1, 0, 0, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS,
                          0x00EE0086 /* SRCPAINT */),
            0);
  EXPECT_EQ(target.picture(), (Picture{"."}));
}

// Each case has one unsupported property and keeps the others valid, so that a refusal can be
// traced to it. RunLengthEncoded, for example, uses 8 bits, a depth that is accepted when
// uncompressed.
struct RefusalCase {
  const char* name;
  WORD bitCount;
  DWORD compression;
  UINT usage;
  int width, height;
};

class RefusedSourceTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSourceTest, DrawsNothingAndReturnsZero) {
  const RefusalCase& c = GetParam();
  DibInfo info(1, 1, c.bitCount);
  info.header.biCompression = c.compression;
  // A row of one pixel takes four bytes at each depth used here, so the buffer is large enough
  // even if a case were wrongly accepted.
  std::vector<BYTE> bits(16, 0xFF);
  Target target(2, 2, 24, true);
  // Both functions have to refuse the same sources, and the target is checked after both calls, so
  // a stray pixel from either one shows up.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, c.width, c.height, 0, 0, 0, 1, bits.data(), info.info(), c.usage), 0);
  EXPECT_EQ(StretchDIBits(target.dc(), 0, 0, c.width, c.height, 0, 0, 1, 1, bits.data(), info.info(), c.usage, SRCCOPY),
            0);
  EXPECT_EQ(target.picture(), (Picture{"..", ".."}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSourceTest,
                         ::testing::Values(RefusalCase{"SixteenBits", 16, BI_RGB, DIB_RGB_COLORS, 1, 1},
                                           RefusalCase{"OneBit", 1, BI_RGB, DIB_RGB_COLORS, 1, 1},
                                           RefusalCase{"RunLengthEncoded", 8, 1 /* BI_RLE8 */, DIB_RGB_COLORS, 1, 1},
                                           RefusalCase{"PaletteIndexes", 8, BI_RGB, 1 /* DIB_PAL_COLORS */, 1, 1},
                                           RefusalCase{"ZeroWidth", 24, BI_RGB, DIB_RGB_COLORS, 0, 1},
                                           RefusalCase{"ZeroHeight", 24, BI_RGB, DIB_RGB_COLORS, 1, 0}),
                         kestrel::testing::named_cases::byName<RefusalCase>);

TEST(RefusedTargetTest, NoDibSectionOrNoBitsDrawsNothing) {
  Dib dib({"A"}, 24, true);
  // No bitmap is selected into this device context, so there is no DIB section whose pixels could
  // be written.
  HDC bare = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetDIBitsToDevice(bare, 0, 0, 1, 1, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(StretchDIBits(bare, 0, 0, 1, 1, 0, 0, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  DeleteDC(bare);
  // Uses the deleted handle on purpose: it has to be refused like a context without a DIB section.
  EXPECT_EQ(SetDIBitsToDevice(bare, 0, 0, 1, 1, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS), 0);
  Target target(1, 1, 24, true);
  // The target is valid this time, so the null bits pointer alone causes the 0.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, 1, 1, 0, 0, 0, 1, nullptr, dib.info(), DIB_RGB_COLORS), 0);
}

}  // namespace
