// The row transfers behind SetDIBitsToDevice and StretchDIBits against the
// per-pixel reference, byte for byte: every pair of formats and row orders,
// both filters, on a table of sizes, stretch factors, mirrors, clipping and
// bands. Pictures, palettes and the target's former pixels are random, so a
// pixel drawn where it should not be, or left where it should be drawn, shows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Dib.h"
#include "DibTransfer.h"
#include "NamedCases.h"
#include "ReferenceTransfer.h"

namespace {

using kestrel::testing::named_cases::operator<<;
using standin::gdi::AxisMapping;
using standin::gdi::DibFormat;
using standin::gdi::DibSection;
using standin::gdi::Filter;
using standin::gdi::SourceDib;

struct Axis {
  int64_t sourceStart, sourceLength, destinationLength;
  bool mirrored;
};

struct TransferCase {
  const char* name;
  int sourceWidth, sourceHeight;
  int targetWidth, targetHeight;
  int64_t x, y;
  Axis columns, rows;
  // The scan lines in memory, in memory order; all of them when count is 0.
  int firstScan = 0, scanCount = 0;
};

// Colours with repeats, so an 8-bit target has equals to choose among.
std::vector<RGBQUAD> randomPalette(std::mt19937& random, int count) {
  std::vector<RGBQUAD> palette(static_cast<size_t>(count));
  for (RGBQUAD& color : palette) color = {BYTE(random()), BYTE(random()), BYTE(random()), BYTE(random())};
  for (int i = 3; i < count; i += 7) palette[static_cast<size_t>(i)] = palette[static_cast<size_t>(i - 3)];
  return palette;
}

// A DIB of random pixels in the given format; an 8-bit one has fewer colours
// than indexes, so some pixels index past its table.
struct RandomDib {
  RandomDib(std::mt19937& random, int width, int height, int bitCount, bool topDown)
      : info(width, topDown ? -height : height, bitCount,
             bitCount == 8 ? randomPalette(random, 200) : std::vector<RGBQUAD>()),
        format(*DibFormat::describe(info.info(), DIB_RGB_COLORS)),
        bits(format.imageSize()) {
    for (BYTE& byte : bits) byte = BYTE(random());
  }

