// What the camera's and the image's tests share besides the plug-ins' common
// test support: flat videos whose frames tell apart, and open descriptors.
#pragma once

#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::capturetest {

using namespace kestrel::testing;

// `count` frames of `size`, frame i filled with the grey level 40 * (i + 1):
// flat pictures survive the lossy codec within a level or two.
std::vector<cv::Mat> flatFrames(int count, cv::Size size);
uint8_t flatFrameLevel(int index);

// File descriptors of this process open on `path`: an open capture holds one
// on its video file. Windows cannot count them: there it is 1 while the file
// is open without leave to share it (as the video reader opens it), else 0.
int openDescriptorsOn(const std::string& path);

}  // namespace kestrel::capturetest
