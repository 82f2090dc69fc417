// Each display brings the picture to the object's size (ShownPicture.h),
// transfers it unscaled into the display surface and blits that surface
// into the frame window with the object's ink effect. Without a picture the
// surface keeps what it showed last and is blitted all the same. Without the
// host's surface services there is nothing to draw into, which the first
// display reports.
#include "CvvImage.h"
#include "ImageRoutines.h"
#include "ShownPicture.h"
#include "kestrel/HostSurfaces.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel::image {
namespace {

// The surface's device context, given back before the surface is blitted,
// also when a conversion throws.
class SurfaceDc {
 public:
  SurfaceDc(const SurfaceServices& host, Surface* surface) : host_(host), surface_(surface), dc_(host.getDC(surface)) {}
  ~SurfaceDc() { host_.releaseDC(surface_, dc_); }
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
  HDC get() const { return dc_; }

 private:
  const SurfaceServices& host_;
  Surface* surface_;
  HDC dc_;
};

void drawPicture(const SurfaceServices& host, const ImageRecord& record) {
  const RunObject& object = record.object;
  SurfaceDc dc(host, record.surface);
  if (record.image == nullptr || object.width <= 0 || object.height <= 0) {
    return;
  }
  CvvImage converted;
  if (const IplImage* shown = pictureAtObjectSize(object, *record.image, converted)) {
    ShowPictureOnDc(dc.get(), *shown, 0, 0, object.width, object.height, 0, 0);
  }
}

void blitToWindow(const SurfaceServices& host, RunObject& object, Surface* surface) {
  const int32_t windowId = object.runHeader->windowId;
  if (Surface* window = host.windowSurface(windowId, 0)) {
    const int32_t ink = object.objectInfo->inkEffect;
    const int32_t mode = ink >> 28;
    const int32_t operation = int16_t(ink & 0xFFFF);
    host.prepareArea(window, object.x, object.y, object.width, object.height, 0);
    host.blitArea(surface, window, object.x, object.y, 0, 0, object.width, object.height, mode, operation,
                  object.objectInfo->effectParameter, 0);
  }
  host.markForRedraw(windowId, &object.displayRect);
}

}  // namespace

void displayImageObject(RunObject& object) {
  const SurfaceServices* host = hostSurfaces();
  if (host == nullptr) {
    reportSurfacesNotBound();
    return;
  }
  ImageRecord& record = recordOf(object);
  // Nothing to draw into: the host could make no surface for this object.
  if (record.surface == nullptr) {
    return;
  }
  drawPicture(*host, record);
  blitToWindow(*host, object, record.surface);
}

}  // namespace kestrel::image