  kestrel::testing::dib::DibInfo info;
  DibFormat format;
  std::vector<uint8_t> bits;
};

// A DIB section as the transfer draws into it, a copy of `dib`'s pixels.
DibSection sectionOf(const RandomDib& dib) {
  DibSection section;
  section.format = dib.format;
  section.colors.assign(dib.format.colors, dib.format.colors + dib.format.colorCount);
  section.format.colors = section.colors.data();
  section.bits.reset(new uint8_t[dib.bits.size()]);
  std::copy(dib.bits.begin(), dib.bits.end(), section.bits.get());
  return section;
}

std::vector<uint8_t> bytesOf(const DibSection& section) {
  return {section.bits.get(), section.bits.get() + section.format.imageSize()};
}

class TransferReferenceTest : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TransferReferenceTest, DrawsWhatThePerPixelPipelineDraws) {
  const TransferCase& c = GetParam();
  std::mt19937 random(20261218);
  for (int sourceBits : {8, 24, 32})
    for (bool sourceTopDown : {false, true})
      for (int targetBits : {8, 24, 32})
        for (bool targetTopDown : {false, true})
          for (Filter filter : {Filter::Nearest, Filter::Box}) {
            SCOPED_TRACE(std::to_string(sourceBits) + (sourceTopDown ? " top-down" : " bottom-up") + " onto " +
                         std::to_string(targetBits) + (targetTopDown ? " top-down" : " bottom-up") +
                         (filter == Filter::Box ? ", box filter" : ", nearest"));
            const RandomDib picture(random, c.sourceWidth, c.sourceHeight, sourceBits, sourceTopDown);
            const RandomDib before(random, c.targetWidth, c.targetHeight, targetBits, targetTopDown);
            const int scanCount = c.scanCount ? c.scanCount : c.sourceHeight;
            const SourceDib source{picture.format,
                                   picture.bits.data() + static_cast<size_t>(c.firstScan) * picture.format.stride,
                                   c.firstScan, scanCount};
            const AxisMapping columns{c.columns.sourceStart, c.columns.sourceLength, c.columns.destinationLength,
                                      c.columns.mirrored, c.sourceWidth};
            const AxisMapping rows{c.rows.sourceStart, c.rows.sourceLength, c.rows.destinationLength, c.rows.mirrored,
                                   c.sourceHeight};
            DibSection drawn = sectionOf(before), expected = sectionOf(before);
            standin::gdi::transfer(source, drawn, c.x, c.y, columns, rows, filter);
            kestrel::testing::reference::transfer(source, expected, c.x, c.y, columns, rows, filter);
            ASSERT_TRUE(kestrel::testing::dib::sameBytes(bytesOf(drawn), bytesOf(expected)));
          }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferReferenceTest,
    ::testing::Values(
        TransferCase{"Unscaled", 13, 7, 16, 9, 1, 1, {0, 13, 13, false}, {0, 7, 7, false}},
        TransferCase{"UnscaledPart", 13, 7, 16, 9, 2, 0, {3, 5, 5, false}, {2, 4, 4, false}},
        TransferCase{"ClippedOnEverySide", 13, 7, 8, 4, -3, -2, {0, 13, 13, false}, {0, 7, 7, false}},
        TransferCase{"SourceBeyondThePicture", 13, 7, 20, 12, 0, 0, {-2, 17, 17, false}, {-3, 11, 11, false}},
        TransferCase{"OutsideTheTarget", 5, 5, 4, 4, 4, -5, {0, 5, 5, false}, {0, 5, 5, false}},
        TransferCase{"Band", 6, 9, 6, 9, 0, 0, {0, 6, 6, false}, {0, 9, 9, false}, 2, 3},
        TransferCase{"StretchedBand", 6, 9, 12, 5, 0, 0, {0, 6, 12, false}, {0, 9, 5, false}, 4, 5},
        TransferCase{"HalfSize", 32, 24, 18, 14, 1, 1, {0, 32, 16, false}, {0, 24, 12, false}},
        TransferCase{"ShrunkByWholeFactorsAndClipped", 30, 20, 8, 8, -2, -1, {0, 30, 10, false}, {0, 20, 10, false}},
        TransferCase{"ShrunkByOddFactors", 37, 23, 12, 10, 0, 0, {0, 37, 11, false}, {0, 23, 9, false}},
        TransferCase{"Enlarged", 5, 4, 17, 13, 0, 0, {0, 5, 17, false}, {0, 4, 13, false}},
        TransferCase{"WidenedAndFlattened", 9, 20, 23, 6, 0, 0, {0, 9, 23, false}, {0, 20, 6, false}},
        TransferCase{"ShrunkAndClipped", 40, 30, 10, 8, -4, -3, {2, 36, 14, false}, {1, 27, 11, false}},
        TransferCase{"MirroredColumns", 11, 6, 7, 6, 0, 0, {0, 11, 7, true}, {0, 6, 6, false}},
        TransferCase{"MirroredRows", 6, 11, 6, 15, 0, 0, {0, 6, 6, false}, {0, 11, 15, true}},
        TransferCase{"MirroredAndClipped", 12, 12, 9, 9, -2, 3, {-1, 13, 10, true}, {2, 9, 8, true}},
        TransferCase{"ManyColumnsIntoFew", 200, 3, 3, 2, 0, 0, {0, 200, 3, false}, {0, 3, 2, false}},
        TransferCase{"OnePixel", 1, 1, 1, 1, 0, 0, {0, 1, 1, false}, {0, 1, 1, false}},
        // Lengths without a common factor, far beyond a small picture: the
        // box filter's sums no longer fit in 32 bits.
        TransferCase{"SumsWiderThan32Bits", 3, 2, 4, 3, 0, 0, {0, 4099, 4097, false}, {0, 4099, 4097, false}},
        TransferCase{"LargerPictureAtHalfSize", 128, 96, 64, 48, 0, 0, {0, 128, 64, false}, {0, 96, 48, false}}),
    kestrel::testing::named_cases::byName<TransferCase>);

}  // namespace
