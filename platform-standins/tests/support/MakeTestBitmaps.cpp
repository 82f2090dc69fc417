// Writes the test bitmaps of TestBitmaps.h as .bmp files into a folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestBitmaps.h"

namespace {

void append(std::vector<BYTE>& out, const void* data, size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

bool writeBmp(const std::string& path, LONG width, LONG height, WORD bitCount, const RGBQUAD* colors, DWORD colorCount,
              const std::vector<BYTE>& rows) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = bitCount;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(rows.size());
  info.biClrUsed = colorCount;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow both headers and the colour table: 14 + 40 + 4 * 4 = 70 for indexed.bmp,
  // whose 12 pixel bytes make bfSize 82; without a table truecolor.bmp has them at 54.
  file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof info + colorCount * sizeof(RGBQUAD));
  file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
  std::vector<BYTE> bytes;
  append(bytes, &file, sizeof file);
  append(bytes, &info, sizeof info);
  // The 24-bit file passes null colours with a count of 0, which appends nothing.
  append(bytes, colors, colorCount * sizeof(RGBQUAD));
  append(bytes, rows.data(), rows.size());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose is called first so the file is closed even after a short write; its result counts too,
  // because buffered bytes may not be written out until then.
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-test-bitmaps <folder>\n");
    return 2;
  }
  using namespace kestrel::testing::bitmaps;
  std::string folder = argv[1];

  // Sized first and filled in place: rows appended one by one make GCC 12's
  // -Wstringop-overflow misjudge the growing vector at -O3.
  std::vector<BYTE> indexed(size_t(kIndexedWidth) * kIndexedHeight);  // bottom-up: the last row first; no padding
  // Row 0, the top one, lands at offset 8, the last of the three 4-byte rows.
  for (int y = 0; y < kIndexedHeight; ++y) {
    std::memcpy(&indexed[size_t(kIndexedHeight - 1 - y) * kIndexedWidth], kIndexedPixels[y], kIndexedWidth);
  }

  constexpr size_t kTrueColorStride = 12;  // top-down: 9 bytes a row, padded to 12
  // A row longer than the stride would make the memcpy below spill into the next row, and the last
  // one run past the buffer.
  static_assert(sizeof kTrueColorPixels[0] <= kTrueColorStride);
  std::vector<BYTE> trueColor(kTrueColorStride * kTrueColorHeight);
  for (int y = 0; y < kTrueColorHeight; ++y) {
    std::memcpy(&trueColor[kTrueColorStride * size_t(y)], kTrueColorPixels[y], sizeof kTrueColorPixels[y]);
  }

  // The negative height marks truecolor.bmp as top-down, matching the order its rows were copied
  // in. When the first file fails, the second is not attempted; the folder must already exist, as
  // fopen creates none.
  bool ok = writeBmp(folder + "/indexed.bmp", kIndexedWidth, kIndexedHeight, 8, kIndexedColors, 4, indexed) &&
            writeBmp(folder + "/truecolor.bmp", kTrueColorWidth, -kTrueColorHeight, 24, nullptr, 0, trueColor);
  if (!ok) std::fprintf(stderr, "make-test-bitmaps: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
