// Showing the blitter's picture in a Kestrel window. On its own, and never
// under valgrind: the window toolkit's own errors and leaks would drown ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <opencv2/core.hpp>

#include "CvvImage.h"

namespace kestrel::testing {
namespace {

// The window backend of this machine's library ends the process when it finds
// no display, before any error a caller could catch; the test gives it an
// offscreen one.
TEST(CvvImageWindow, ShowsItsPictureAndNothingWhenEmpty) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  CvvImage blitter;
  blitter.ShowInWindow("empty");
  cv::Mat picture(4, 9, CV_8UC3, cv::Scalar(1, 2, 3));
  IplImage header = cvIplImage(picture);
  blitter.CopyFrom(&header, -1);
  blitter.ShowInWindow("kestrel");
  EXPECT_EQ(cvGetWindowHandle("empty"), nullptr);
  EXPECT_NE(cvGetWindowHandle("kestrel"), nullptr);
}

}  // namespace
}  // namespace kestrel::testing
