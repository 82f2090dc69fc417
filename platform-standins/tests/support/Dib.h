// Pictures for GDI tests, written as rows of letters: each letter stands for
// one colour, so expected results read as small images. '.' is the
// background of targets, a dark colour no source draws with, so a transfer
// that writes where it should not (black, say) shows.
#pragma once

#include <gtest/gtest.h>
#include <winapi/windows.h>

#include <string>
#include <vector>

namespace kestrel::testing::dib {

using Picture = std::vector<std::string>;

// The colour of a letter of a picture: 'A' to 'P', and '.' for the background.
RGBQUAD colorOf(char letter);
// The letter of a colour, '?' for a colour that has none.
char letterOf(RGBQUAD color);
// Every colour a picture can hold, the background first: the palette of
// 8-bit targets.
std::vector<RGBQUAD> letterPalette();

// A DIB in memory holding `picture`: a BITMAPINFO with its colour table and
// the bits, in the given format. An 8-bit DIB's colour table lists the
// picture's colours in an order unlike the targets' palette, so a copy that
// moved indexes instead of colours shows.
class Dib {
 public:
  Dib(const Picture& picture, int bitCount, bool topDown);

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header_.data()); }
  const void* bits() const { return bits_.data(); }
  // Where scan line `scan` (in memory order) starts, for banded transfers.
  const void* scanLine(int scan) const { return bits_.data() + static_cast<size_t>(scan) * stride_; }

 private:
  std::vector<BYTE> header_;
  std::vector<BYTE> bits_;
  int stride_ = 0;
};

// A DIB section selected into a memory DC, all background; released with
// the object. Reads back as a picture.
class Target {
 public:
  Target(int width, int height, int bitCount, bool topDown);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  RGBQUAD at(int x, int y) const;
  Picture picture() const;

 private:
  int width_, height_, bitCount_, stride_;
  bool topDown_;
  std::vector<RGBQUAD> palette_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  BYTE* bits_ = nullptr;
};

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};

  DibInfo(int width, int height, int bitCount, const std::vector<RGBQUAD>& table = {});
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Whether two pixel buffers hold the same bytes; when not, where the first
// difference is (rather than every byte of both).
::testing::AssertionResult sameBytes(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected);

}  // namespace kestrel::testing::dib
