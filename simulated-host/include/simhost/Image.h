// Pixels read back from a window surface: 8-bit blue, green, red, top row
// first, no padding (the layout of an OpenCV CV_8UC3 matrix, so
// cv::Mat(height, width, CV_8UC3, bgr.data()) views it without a copy).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::simhost {

struct Pixel {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  bool operator==(const Pixel& other) const { return blue == other.blue && green == other.green && red == other.red; }
  bool operator!=(const Pixel& other) const { return !(*this == other); }
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;

  Pixel at(int x, int y) const;  // throws HostError outside the image
};

// Writes a PNG file; throws HostError naming the file when it cannot.
void savePng(const Image& image, const std::string& path);

}  // namespace kestrel::simhost
