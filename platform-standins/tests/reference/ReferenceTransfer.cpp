#include "ReferenceTransfer.h"

#include <algorithm>
#include <vector>

#include "PaletteMatcher.h"

namespace kestrel::testing::reference {
namespace {

using namespace standin::gdi;

// An 8-bit pixel's colour from the table, black past its end as GDI shows
// it; 24- and 32-bit pixels are blue, green, red and a fourth byte.
RGBQUAD readPixel(const DibFormat& format, const uint8_t* row, int x) {
  switch (format.bitCount) {
    case 8: {
      int index = row[x];
      return index < format.colorCount ? format.colors[index] : RGBQUAD{0, 0, 0, 0};
    }
    case 24: {
      const uint8_t* p = row + 3 * x;
      return RGBQUAD{p[0], p[1], p[2], 0};
    }
    default: {
      const uint8_t* p = row + 4 * x;
      return RGBQUAD{p[0], p[1], p[2], p[3]};
    }
  }
}

void writePixel(const DibFormat& format, uint8_t* row, int x, RGBQUAD color, PaletteMatcher& palette) {
  switch (format.bitCount) {
    case 8:
      row[x] = palette.match(color);
      break;
    case 24: {
      uint8_t* p = row + 3 * x;
      p[0] = color.rgbBlue;
      p[1] = color.rgbGreen;
      p[2] = color.rgbRed;
      break;
    }
    default: {
      uint8_t* p = row + 4 * x;
      p[0] = color.rgbBlue;
      p[1] = color.rgbGreen;
      p[2] = color.rgbRed;
      p[3] = color.rgbReserved;
      break;
    }
  }
}

uint8_t average(int64_t sum, int64_t weight) { return static_cast<uint8_t>((sum + weight / 2) / weight); }

// Which source positions feed each of the destination positions first..end-1
// of a mapping, with their weights. Positions outside the source image are
// left out; a destination position with none left is not drawn.
class AxisSampling {
 public:
  struct Tap {
    int source;
    int64_t weight;
  };

  AxisSampling(const AxisMapping& mapping, int64_t first, int64_t end, Filter filter);

  int length() const { return static_cast<int>(first_.size()) - 1; }
  const Tap* begin(int position) const { return taps_.data() + first_[position]; }
  const Tap* end(int position) const { return taps_.data() + first_[position + 1]; }

 private:
  void addNearest(const AxisMapping& m, int64_t j);
  void addBox(const AxisMapping& m, int64_t j);
  void add(int64_t source, int64_t weight, int sourceLimit);

  std::vector<Tap> taps_;
  std::vector<int> first_{0};
};

AxisSampling::AxisSampling(const AxisMapping& m, int64_t first, int64_t end, Filter filter) {
  for (int64_t i = first; i < end; ++i) {
    int64_t j = m.mirrored ? m.destinationLength - 1 - i : i;
    if (filter == Filter::Box)
      addBox(m, j);
    else
      addNearest(m, j);
    first_.push_back(static_cast<int>(taps_.size()));
  }
}

void AxisSampling::addNearest(const AxisMapping& m, int64_t j) {
  add(m.sourceStart + (2 * j + 1) * m.sourceLength / (2 * m.destinationLength), 1, m.sourceLimit);
}

// Destination position j covers the source span [j, j + 1) * sourceLength /
// destinationLength; in units of 1 / destinationLength source positions that
// is [j * sourceLength, (j + 1) * sourceLength), and source position k covers
// [k, k + 1) * destinationLength.
void AxisSampling::addBox(const AxisMapping& m, int64_t j) {
  const int64_t unit = m.destinationLength;
  int64_t spanStart = j * m.sourceLength, spanEnd = spanStart + m.sourceLength;
  // Only the source positions inside the image can contribute.
  int64_t k = std::max(spanStart / unit, -m.sourceStart);
  int64_t kEnd = std::min((spanEnd + unit - 1) / unit, m.sourceLimit - m.sourceStart);
  for (; k < kEnd; ++k)
    add(m.sourceStart + k, std::min(spanEnd, (k + 1) * unit) - std::max(spanStart, k * unit), m.sourceLimit);
}

void AxisSampling::add(int64_t source, int64_t weight, int sourceLimit) {
  if (source >= 0 && source < sourceLimit && weight > 0) taps_.push_back({static_cast<int>(source), weight});
}

// The positions of [origin, origin + length) that lie in [0, limit), as
// offsets from origin.
std::pair<int64_t, int64_t> visibleRange(int64_t origin, int64_t length, int limit) {
  int64_t first = std::max<int64_t>(0, -origin), end = std::min<int64_t>(length, limit - origin);
  return {first, std::max(first, end)};
}

}  // namespace

void transfer(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const AxisMapping& columnMapping,
              const AxisMapping& rowMapping, Filter filter) {
  const DibFormat& out = target.format;
  auto [firstColumn, endColumn] = visibleRange(x, columnMapping.destinationLength, out.width);
  auto [firstRow, endRow] = visibleRange(y, rowMapping.destinationLength, out.height);
  AxisSampling columns(columnMapping, firstColumn, endColumn, filter);
  AxisSampling rows(rowMapping, firstRow, endRow, filter);
  PaletteMatcher palette(out);
  for (int j = 0; j < rows.length(); ++j) {
    int targetY = static_cast<int>(y + firstRow + j);
    uint8_t* targetRow = target.bits.get() + static_cast<size_t>(out.storedRow(targetY)) * out.stride;
    for (int i = 0; i < columns.length(); ++i) {
      int64_t blue = 0, green = 0, red = 0, reserved = 0, weight = 0;
      for (const AxisSampling::Tap* row = rows.begin(j); row != rows.end(j); ++row) {
        const uint8_t* sourceRow = source.row(row->source);
        if (!sourceRow) continue;
        for (const AxisSampling::Tap* column = columns.begin(i); column != columns.end(i); ++column) {
          RGBQUAD color = readPixel(source.format, sourceRow, column->source);
          int64_t w = row->weight * column->weight;
          blue += w * color.rgbBlue;
          green += w * color.rgbGreen;
          red += w * color.rgbRed;
          reserved += w * color.rgbReserved;
          weight += w;
        }
      }
      if (weight == 0) continue;
      RGBQUAD color{average(blue, weight), average(green, weight), average(red, weight), average(reserved, weight)};
      writePixel(out, targetRow, static_cast<int>(x + firstColumn + i), color, palette);
    }
  }
}

}  // namespace kestrel::testing::reference
