// The video the benchmarks play, made from Debian's photo: like the camera
// footage the plug-ins are judged by, texture everywhere and faces of several
// sizes that move, at a camera's size that is not the object's (720 x 528
// frames shown in a 640 x 480 object), so that the display scales.
#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {

// The cascade file's bytes as a user reads them (fread): what the
// hand-written baselines load; the bytes read.
std::size_t readWithFread(const std::string& path, std::vector<char>& bytes);

struct Clip {
  cv::Size size{720, 528};
  int frames = 60;

  // The photo stretched over the whole frame, with two smaller copies of it
  // (faces of about 50 to 120 pixels) that move and grow from frame to frame.
  cv::Mat frame(int index) const;
  std::vector<cv::Mat> allFrames() const;
  // An MJPG AVI of every frame, `name`.avi in `scratch`.
  std::string write(const ScratchFolder& scratch, const std::string& name) const;
};

}  // namespace kestrel::testing
