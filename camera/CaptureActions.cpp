// One capture source per camera. Opening a source always closes the one that
// was open, even when the new one cannot be opened; the image object's frame
// action then finds no capture.
//
// What the two actions open (Kestrel's rules, cvlegacy.h): a device number
// is a device index, with 1.x's back-end offsets (0-99 the system's own
// back-end: Video4Linux or DirectShow; 200-299 Video4Linux, 700-799
// DirectShow; others open nothing). A file name is a local video file (AVI,
// MP4, Matroska, ..., read by FFmpeg on both platforms) or an image sequence
// such as "frame%03d.png"; URLs, pipes ("pipe:0") and other reader syntax
// open nothing.
#include "CaptureActions.h"

#include <string>

#include "cvlegacy/cvlegacy.h"
#include "kestrel/Errors.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel/errors/FileProblems.h"

namespace kestrel::camera {
namespace {

CameraRecord& recordOf(RunObject& object) { return payloadOf<CameraRecord>(object); }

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
        return reportError(kErrorDeviceNotOpened, "cannot open camera device #" + std::to_string(device) +
                                                      ": there is no such device, or it cannot be opened now");
      });
}

void openVideoFile(RunObject& object, ParamReader& reader) {
  const char* fileName = reader.readText();
  replaceCapture(
      object, [fileName] { return cvCreateFileCapture(fileName); },
      [fileName] {
        return reportError(kErrorVideoNotOpened,
                           std::string("cannot open the video \"") + textOf(fileName) +
                               "\": " + fileProblem(fileName, "Kestrel cannot read it as a video"),
                           fileName);
      });
}

void createCamera(RunObject& object) { recordOf(object).capture = nullptr; }

void destroyCamera(RunObject& object) { cvReleaseCapture(&recordOf(object).capture); }

}  // namespace kestrel::camera
