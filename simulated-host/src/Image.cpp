#include "kestrel-host/Image.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "kestrel-host/HostError.h"

namespace kestrel::host {

Pixel Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw HostError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                    std::to_string(width) + "x" + std::to_string(height) + " image");
  }
  const uint8_t* pixel = &bgr[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return Pixel{pixel[0], pixel[1], pixel[2]};
}

void savePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) throw HostError(path + ": cannot write an empty image");
  const cv::Mat view(image.height, image.width, CV_8UC3, const_cast<uint8_t*>(image.bgr.data()));
  bool written = false;
  try {
    written = cv::imwrite(path, view);
  } catch (const cv::Exception& error) {
    throw HostError(path + ": cannot write the PNG file (" + error.what() + ")");
  }
  if (!written) throw HostError(path + ": cannot write the PNG file");
}

}  // namespace kestrel::host
