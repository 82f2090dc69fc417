// A frame of the simulated host with image objects and the objects their
// actions take, and ways to look at an image object's picture.
#pragma once

#include <gtest/gtest.h>

#include <cv-legacy/cv-legacy.h>

#include <opencv2/core.hpp>
#include <string>
#include <utility>
#include <vector>

#include "kestrel-testing/Captures.h"
#include "kestrel-testing/MainObjects.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {

constexpr int kPhotoWidth = 512;
constexpr int kPhotoHeight = 600;

inline ImageRecord& recordOf(const simhost::Object& object) { return object.payload<ImageRecord>(); }
// The picture's pixels, without a copy.
inline cv::Mat pixelsOf(const simhost::Object& object) { return cv::cvarrToMat(pictureOf(object)); }

inline cv::Mat white(int width, int height) { return cv::Mat(height, width, CV_8UC3, cv::Scalar::all(255)); }
// Random pixels over the depth's whole range (8 or 16 bits), so a misplaced,
// mirrored or resampled picture shows.
cv::Mat noise(int width, int height, int type = CV_8UC3);

// Success when both pictures have the same size, type and bytes; otherwise
// says how many pixels differ and where the first one is.
::testing::AssertionResult samePixels(const cv::Mat& actual, const cv::Mat& expected);

// The part of a host image (the frame window) at (x, y), as a picture.
cv::Mat windowPart(const simhost::Image& window, int x, int y, int width, int height);

class ImageFrameTest : public ::testing::Test {
 protected:
  // A black window, which no white picture blends into.
  ImageFrameTest() { frame.setBackground(0x000000); }

  simhost::Object& newImage(const std::string& name = "image", int x = 0, int y = 0, int width = 32, int height = 32) {
    return frame.createObject(*plugins().image, name, x, y, width, height);
  }
  simhost::Object& newCamera(const std::string& name = "camera") {
    return frame.createObject(*plugins().camera, name, 0, 0);
  }
  simhost::Object& newPoints(const std::vector<cv::Point>& points, const std::string& name = "points") {
    simhost::Object& collection = frame.createObject(*plugins().points, name, 0, 0);
    for (const cv::Point& point : points) frame.runAction(collection, collection::kAdd, {point.x, point.y});
    return collection;
  }
  simhost::Object& newRectangles(const std::vector<cv::Rect>& rectangles, const std::string& name = "rectangles") {
    simhost::Object& collection = frame.createObject(*plugins().rectangles, name, 0, 0);
    for (const cv::Rect& r : rectangles) frame.runAction(collection, collection::kAdd, {r.x, r.y, r.width, r.height});
    return collection;
  }

  void run(simhost::Object& object, int action, std::vector<simhost::Value> parameters = {}) {
    frame.runAction(object, action, std::move(parameters));
  }
  void load(simhost::Object& image, const std::string& path) { run(image, image::kLoadImage, {path}); }
  void openVideo(simhost::Object& camera, const std::string& path) { run(camera, camera::kOpenFile, {path}); }
  void getFrame(simhost::Object& image, simhost::Object& camera) { run(image, image::kGetFrame, {camera}); }

  ScratchFolder scratch;
  simhost::Frame frame{640, 480};
};

}  // namespace kestrel::testing
