// What the camera's and the image's tests share: the plug-ins loaded by file
// name from the build's bin folder (the tests run there), the ACE numbers the
// frames call, folders for the files a test makes, and videos written with
// the real library.
#pragma once

#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kestrel-host/Host.h"

namespace kestrel::capturetest {

namespace host = kestrel::host;

// ACE numbers, in each plug-in's registration order.
namespace camera {
constexpr int kOpenDevice = 0;
constexpr int kOpenFile = 1;
}  // namespace camera
namespace image {
constexpr int kDrawRectangle = 0;
constexpr int kDrawLine = 1;
constexpr int kFillRectangle = 2;
constexpr int kDrawText = 3;
constexpr int kGetFrame = 4;
constexpr int kLoadImage = 5;
constexpr int kSaveImage = 6;
constexpr int kDrawPolygon = 7;
constexpr int kGetWidth = 0;
constexpr int kGetHeight = 1;
}  // namespace image
namespace collection {  // the same number in both collections
constexpr int kAdd = 1;
}  // namespace collection

struct Plugins {
  std::unique_ptr<host::Plugin> image;
  std::unique_ptr<host::Plugin> camera;
  std::unique_ptr<host::Plugin> points;
  std::unique_ptr<host::Plugin> rectangles;
};
// Loaded once per test program and kept until it ends, so they outlive every
// frame.
Plugins& plugins();

// A folder of its own for the files one test makes; removed with them.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& name) const;
  // A lossless file (PNG) of `picture`.
  std::string writePicture(const std::string& name, const cv::Mat& picture) const;

 private:
  std::string folder_;
};

// An MJPG AVI written by cv::VideoWriter, one frame per picture (all of one
// size, 3 channels); its path.
std::string writeVideo(const ScratchFolder& folder, const std::string& name, const std::vector<cv::Mat>& frames);
// `count` frames of `size`, frame i filled with the grey level 40 * (i + 1):
// flat pictures survive the lossy codec within a level or two.
std::vector<cv::Mat> flatFrames(int count, cv::Size size);
uint8_t flatFrameLevel(int index);

// File descriptors of this process open on `path`: an open capture holds one
// on its video file.
int openDescriptorsOn(const std::string& path);

}  // namespace kestrel::capturetest
