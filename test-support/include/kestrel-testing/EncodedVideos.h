// The videos in the formats authors have (H.264 MP4, VP9 WebM, XVID AVI),
// which test-support/make-encoded-videos.sh makes before the tests that use
// them (the CTest fixture `encoded_videos`), each with its frames as the
// Linux build decodes them.
#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace kestrel::testing {

struct EncodedVideo {
  const char* name;  // "h264", "vp9", "xvid"
  const char* file;  // in the fixture's folder
};
extern const EncodedVideo kEncodedVideos[3];
// Else gtest names a case by its raw bytes in ctest and in messages.
void PrintTo(const EncodedVideo& video, std::ostream* out);

std::string pathOf(const EncodedVideo& video);
// Every frame as the Linux build's capture gives it (BGR); throws when the
// fixture has not made them.
std::vector<cv::Mat> linuxFrames(const EncodedVideo& video);

}  // namespace kestrel::testing
