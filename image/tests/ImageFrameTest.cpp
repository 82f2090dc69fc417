/*
 * Helpers for exact picture comparison: one compares two pictures value by value, one makes random
 * pictures, and one copies a region out of the window.
 */
#include "ImageFrameTest.h"

#include <opencv2/core.hpp>

namespace kestrel::testing {

::testing::AssertionResult samePixels(const cv::Mat& actual, const cv::Mat& expected) {
  if (actual.size() != expected.size() || actual.type() != expected.type()) {
    return ::testing::AssertionFailure() << "picture of " << actual.cols << "x" << actual.rows << " type "
                                         << actual.type() << ", expected " << expected.cols << "x" << expected.rows
                                         << " type " << expected.type();
  }
  cv::Mat differing;
  // One channel per column, because findNonZero takes single-channel input only; in a
  // three-channel picture a difference in column 7 belongs to pixel 7 / 3 = 2.
  cv::compare(actual.reshape(1), expected.reshape(1), differing, cv::CMP_NE);
  std::vector<cv::Point> where;
  cv::findNonZero(differing, where);
  if (where.empty()) return ::testing::AssertionSuccess();
  const int channels = actual.channels();
  return ::testing::AssertionFailure() << where.size() << " channel values differ, the first at pixel ("
                                       << where[0].x / channels << ", " << where[0].y << ")";
}

cv::Mat noise(int width, int height, int type) {
  cv::Mat picture(height, width, type);
  // The upper bound of randu is exclusive, so 256 still lets 255 occur.
  const double limit = CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256;
  cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(limit));
  return picture;
}

cv::Mat windowPart(const simhost::Image& window, int x, int y, int width, int height) {
  // This header borrows the window's bytes; the clone below gives the result memory of its own, so
  // it may outlive the window.
  const cv::Mat whole(window.height, window.width, CV_8UC3, const_cast<uint8_t*>(window.bgr.data()));
  return whole(cv::Rect(x, y, width, height)).clone();
}

}  // namespace kestrel::testing
