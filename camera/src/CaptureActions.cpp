// One capture source per camera. Opening a source always closes the one that
// was open, even when the new one cannot be opened; the image object's frame
// action then finds no capture.
//
// What the two actions open (Kestrel's rules, cv-legacy.h): a device number
// is a device index, with 1.x's back-end offsets (0-99 the system's own
// back-end: Video4Linux or DirectShow; 200-299 Video4Linux, 700-799
// DirectShow; others open nothing). A file name is a local video file (AVI,
// MP4, Matroska, ..., read by FFmpeg on both platforms) or an image sequence
// such as "frame%03d.png"; URLs, pipes ("pipe:0") and other reader syntax
// open nothing.
#include "CaptureActions.h"

#include <filesystem>
#include <string>

#include "cv-legacy/cv-legacy.h"
#include "kestrel/Errors.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel/errors/FileProblems.h"

namespace kestrel::camera {
namespace {

CameraRecord& recordOf(RunObject& object) { return payloadOf<CameraRecord>(object); }

// Kestrel's device domains (above): -1 and 0-99 the system's own back-end,
// and the one of this system.
#ifdef _WIN32
constexpr int kPlatformDomain = 700;
constexpr char kDomains[] = "-1, 0 to 99 (the system's own cameras) and 700 to 799 (DirectShow)";
#else
constexpr int kPlatformDomain = 200;
constexpr char kDomains[] = "-1, 0 to 99 (the system's own cameras) and 200 to 299 (Video4Linux)";
#endif

bool inACaptureDomain(int32_t device) {
  return device == -1 || (device >= 0 && device < 100) || (device >= kPlatformDomain && device < kPlatformDomain + 100);
}

std::string deviceProblem(int32_t device) {
  if (!inACaptureDomain(device)) {
    return std::string("the number is in no capture domain: Kestrel opens ") + kDomains;
  }
  return "there is no such device, or it cannot be opened now";
}

// "rtsp://camera/stream", "http://...", "pipe:0": a name with a scheme of two
// letters or more, which no local file has (a drive letter has one).
bool namesAStream(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos || colon < 2) {
    return false;
  }
  for (size_t i = 0; i < colon; ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool schemeChar = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!schemeChar) {
      return false;
    }
  }
  return true;
}

std::string videoProblem(const char* fileName) {
  std::error_code noFile;
  if (namesAStream(textOf(fileName)) && !std::filesystem::exists(textOf(fileName), noFile)) {
    return "it is a URL or a stream, and Kestrel opens only local video files and picture sequences";
  }
  return fileProblem(fileName, "Kestrel cannot read it as a video");
}

// `reportFailure` answers whether to try once more.
template <typename Open, typename Report>
void replaceCapture(RunObject& object, Open open, Report reportFailure) {
  CameraRecord& record = recordOf(object);
  cvReleaseCapture(&record.capture);
  record.capture = retried(open, reportFailure);
  object.redraw = 1;
}

}  // namespace

void openDevice(RunObject& object, ParamReader& reader) {
  // Passed on unchecked: Kestrel knows which numbers name a device.
  const int32_t device = reader.readInteger();
  replaceCapture(
      object, [device] { return cvCreateCameraCapture(device); },
      [device] {
        return reportError(kErrorDeviceNotOpened,
                           "cannot open camera device #" + std::to_string(device) + ": " + deviceProblem(device));
      });
}

void openVideoFile(RunObject& object, ParamReader& reader) {
  const char* fileName = reader.readText();
  replaceCapture(
      object, [fileName] { return cvCreateFileCapture(fileName); },
      [fileName] {
        return reportError(kErrorVideoNotOpened,
                           std::string("cannot open the video \"") + textOf(fileName) + "\": " + videoProblem(fileName),
                           fileName);
      });
}

void createCamera(RunObject& object) { recordOf(object).capture = nullptr; }

void destroyCamera(RunObject& object) { cvReleaseCapture(&recordOf(object).capture); }

}  // namespace kestrel::camera
