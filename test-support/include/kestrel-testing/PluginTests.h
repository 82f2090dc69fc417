// What the plug-ins' tests, benchmarks and tools share: the five plug-ins
// loaded by file name from the folder of the running program (the build's
// bin folder), the ACE numbers their frames call, Debian's photo and
// cascades, and folders for the files a test makes.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "simhost/Host.h"
#include "kestrel-testing/TestFiles.h"
#include "kestrel/camera/Aces.h"
#include "kestrel/collections/PointAces.h"
#include "kestrel/collections/RectangleAces.h"
#include "kestrel/image/Aces.h"
#include "kestrel/main/Aces.h"

namespace kestrel::testing {

// ACE numbers as the frames call them, taken from each plug-in's own enums.
template <typename Number>
constexpr int aceNumber(Number ace) {
  return int(ace);
}
namespace camera {
constexpr int kOpenDevice = aceNumber(kestrel::camera::Action::OpenDevice);
constexpr int kOpenFile = aceNumber(kestrel::camera::Action::OpenVideoFile);
}  // namespace camera
namespace image {
using kestrel::image::Action;
using kestrel::image::Expression;
constexpr int kDrawRectangle = aceNumber(Action::DrawRectangle);
constexpr int kDrawLine = aceNumber(Action::DrawLine);
constexpr int kFillRectangle = aceNumber(Action::FillRectangle);
constexpr int kDrawText = aceNumber(Action::DrawTextAt);
constexpr int kGetFrame = aceNumber(Action::GetFrame);
constexpr int kLoadImage = aceNumber(Action::LoadFromFile);
constexpr int kSaveImage = aceNumber(Action::SaveToFile);
constexpr int kDrawPolygon = aceNumber(Action::DrawPolygon);
constexpr int kGetWidth = aceNumber(Expression::GetWidth);
constexpr int kGetHeight = aceNumber(Expression::GetHeight);
constexpr int kGetPictureWidth = aceNumber(Expression::GetPictureWidth);
constexpr int kGetPictureHeight = aceNumber(Expression::GetPictureHeight);
}  // namespace image
namespace collection {  // the same numbers in both collections
namespace points = kestrel::points;
namespace rectangles = kestrel::rectangles;
static_assert(aceNumber(points::Action::Loop) == aceNumber(rectangles::Action::Loop) &&
                  aceNumber(points::Expression::CurrentY) == aceNumber(rectangles::Expression::CurrentY),
              "the two collections number their common ACEs alike");
constexpr int kOnLooping = aceNumber(rectangles::Condition::OnLooping);
constexpr int kClear = aceNumber(rectangles::Action::Clear);
constexpr int kAdd = aceNumber(rectangles::Action::AddRectangle);
constexpr int kLoop = aceNumber(rectangles::Action::Loop);
constexpr int kCount = aceNumber(rectangles::Expression::NumberOfRectangles);
constexpr int kCurrentX = aceNumber(rectangles::Expression::CurrentX);
constexpr int kCurrentY = aceNumber(rectangles::Expression::CurrentY);
constexpr int kCurrentWidth = aceNumber(rectangles::Expression::CurrentWidth);    // rectangles only
constexpr int kCurrentHeight = aceNumber(rectangles::Expression::CurrentHeight);  // rectangles only
}  // namespace collection
namespace mainobject {
using kestrel::mainobject::Action;
using kestrel::mainobject::Condition;
using kestrel::mainobject::Expression;
constexpr int kOnError = aceNumber(Condition::OnError);
constexpr int kDoNothing = aceNumber(Action::DoNothing);
constexpr int kLogToFile = aceNumber(Action::LogToFile);
constexpr int kShowBox = aceNumber(Action::ShowErrorBox);
constexpr int kTriggerCondition = aceNumber(Action::TriggerOnError);
constexpr int kDetectFaces = aceNumber(Action::DetectFaces);
constexpr int kDetectionOptions = aceNumber(Action::SetDetectionOptions);
constexpr int kErrorCode = aceNumber(Expression::ErrorCode);
constexpr int kLineNumber = aceNumber(Expression::LineNumber);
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
