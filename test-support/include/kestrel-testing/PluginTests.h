// What the plug-ins' tests, benchmarks and tools share: the five plug-ins
// loaded by file name from the folder of the running program (the build's
// bin folder), the ACE numbers their frames call, Debian's photo and
// cascades, and folders for the files a test makes.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kestrel-host/Host.h"
#include "kestrel-testing/TestFiles.h"

namespace kestrel::testing {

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
constexpr int kGetPictureWidth = 2;
constexpr int kGetPictureHeight = 3;
}  // namespace image
namespace collection {  // the same numbers in both collections
constexpr int kOnLooping = 0;
constexpr int kClear = 0;
constexpr int kAdd = 1;
constexpr int kLoop = 2;
constexpr int kCount = 0;
constexpr int kCurrentX = 1;
constexpr int kCurrentY = 2;
constexpr int kCurrentWidth = 3;   // rectangles only
constexpr int kCurrentHeight = 4;  // rectangles only
}  // namespace collection
namespace mainobject {
constexpr int kOnError = 0;
constexpr int kDoNothing = 0;
constexpr int kLogToFile = 1;
constexpr int kShowBox = 2;
constexpr int kTriggerCondition = 3;
constexpr int kDetectFaces = 4;
constexpr int kDetectionOptions = 5;
constexpr int kErrorCode = 0;
constexpr int kLineNumber = 1;
}  // namespace mainobject

// A plug-in loaded by file name from the folder of the running program, and
// a module that only tests load from the test-module folder.
std::unique_ptr<simhost::Plugin> loadPlugin(const std::string& fileName);
std::unique_ptr<simhost::Plugin> loadTestModule(const std::string& fileName);

struct Plugins {
  std::unique_ptr<simhost::Plugin> main;
  std::unique_ptr<simhost::Plugin> image;
  std::unique_ptr<simhost::Plugin> camera;
  std::unique_ptr<simhost::Plugin> points;
  std::unique_ptr<simhost::Plugin> rectangles;
};
// Loaded once per process and kept until it ends, so they outlive every
// frame.
Plugins& plugins();

// The file name of another of the five plug-ins whose icon is the same
// picture as that of `fileName` (one of the five); empty when its icon is
// its own.
std::string pluginWithTheSameIcon(const std::string& fileName);

// Debian's sample photo (python-matplotlib-data), 512 by 600.
extern const char kPhoto[];
// Where the frontal-face cascade finds the face of the photo at its own size.
constexpr int kPhotoFaceX = 155;
constexpr int kPhotoFaceY = 105;
constexpr int kPhotoFaceSize = 222;
cv::Mat photo();

// "/usr/share/opencv4/haarcascades/haarcascade_<name>.xml" (opencv-data)
std::string cascade(const std::string& name);
std::string frontalFaceCascade();

// A temporary folder that also writes the pictures and videos a test reads.
class ScratchFolder : public TemporaryFolder {
 public:
  // Writes `picture` losslessly (PNG) as `name`.png and returns the path.
  std::string writePicture(const std::string& name, const cv::Mat& picture) const;
  // An MJPG AVI `name`.avi of `frames` (all of one size), decoded by the real
  // library as any video file.
  std::string writeVideo(const std::string& name, const std::vector<cv::Mat>& frames, double fps = 25) const;
};

// Empty when the two picture files have the same size and pixels; else what
// differs (sizes, or how many pixels and the first one).
std::string pictureDifference(const std::string& actualFile, const std::string& expectedFile);

}  // namespace kestrel::testing
