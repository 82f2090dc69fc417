#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <string>

#include "Dib.h"
#include "NamedCases.h"

namespace {

using kestrel::testing::named_cases::operator<<;

using kestrel::testing::dib::DibInfo;

class GdiObjectTest : public ::testing::Test {
 protected:
  // The counts are a baseline, not expected to be zero, so objects alive before the test do not
  // fail it.
  void SetUp() override {
    dcsBefore = StandinLiveDcCount();
    bitmapsBefore = StandinLiveBitmapCount();
  }
  void TearDown() override {
    EXPECT_EQ(StandinLiveDcCount(), dcsBefore) << "DCs leaked";
    EXPECT_EQ(StandinLiveBitmapCount(), bitmapsBefore) << "bitmaps leaked";
  }

  // The caller owns the returned bitmap. A negative height makes the rows top-down, and only 8-bit
  // sections get a palette.
  HBITMAP section(int width, int height, int bitCount, void** bits = nullptr) {
    DibInfo info(width, height, bitCount,
                 bitCount == 8 ? kestrel::testing::dib::letterPalette() : std::vector<RGBQUAD>{});
    void* ignored = nullptr;
    return CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, bits ? bits : &ignored, nullptr, 0);
  }

  int dcsBefore = 0, bitmapsBefore = 0;
};

// As on Windows, a bitmap is in at most one DC at a time.
TEST_F(GdiObjectTest, BitmapIsSelectedInOneDcAtATime) {
  HBITMAP bitmap = section(2, 2, 24);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, nullptr) << "a new DC holds the stock bitmap";
  // A refused selection must leave `second` with its stock bitmap, which the later successful
  // selection returns.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is changes nothing";
  EXPECT_EQ(SelectObject(first, stock), bitmap);
  // The result equals the handle that came out of `first`: both DCs hold the same stock bitmap, so
  // the one-DC limit does not apply to it.
  EXPECT_EQ(SelectObject(second, bitmap), stock);
  EXPECT_EQ(SelectObject(second, stock), bitmap);
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiObjectTest, SelectedBitmapCannotBeDeletedButOutlivesItsDc) {
  HBITMAP bitmap = section(2, 2, 32);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  // The refusal must leave the bitmap usable, since it is selected again below.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(other, bitmap), nullptr) << "deleting the DC let the bitmap go";
  // The bitmap is still selected here; deleting the DC releases it, so the next deletion succeeds.
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
}

TEST_F(GdiObjectTest, InvalidHandlesFail) {
  HDC notADc = reinterpret_cast<HDC>(0x5555);
  EXPECT_EQ(CreateCompatibleDC(notADc), nullptr);
  EXPECT_EQ(SelectObject(notADc, nullptr), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x5555)), nullptr);
  // A live DC is not accepted as an object to delete, and it stays valid for DeleteDC.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc)));
  DeleteDC(dc);
  // The handle is now stale; 0 is the failure result, not a stretch mode.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), 0);
  EXPECT_EQ(GetStretchBltMode(dc), 0);
}

