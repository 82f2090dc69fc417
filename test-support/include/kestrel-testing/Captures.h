// Videos and captures for the camera's and the image's tests: flat videos
// whose frames tell apart, and the descriptors open on a file.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace kestrel::testing {

// `count` frames of `size`, frame i filled with the grey level 40 * (i + 1):
// flat pictures survive the lossy codec within a level or two.
std::vector<cv::Mat> flatFrames(int count, cv::Size size);
uint8_t flatFrameLevel(int index);

// File descriptors of this process open on `path`: an open capture holds one
// on its video file. Windows cannot count them: there it is 1 while the file
// is open without leave to share it (as the video reader opens it), else 0.
int openDescriptorsOn(const std::string& path);

}  // namespace kestrel::testing
