/*
 * Turns pictures written as letters into DIBs and DIB sections, and reads the sections back as
 * letters. A source's letters become colours through colorOf and bytes through putPixel; once GDI
 * has drawn into a Target, at() fetches each pixel and letterOf turns its colour back into a
 * letter. Both classes build their header with DibInfo and size rows with strideOf, so sources and
 * targets agree on the layout.
 */
#include "Dib.h"

#include <algorithm>
#include <cstring>

namespace kestrel::testing::dib {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOP";

bool same(RGBQUAD a, RGBQUAD b) { return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue; }

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which round up to 3
// words, 12 bytes.
int strideOf(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

void putPixel(BYTE* row, int x, int bitCount, RGBQUAD color, BYTE index) {
  switch (bitCount) {
    case 8:
      row[x] = index;
      break;
    case 24:
      row[3 * x] = color.rgbBlue, row[3 * x + 1] = color.rgbGreen, row[3 * x + 2] = color.rgbRed;
      break;
    default:
      std::memcpy(row + 4 * x, &color, 4);
      break;
  }
}

}  // namespace

RGBQUAD colorOf(char letter) {
  if (letter == '.') return {3, 2, 1, 0};
  int i = static_cast<int>(std::strchr(kLetters, letter) - kLetters);
  // Green carries the high two bits of i and red the low two, so no two letters share a colour.
  // 'G' is i = 6: blue 140, green 95, red 175.
  return {BYTE(200 - 10 * i), BYTE((i >> 2) * 80 + 15), BYTE((i & 3) * 80 + 15), 0};
}

char letterOf(RGBQUAD color) {
  if (same(color, colorOf('.'))) return '.';
  for (const char* letter = kLetters; *letter; ++letter)
    if (same(color, colorOf(*letter))) return *letter;
  return '?';
}

std::vector<RGBQUAD> letterPalette() {
  // The background has to be entry 0: Target does not fill 8-bit sections and counts on index 0
  // reading as '.'.
  std::vector<RGBQUAD> palette{colorOf('.')};
  for (const char* letter = kLetters; *letter; ++letter) palette.push_back(colorOf(*letter));
  return palette;
}

DibInfo::DibInfo(int width, int height, int bitCount, const std::vector<RGBQUAD>& table) {
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  header.biCompression = BI_RGB;
  header.biClrUsed = static_cast<DWORD>(table.size());
  std::copy(table.begin(), table.end(), colors);
}

Dib::Dib(const Picture& picture, int bitCount, bool topDown) {
  int height = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
  std::string letters;
  // Each new letter goes to the front, so the table runs in reverse order of first appearance:
  // rows "AB" and "CA" give "CBA", where A is index 2, though it is entry 1 of letterPalette.
  for (const std::string& row : picture)
    for (char c : row)
      if (letters.find(c) == std::string::npos) letters.insert(letters.begin(), c);
  std::vector<RGBQUAD> table;
  if (bitCount == 8)
    for (char c : letters) table.push_back(colorOf(c));
  DibInfo info(width, topDown ? -height : height, bitCount, table);
  header_.resize(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD));
  // DibInfo holds the colours right behind the header, so one copy of its first bytes takes the
  // header and just the entries in use.
  std::memcpy(header_.data(), &info, header_.size());
  stride_ = strideOf(width, bitCount);
  bits_.assign(static_cast<size_t>(stride_) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Row 0 of the picture is the top one, which a bottom-up DIB stores last.
    BYTE* row = bits_.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * stride_;
    for (int x = 0; x < width; ++x) {
      char c = picture[y][x];
      putPixel(row, x, bitCount, colorOf(c), static_cast<BYTE>(letters.find(c)));
    }
  }
}

Target::Target(int width, int height, int bitCount, bool topDown)
    : width_(width), height_(height), bitCount_(bitCount), stride_(strideOf(width, bitCount)), topDown_(topDown) {
  if (bitCount == 8) palette_ = letterPalette();
  DibInfo info(width, topDown ? -height : height, bitCount, palette_);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<BYTE*>(bits);
  dc_ = CreateCompatibleDC(nullptr);
  previous_ = SelectObject(dc_, bitmap_);
  // 8-bit targets start as index 0, the background.
  for (int y = 0; y < height && bitCount != 8; ++y)
    for (int x = 0; x < width; ++x) putPixel(bits_ + static_cast<size_t>(y) * stride_, x, bitCount, colorOf('.'), 0);
}

Target::~Target() {
  // The bitmap leaves the DC before it is deleted, as GDI does not delete a bitmap that is still
  // selected.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

RGBQUAD Target::at(int x, int y) const {
  const BYTE* row = bits_ + static_cast<size_t>(topDown_ ? y : height_ - 1 - y) * stride_;
  switch (bitCount_) {
    case 8:
      return palette_[row[x]];
    case 24:
      return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    default:
      return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
}

Picture Target::picture() const {
  Picture rows(height_, std::string(width_, ' '));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) rows[y][x] = letterOf(at(x, y));
  return rows;
}

::testing::AssertionResult sameBytes(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size() << " were expected";
  // This form of mismatch reads as many bytes of expected as actual has, hence the size check
  // first.
  auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (a == actual.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "byte " << (a - actual.begin()) << " is " << int(*a) << ", expected "
                                       << int(*e);
}

}  // namespace kestrel::testing::dib
