// One capture source per camera. Opening a source always closes the one that
// was open, even when the new one cannot be opened; the image object's frame
// action then finds no capture.
#include "CaptureActions.h"

#include "cvlegacy/cvlegacy.h"
#include "kestrel/camera/CameraRecord.h"

namespace kestrel::camera {
namespace {

CameraRecord& recordOf(RunObject& object) { return reinterpret_cast<CameraRecord&>(object); }

template <typename Open>
void replaceCapture(RunObject& object, Open open) {
  CameraRecord& record = recordOf(object);
  cvReleaseCapture(&record.capture);
  record.capture = open();
  object.redraw = 1;
}

}  // namespace

void openDevice(RunObject& object, ParamReader& reader) {
  // Passed on unchecked: Kestrel knows which numbers name a device.
  const int32_t device = reader.readInteger();
  replaceCapture(object, [device] { return cvCreateCameraCapture(device); });
}

void openVideoFile(RunObject& object, ParamReader& reader) {
  const char* fileName = reader.readText();
  replaceCapture(object, [fileName] { return cvCreateFileCapture(fileName); });
}

void createCamera(RunObject& object) { recordOf(object).capture = nullptr; }

void destroyCamera(RunObject& object) { cvReleaseCapture(&recordOf(object).capture); }

}  // namespace kestrel::camera
