// The transfer works a row at a time. Each axis is mapped once per call: the
// source column (or row) under every destination one for nearest-neighbour,
// the source positions and integer weights under it for the box filter. Rows
// of the same format that map one to one are copied whole; every other row
// converts pixel by pixel through code made for its pair of formats.
//
// Each destination pixel is the weighted average of the source pixels under
// it, rounded half up, which is what the 64-bit per-pixel pipeline this
// replaced gave: the weights of an axis are divided by their common factor,
// which leaves every average as it was, so that all sums of a picture of
// ordinary size fit in 32 bits, and the division by a picture's usual weight
// is a multiplication by its reciprocal.
#include "DibTransfer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "PaletteMatcher.h"

namespace standin::gdi {
namespace {

// ---- one axis -------------------------------------------------------------

// The positions of [origin, origin + length) that lie in [0, limit), as
// offsets from origin.
std::pair<int64_t, int64_t> visibleRange(int64_t origin, int64_t length, int limit) {
  int64_t first = std::max<int64_t>(0, -origin), end = std::min<int64_t>(length, limit - origin);
  // A rectangle wholly outside gives an empty range instead of an end before its start.
  return {first, std::max(first, end)};
}

// The destination position `i` counted along the mapping's own direction.
int64_t alongMapping(const AxisMapping& m, int64_t i) { return m.mirrored ? m.destinationLength - 1 - i : i; }

// Nearest-neighbour: the source position under the centre of each visible
// destination position, or -1 where that lies outside the source image.
std::vector<int> nearestPositions(const AxisMapping& m, int64_t first, int64_t end) {
  std::vector<int> positions(static_cast<size_t>(end - first), -1);
  if (m.sourceLength == m.destinationLength && !m.mirrored) {
    // Unscaled, destination position i shows source position start + i.
    const int64_t inFirst = std::max(first, -m.sourceStart);
    const int64_t inEnd = std::min(end, m.sourceLimit - m.sourceStart);
    for (int64_t i = inFirst; i < inEnd; ++i)
      positions[static_cast<size_t>(i - first)] = static_cast<int>(m.sourceStart + i);
    return positions;
  }
  for (int64_t i = first; i < end; ++i) {
    int64_t j = alongMapping(m, i);
    int64_t source = m.sourceStart + (2 * j + 1) * m.sourceLength / (2 * m.destinationLength);
    if (source >= 0 && source < m.sourceLimit) positions[static_cast<size_t>(i - first)] = static_cast<int>(source);
  }
  return positions;
}

// Box filter: which source positions feed each visible destination position,
// with their weights. Destination position j covers the source span
// [j, j + 1) * sourceLength / destinationLength; in units of g /
// destinationLength source positions (g the two lengths' greatest common
// divisor) that is [j, j + 1) * sourceLength / g, and source position k
// covers [k, k + 1) * destinationLength / g. Positions outside the source
// image are left out; a destination position with none left is not drawn.
class BoxTaps {
 public:
  struct Tap {
    int source;
    uint32_t weight;
  };

  BoxTaps(const AxisMapping& m, int64_t first, int64_t end) {
    const int64_t common = std::gcd(m.sourceLength, m.destinationLength);
    const int64_t span = m.sourceLength / common, unit = m.destinationLength / common;
    for (int64_t i = first; i < end; ++i) {
      int64_t spanStart = alongMapping(m, i) * span, spanEnd = spanStart + span;
      int64_t k = std::max(spanStart / unit, -m.sourceStart);
      int64_t kEnd = std::min((spanEnd + unit - 1) / unit, m.sourceLimit - m.sourceStart);
      uint32_t sum = 0;
      for (; k < kEnd; ++k) {
        int64_t weight = std::min(spanEnd, (k + 1) * unit) - std::max(spanStart, k * unit);
        if (weight <= 0) continue;
        taps_.push_back({static_cast<int>(m.sourceStart + k), static_cast<uint32_t>(weight)});
        sum += static_cast<uint32_t>(weight);
      }
      first_.push_back(static_cast<int>(taps_.size()));
      sums_.push_back(sum);
      largestSum_ = std::max<uint64_t>(largestSum_, sum);
    }
    findRegularLayout();
  }

