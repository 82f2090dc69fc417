// A frame of the simulated host with the five plug-ins at hand, and the calls
// the main plug-in's tests make in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kestrel-testing/MainObjects.h"

namespace kestrel::testing {

class MainFrameTest : public ::testing::Test {
 protected:
  simhost::Object& newMain(const std::string& name = "main") { return frame.createObject(*plugins().main, name, 0, 0); }
  simhost::Object& newRectangles(const std::string& name = "faces") {
    return frame.createObject(*plugins().rectangles, name, 0, 0);
  }
  simhost::Object& newPoints(const std::string& name = "points") {
    return frame.createObject(*plugins().points, name, 0, 0);
  }
  simhost::Object& newCamera(const std::string& name = "camera") {
    return frame.createObject(*plugins().camera, name, 0, 0);
  }
  // A new image object (white, 32 x 32), its picture loaded from `file`.
  simhost::Object& newImage(const std::string& name, const std::string& file) {
    simhost::Object& image = newImage(name);
    frame.runAction(image, image::kLoadImage, {file});
    return image;
  }
  simhost::Object& newImage(const std::string& name = "image") {
    return frame.createObject(*plugins().image, name, 0, 0);
  }
  // An image object holding `picture`, through a lossless file.
  simhost::Object& newImage(const std::string& name, const cv::Mat& picture) {
    return newImage(name, scratch.writePicture(name, picture));
  }

  void detect(simhost::Object& main, simhost::Object& image, simhost::Object& collection,
              const std::string& cascadePath = frontalFaceCascade()) {
    frame.runAction(main, mainobject::kDetectFaces, {image, collection, cascadePath});
  }
  void add(simhost::Object& rectangles, const Rect& rect) {
    frame.runAction(rectangles, collection::kAdd, {rect.x, rect.y, rect.width, rect.height});
  }

  ScratchFolder scratch;
  simhost::Frame frame{640, 480};
};

}  // namespace kestrel::testing
