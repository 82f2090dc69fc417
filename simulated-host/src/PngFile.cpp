// PNG files through OpenCV's codecs.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "simhost/HostError.h"
#include "simhost/Image.h"

namespace kestrel::simhost {

void savePng(const Image& image, const std::string& path) {
  // Refused here, before OpenCV is handed a matrix without pixels.
  if (image.width <= 0 || image.height <= 0) throw HostError(path + ": cannot write an empty image");
  // Borrows the image's bytes without copying them; the cast only satisfies the constructor, as
  // imwrite just reads.
  const cv::Mat view(image.height, image.width, CV_8UC3, const_cast<uint8_t*>(image.bgr.data()));
  bool written = false;
  try {
    // Failure can come as an exception or as false; both end as HostError.
    written = cv::imwrite(path, view);
  } catch (const cv::Exception& error) {
    throw HostError(path + ": cannot write the PNG file (" + error.what() + ")");
  }
  if (!written) throw HostError(path + ": cannot write the PNG file");
}

}  // namespace kestrel::simhost