  int length() const { return static_cast<int>(sums_.size()); }
  const Tap* begin(int position) const { return taps_.data() + first_[position]; }
  const Tap* end(int position) const { return taps_.data() + first_[position + 1]; }
  // The weights of one position together; 0 when nothing feeds it.
  uint32_t sum(int position) const { return sums_[position]; }
  uint64_t largestSum() const { return largestSum_; }
  bool empty() const { return taps_.empty(); }
  // The source positions any tap takes: firstSource() to endSource() - 1.
  int firstSource() const { return firstSource_; }
  int endSource() const { return endSource_; }
  // N when position i takes exactly the N source positions from
  // firstSource() + i * N on, each with weight 1, as a shrink by a whole
  // factor does; 0 otherwise.
  int regularCount() const { return regularCount_; }

 private:
  void findRegularLayout() {
    if (taps_.empty()) return;
    auto [lowest, highest] =
        std::minmax_element(taps_.begin(), taps_.end(), [](const Tap& a, const Tap& b) { return a.source < b.source; });
    firstSource_ = lowest->source;
    endSource_ = highest->source + 1;
    const int count = first_[1];
    for (int i = 0; i < length(); ++i) {
      if (first_[i + 1] - first_[i] != count) return;
      for (int k = 0; k < count; ++k) {
        const Tap& tap = taps_[first_[i] + k];
        if (tap.weight != 1 || tap.source != firstSource_ + i * count + k) return;
      }
    }
    regularCount_ = count;
  }

  std::vector<Tap> taps_;
  std::vector<int> first_{0};
  std::vector<uint32_t> sums_;
  uint64_t largestSum_ = 0;
  int firstSource_ = 0, endSource_ = 0;
  int regularCount_ = 0;
};

// ---- pixels of one format -------------------------------------------------

// Reads pixels of a source of `Bits` bits: 8-bit ones through the whole index
// range, indexes past the colour table black, as GDI shows them.
template <int Bits>
class PixelReader {
 public:
  explicit PixelReader(const DibFormat& format) {
    if constexpr (Bits == 8)
      for (int i = 0; i < 256; ++i) table_[i] = i < format.colorCount ? format.colors[i] : RGBQUAD{0, 0, 0, 0};
  }

  const RGBQUAD& colour(uint8_t index) const { return table_[index]; }

  RGBQUAD operator()(const uint8_t* row, int x) const {
    if constexpr (Bits == 8) {
      return table_[row[x]];
    } else if constexpr (Bits == 24) {
      const uint8_t* p = row + 3 * x;
      return RGBQUAD{p[0], p[1], p[2], 0};
    } else {
      RGBQUAD color;
      std::memcpy(&color, row + 4 * x, 4);
      return color;
    }
  }

 private:
  RGBQUAD table_[Bits == 8 ? 256 : 1];
};

// Writes pixels into a target of `Bits` bits; an 8-bit target takes the
// palette entry closest to each colour.
template <int Bits>
class PixelWriter {
 public:
  explicit PixelWriter(const DibFormat& format) : palette_(format) {}

  void operator()(uint8_t* row, int x, RGBQUAD color) {
    if constexpr (Bits == 8) {
      row[x] = palette_.match(color);
    } else if constexpr (Bits == 24) {
      uint8_t* p = row + 3 * x;
      p[0] = color.rgbBlue;
      p[1] = color.rgbGreen;
      p[2] = color.rgbRed;
    } else {
      std::memcpy(row + 4 * x, &color, 4);
    }
  }

 private:
  PaletteMatcher palette_;
};

uint8_t* targetRow(DibSection& target, int64_t y) {
  const DibFormat& format = target.format;
  return target.bits.get() + static_cast<size_t>(format.storedRow(static_cast<int>(y))) * format.stride;
}

// ---- nearest-neighbour ----------------------------------------------------

// The destination columns whose centres fall in the source image form one run,
// as the source column moves one way along the destination.
struct ColumnRun {
  int first = 0;  // offset of the run's first column among the visible ones
  std::vector<int> sources;
  bool contiguous = false;  // source columns sources[0], sources[0] + 1, ...