TEST_F(GdiObjectTest, SectionBitsStartZeroedInRowsOfFourByteMultiples) {
  void* bits = nullptr;
  HBITMAP bitmap = section(3, -2, 24, &bits);
  ASSERT_NE(bitmap, nullptr);
  const BYTE* bytes = static_cast<const BYTE*>(bits);
  for (int i = 0; i < 2 * 12; ++i) ASSERT_EQ(bytes[i], 0) << i;

  // Top-down: the second row starts 12 bytes in (9 bytes padded to 12).
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RGBQUAD color = kestrel::testing::dib::colorOf('C');
  // An RGBQUAD has the byte order of a 32-bit pixel, so `color` alone serves as a 1x1 source
  // image.
  DibInfo one(1, 1, 32);
  SetDIBitsToDevice(dc, 0, 1, 1, 1, 0, 0, 0, 1, &color, one.info(), DIB_RGB_COLORS);
  EXPECT_EQ(bytes[12], color.rgbBlue);
  EXPECT_EQ(bytes[13], color.rgbGreen);
  EXPECT_EQ(bytes[14], color.rgbRed);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

struct SectionRefusal {
  const char* name;
  int width, height;
  WORD bitCount;
  DWORD compression;
  UINT usage;
  bool withSection;
};

// Deriving from the fixture applies its leak check to refused creations too.
class SectionRefusalTest : public GdiObjectTest, public ::testing::WithParamInterface<SectionRefusal> {};

TEST_P(SectionRefusalTest, RefusesAndClearsTheBitsPointer) {
  const SectionRefusal& c = GetParam();
  DibInfo info(c.width, c.height, c.bitCount);
  info.header.biCompression = c.compression;
  // Starts non-null, so that a null afterwards proves the call cleared it.
  void* bits = &info;
  int mapping = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, info.info(), c.usage, &bits, c.withSection ? &mapping : nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

// Each case departs from an acceptable request in one respect, so its refusal has one cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionRefusalTest,
    ::testing::Values(SectionRefusal{"SixteenBits", 2, 2, 16, BI_RGB, DIB_RGB_COLORS, false},
                      SectionRefusal{"FourBits", 2, 2, 4, BI_RGB, DIB_RGB_COLORS, false},
                      SectionRefusal{"Bitfields", 2, 2, 32, 3 /* BI_BITFIELDS */, DIB_RGB_COLORS, false},
                      SectionRefusal{"PaletteIndexes", 2, 2, 8, BI_RGB, 1 /* DIB_PAL_COLORS */, false},
                      SectionRefusal{"ZeroWidth", 0, 2, 24, BI_RGB, DIB_RGB_COLORS, false},
                      SectionRefusal{"ZeroHeight", 2, 0, 24, BI_RGB, DIB_RGB_COLORS, false},
                      SectionRefusal{"FileMapping", 2, 2, 24, BI_RGB, DIB_RGB_COLORS, true}),
    kestrel::testing::named_cases::byName<SectionRefusal>);

TEST_F(GdiObjectTest, StretchModeStartsAsBlackOnWhiteAndTakesOnlyKnownModes) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), HALFTONE);
  // The known modes run from 1 to 4, so 0 and 5 probe both edges; neither may change the current
  // mode.
  EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
  EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
  EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
  DeleteDC(dc);
}

// Changing the colour table changes what the indexes show.
TEST_F(GdiObjectTest, ColourTableOfTheSelectedSectionReadsAndWrites) {
  void* bits = nullptr;
  HBITMAP indexed = section(1, 1, 8, &bits);
  // Entry 0 is black and the letters follow from 1, so index 2 is 'B' and index 16 is 'P'.
  static_cast<BYTE*>(bits)[0] = 2;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, indexed);
  RGBQUAD table[256];
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 17u);  // black and the 16 letters
  EXPECT_EQ(kestrel::testing::dib::letterOf(table[2]), 'B');
  // Ten entries are asked for from 16, but the table ends at 17, so one is returned.
  EXPECT_EQ(GetDIBColorTable(dc, 16, 10, table), 1u);
  EXPECT_EQ(kestrel::testing::dib::letterOf(table[0]), 'P');

  RGBQUAD red{0, 0, 255, 0};
  EXPECT_EQ(SetDIBColorTable(dc, 2, 1, &red), 1u);
  GetDIBColorTable(dc, 2, 1, table);
  EXPECT_EQ(table[0].rgbRed, 255);
  // Index 17 is just past the end: writing there fails and does not grow the table.
  EXPECT_EQ(SetDIBColorTable(dc, 17, 1, &red), 0u);

  HBITMAP trueColor = section(1, 1, 24);
  // This also takes `indexed` out of the DC; a 24-bit section has no colour table to read.
  SelectObject(dc, trueColor);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 1, table), 0u);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(indexed);
  DeleteObject(trueColor);
}

}  // namespace
