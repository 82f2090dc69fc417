// The object's picture in the frame editor: a grey box the size of the
// rectangle with the plug-in's icon (bitmap 401) in its middle. Without the
// host's surface services the editor shows no picture of the object.
#include "ExportDeclarations.h"
#include "HostTables.h"
#include "kestrel/Guard.h"
#include "kestrel/HostSurfaces.h"
#include "kestrel/WrappingArithmetic.h"

using namespace kestrel;

namespace {

constexpr int kIconBitmap = 401;
constexpr int kIconSize = 32;

// A host surface in storage of ours, destructed on every way out.
class TemporarySurface {
 public:
  explicit TemporarySurface(const SurfaceServices& host) : host_(host) { host_.constructSurface(storage_.surface()); }
  ~TemporarySurface() { host_.destructSurface(storage_.surface()); }
  TemporarySurface(const TemporarySurface&) = delete;
  TemporarySurface& operator=(const TemporarySurface&) = delete;
  Surface* get() { return storage_.surface(); }

 private:
  const SurfaceServices& host_;
  SurfaceStorage storage_;
};

void drawEditorPicture(const SurfaceServices& host, Surface* window, const RECT& rect) {
  const int32_t w = wrappingDifference(rect.right, rect.left);
  const int32_t h = wrappingDifference(rect.bottom, rect.top);

  TemporarySurface box(host);
  host.createSurface(box.get(), w, h, window);
  host.drawRectangle(box.get(), 0, 0, w, h, 0xC0C0C0, 1, 0x0A0A0A, TRUE);

  // Declared second so it goes first: the icon, then the box.
  TemporarySurface icon(host);
  host.createSurface(icon.get(), kIconSize, kIconSize, window);
  host.loadBitmap(icon.get(), moduleHandle(), kIconBitmap, 1);
  host.blit(icon.get(), box.get(), w / 2 - kIconSize / 2, h / 2 - kIconSize / 2, 1, 0, 0, 0);

  host.blit(box.get(), window, rect.left, rect.top, 1, 0, 0, 0);
}

}  // namespace

void KESTREL_STDCALL EditorDisplay(EditorContext* context, void*, void*, EditObject*, RECT* rect) {
  guarded(CallSite::ofExport("EditorDisplay"), [&] {
    const SurfaceServices* host = hostSurfaces();
    if (host == nullptr) {
      reportSurfacesNotBound();
      return;
    }
    if (Surface* window = host->windowSurface(context->windowId, 0)) {
      drawEditorPicture(*host, window, *rect);
    }
  });
}