  explicit ColumnRun(const std::vector<int>& positions) {
    auto isIn = [](int source) { return source >= 0; };
    auto begin = std::find_if(positions.begin(), positions.end(), isIn);
    auto end = std::find_if_not(begin, positions.end(), isIn);
    first = static_cast<int>(begin - positions.begin());
    sources.assign(begin, end);
    contiguous = true;
    for (size_t k = 1; k < sources.size() && contiguous; ++k) contiguous = sources[k] == sources[0] + int(k);
  }
};

template <int SourceBits, int TargetBits>
void nearest(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const std::vector<int>& columns,
             const std::vector<int>& rows) {
  const ColumnRun run(columns);
  if (run.sources.empty()) return;
  const PixelReader<SourceBits> read(source.format);
  PixelWriter<TargetBits> write(target.format);
  const int firstColumn = static_cast<int>(x) + run.first;
  const int count = static_cast<int>(run.sources.size());
  // Same bytes on both sides: a row is one copy.
  const bool copyRows = run.contiguous && SourceBits == TargetBits && SourceBits != 8;
  constexpr size_t bytes = TargetBits / 8;
  const size_t runBytes = static_cast<size_t>(count) * bytes;
  const uint8_t* lastRun = nullptr;  // the run of the row drawn last, and its source row
  int lastSource = -1;
  for (size_t j = 0; j < rows.size(); ++j) {
    const uint8_t* from = rows[j] < 0 ? nullptr : source.row(rows[j]);
    if (!from) continue;
    uint8_t* to = targetRow(target, y + static_cast<int64_t>(j)) + static_cast<size_t>(firstColumn) * bytes;
    if (copyRows) {
      std::memcpy(to, from + static_cast<size_t>(run.sources[0]) * bytes, runBytes);
    } else if (rows[j] == lastSource) {
      // Enlarged, a source row shows in several target rows: the next is a
      // copy of the one before.
      std::memcpy(to, lastRun, runBytes);
    } else {
      for (int k = 0; k < count; ++k) write(to, k, read(from, run.sources[k]));
    }
    lastRun = to;
    lastSource = rows[j];
  }
}

// ---- box filter -----------------------------------------------------------

// Rounds sum / divisor half up. Unsigned 32-bit sums divide by a shift for
// a power of two, else by multiplying with the divisor's reciprocal and
// correcting the one unit it can fall short; wider sums divide plainly.
template <typename Sum>
class RoundedDivision {
 public:
  RoundedDivision() = default;
  explicit RoundedDivision(Sum divisor) : divisor_(divisor), half_(divisor / 2) {
    if constexpr (sizeof(Sum) == 4) {
      if ((divisor & (divisor - 1)) == 0)
        while ((Sum{1} << shift_) < divisor) ++shift_;
      else
        reciprocal_ = static_cast<uint32_t>((uint64_t{1} << 32) / divisor);
    }
  }

  uint8_t operator()(Sum sum) const {
    Sum n = sum + half_;
    if constexpr (sizeof(Sum) == 4) {
      if (reciprocal_ == 0) return static_cast<uint8_t>(n >> shift_);  // a power of two
      // reciprocal = floor(2^32 / d) makes the estimate floor(n / d) or one less.
      uint32_t quotient = static_cast<uint32_t>((uint64_t{n} * reciprocal_) >> 32);
      if (n - quotient * divisor_ >= divisor_) ++quotient;
      return static_cast<uint8_t>(quotient);
    } else {
      return static_cast<uint8_t>(n / divisor_);
    }
  }

 private:
  Sum divisor_ = 1;
  Sum half_ = 0;
  int shift_ = 0;
  uint32_t reciprocal_ = 0;
};

// Channels the box filter averages: blue, green, red, and the fourth byte
// only where it can be other than 0 and the target keeps it.
template <int SourceBits, int TargetBits>
constexpr int kBoxChannels = TargetBits == 32 && SourceBits != 24 ? 4 : 3;

// The sums of one destination pixel's channels, kept apart by name so that
// they stay in registers.
template <typename Sum, int Channels>
struct Totals {
  Sum blue = 0, green = 0, red = 0, reserved = 0;

  template <typename Value>
  void add(const Value* channels) {
    blue += channels[0];
    green += channels[1];
    red += channels[2];
    if constexpr (Channels == 4) reserved += channels[3];
  }
  template <typename Value>
  void add(const Value* channels, Sum weight) {
    blue += weight * channels[0];
    green += weight * channels[1];
    red += weight * channels[2];
    if constexpr (Channels == 4) reserved += weight * channels[3];
  }
  // `average` turns a sum into its channel's mean.
  template <typename Average>
  RGBQUAD averaged(const Average& average) const {
    return {average(blue), average(green), average(red), Channels == 4 ? average(reserved) : uint8_t{0}};
  }
};

// The box filter sums each destination row's source rows first, column by
// column over the bytes as they lie (8-bit pixels turned into their colours
// first), and then the columns of those sums under each destination pixel.
template <int SourceBits, int TargetBits, typename Sum>
void box(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const BoxTaps& columns,
         const BoxTaps& rows) {
  constexpr int bytes = SourceBits == 24 ? 3 : 4;  // per source pixel summed
  constexpr int channels = kBoxChannels<SourceBits, TargetBits>;
  if (columns.empty()) return;
  const PixelReader<SourceBits> read(source.format);
  PixelWriter<TargetBits> write(target.format);
  const int width = columns.length();
  const int firstSource = columns.firstSource();
  const size_t spanBytes = static_cast<size_t>(columns.endSource() - firstSource) * bytes;
  std::vector<uint8_t> colours(SourceBits == 8 ? spanBytes : 0);
  std::vector<Sum> down(spanBytes);  // the source rows' weighted sums, byte by byte
  std::vector<RoundedDivision<Sum>> divisions(static_cast<size_t>(width));
  Sum divisionsRowWeight = 0;  // the row weight `divisions` were made for
  const int regular = columns.regularCount();
  for (int j = 0; j < rows.length(); ++j) {
    Sum rowWeight = 0;
    for (const BoxTaps::Tap* row = rows.begin(j); row != rows.end(j); ++row) {
      const uint8_t* from = source.row(row->source);
      if (!from) continue;
      if constexpr (SourceBits == 8) {
        for (int k = 0; k < columns.endSource() - firstSource; ++k)
          std::memcpy(&colours[static_cast<size_t>(k) * 4], &read.colour(from[firstSource + k]), 4);
        from = colours.data();
      } else {
        from += static_cast<size_t>(firstSource) * bytes;
      }
      const Sum weight = row->weight;
      if (rowWeight == 0 && weight == 1)
        std::copy(from, from + spanBytes, down.begin());
      else if (rowWeight == 0)
        for (size_t b = 0; b < spanBytes; ++b) down[b] = weight * from[b];
      else if (weight == 1)
        for (size_t b = 0; b < spanBytes; ++b) down[b] += from[b];
      else
        for (size_t b = 0; b < spanBytes; ++b) down[b] += weight * from[b];
      rowWeight += weight;
    }
    if (rowWeight == 0) continue;
    // Rows in the picture's interior all weigh the same: the divisions are
    // made again only at its edges.
    if (rowWeight != divisionsRowWeight) {
      for (int i = 0; i < width; ++i) divisions[i] = RoundedDivision<Sum>(Sum{columns.sum(i)} * rowWeight);
      divisionsRowWeight = rowWeight;
    }
    uint8_t* to = targetRow(target, y + j);
    for (int i = 0; i < width; ++i) {
      if (columns.sum(i) == 0) continue;
      Totals<Sum, channels> total;
      if (regular) {
        const Sum* sums = &down[static_cast<size_t>(i) * regular * bytes];
        for (int k = 0; k < regular; ++k, sums += bytes) total.add(sums);
      } else {
        for (const BoxTaps::Tap* column = columns.begin(i); column != columns.end(i); ++column)
          total.add(&down[static_cast<size_t>(column->source - firstSource) * bytes], column->weight);
      }
      write(to, static_cast<int>(x) + i, total.averaged(divisions[i]));
    }
  }
}

// A shrink by whole factors both ways, N columns by M rows, all in the
// picture: each destination pixel is the plain mean of its N by M block, read
// straight from the source rows. `Across` and `Down` fix N and M for the
// compiler (halving, the usual shrink, unrolls whole); 0 takes them from the
// taps.
template <int SourceBits, int TargetBits, int Across, int Down>
void boxBlocks(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const BoxTaps& columns,
               const BoxTaps& rows) {
  constexpr int bytes = SourceBits / 8;
  constexpr int channels = kBoxChannels<SourceBits, TargetBits>;
  PixelWriter<TargetBits> write(target.format);
  const int across = Across ? Across : columns.regularCount(), down = Down ? Down : rows.regularCount();
  const RoundedDivision<uint32_t> division(static_cast<uint32_t>(across * down));
  // A block size the compiler knows divides by a constant.
  const auto average = [&division](uint32_t sum) {
    if constexpr (Across && Down) return static_cast<uint8_t>((sum + Across * Down / 2) / (Across * Down));
    return division(sum);
  };
  const size_t blockBytes = static_cast<size_t>(across) * bytes;
  // Each block row's next block; a fixed count of them lives in registers.
  std::vector<const uint8_t*> someLines(Down ? 0 : static_cast<size_t>(down));
  const uint8_t* fixedLines[Down ? Down : 1];
  const uint8_t** lines = Down ? fixedLines : someLines.data();
  for (int j = 0; j < rows.length(); ++j) {
    for (int r = 0; r < down; ++r)
      lines[r] = source.row(rows.firstSource() + j * down + r) + static_cast<size_t>(columns.firstSource()) * bytes;
    uint8_t* to = targetRow(target, y + j);
    for (int i = 0; i < columns.length(); ++i) {
      Totals<uint32_t, channels> total;
      for (int r = 0; r < down; ++r) {
        const uint8_t* p = lines[r];
        for (int k = 0; k < across; ++k, p += bytes) total.add(p);
        lines[r] += blockBytes;
      }
      write(to, static_cast<int>(x) + i, total.averaged(average));
    }
  }
}

// Halving both ways, the usual shrink, as plainly as it can be written:
// each channel the rounded mean of its four bytes, read through two row
// pointers, so that the loop keeps to the registers a 32-bit build has.
template <int SourceBits, int TargetBits>
void halve(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const BoxTaps& columns,
           const BoxTaps& rows) {
  constexpr int bytes = SourceBits / 8;
  constexpr bool reserved = kBoxChannels<SourceBits, TargetBits> == 4;
  PixelWriter<TargetBits> write(target.format);
  const size_t firstByte = static_cast<size_t>(columns.firstSource()) * bytes;
  for (int j = 0; j < rows.length(); ++j) {
    const uint8_t* upper = source.row(rows.firstSource() + 2 * j) + firstByte;
    const uint8_t* lower = source.row(rows.firstSource() + 2 * j + 1) + firstByte;
    uint8_t* to = targetRow(target, y + j);
    for (int i = 0; i < columns.length(); ++i, upper += 2 * bytes, lower += 2 * bytes) {
      const auto mean = [upper, lower](int c) {
        return static_cast<uint8_t>((upper[c] + upper[c + bytes] + lower[c] + lower[c + bytes] + 2) >> 2);
      };
      if constexpr (SourceBits == TargetBits) {
        // Each byte stored as it is made: nothing waits in a register.
        uint8_t* out = to + (static_cast<size_t>(x) + i) * bytes;
        out[0] = mean(0);
        out[1] = mean(1);
        out[2] = mean(2);
        if constexpr (bytes == 4) out[3] = mean(3);
      } else {
        write(to, static_cast<int>(x) + i, RGBQUAD{mean(0), mean(1), mean(2), reserved ? mean(3) : uint8_t{0}});
      }
    }
  }
}

template <int SourceBits, int TargetBits>
void boxBlocks(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const BoxTaps& columns,
               const BoxTaps& rows) {
  if (columns.regularCount() == 2 && rows.regularCount() == 2)
    halve<SourceBits, TargetBits>(source, target, x, y, columns, rows);
  else
    boxBlocks<SourceBits, TargetBits, 0, 0>(source, target, x, y, columns, rows);
}

bool allRowsPresent(const SourceDib& source, const BoxTaps& rows) {
  for (int y = rows.firstSource(); y < rows.endSource(); ++y)
    if (!source.row(y)) return false;
  return true;
}

template <int SourceBits, int TargetBits>
void box(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const BoxTaps& columns,
         const BoxTaps& rows) {
  if (columns.empty() || rows.empty()) return;
  // The largest sum is 255 times the largest weight, plus half a weight.
  const uint64_t largestWeight = columns.largestSum() * rows.largestSum();
  const bool fitsIn32Bits = largestWeight <= UINT32_MAX / 256;
  if (SourceBits != 8 && fitsIn32Bits && columns.regularCount() && rows.regularCount() && allRowsPresent(source, rows))
    boxBlocks<SourceBits, TargetBits>(source, target, x, y, columns, rows);
  else if (fitsIn32Bits)
    box<SourceBits, TargetBits, uint32_t>(source, target, x, y, columns, rows);
  else
    box<SourceBits, TargetBits, uint64_t>(source, target, x, y, columns, rows);
}

// ---- the formats ------------------------------------------------------------

template <int SourceBits, int TargetBits>
void transferAs(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const AxisMapping& columnMapping,
                const AxisMapping& rowMapping, Filter filter) {
  const DibFormat& out = target.format;
  auto [firstColumn, endColumn] = visibleRange(x, columnMapping.destinationLength, out.width);
  auto [firstRow, endRow] = visibleRange(y, rowMapping.destinationLength, out.height);
  if (firstColumn == endColumn || firstRow == endRow) return;
  if (filter == Filter::Box) {
    box<SourceBits, TargetBits>(source, target, x + firstColumn, y + firstRow,
                                BoxTaps(columnMapping, firstColumn, endColumn), BoxTaps(rowMapping, firstRow, endRow));
  } else {
    nearest<SourceBits, TargetBits>(source, target, x + firstColumn, y + firstRow,
                                    nearestPositions(columnMapping, firstColumn, endColumn),
                                    nearestPositions(rowMapping, firstRow, endRow));
  }
}

template <int SourceBits>
void transferFrom(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const AxisMapping& columns,
                  const AxisMapping& rows, Filter filter) {
  switch (target.format.bitCount) {
    case 8:
      return transferAs<SourceBits, 8>(source, target, x, y, columns, rows, filter);
    case 24:
      return transferAs<SourceBits, 24>(source, target, x, y, columns, rows, filter);
    default:
      return transferAs<SourceBits, 32>(source, target, x, y, columns, rows, filter);
  }
}

}  // namespace

const uint8_t* SourceDib::row(int y) const {
  // In a bottom-up DIB of height 10 with firstScan 4, row 3 from the top is stored row 6, hence
  // row 2 of `bits`.
  int stored = format.storedRow(y) - firstScan;
  if (stored < 0 || stored >= scanCount) return nullptr;
  return bits + static_cast<size_t>(stored) * static_cast<size_t>(format.stride);
}

void transfer(const SourceDib& source, DibSection& target, int64_t x, int64_t y, const AxisMapping& columns,
              const AxisMapping& rows, Filter filter) {
  switch (source.format.bitCount) {
    case 8:
      return transferFrom<8>(source, target, x, y, columns, rows, filter);
    case 24:
      return transferFrom<24>(source, target, x, y, columns, rows, filter);
    default:
      return transferFrom<32>(source, target, x, y, columns, rows, filter);
  }
}

}  // namespace standin::gdi
