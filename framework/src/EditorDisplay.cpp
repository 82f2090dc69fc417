// The object's picture in the frame editor: a grey box the size of the
// rectangle with the plug-in's icon (bitmap 401) in its middle.
#include "ExportDeclarations.h"
#include "HostTables.h"
#include "kestrel/Guard.h"
#include "kestrel/WrappingArithmetic.h"
#include "kestrel/host/Surface.h"

using namespace kestrel;

namespace {

constexpr int kIconBitmap = 401;
constexpr int kIconSize = 32;

// A host surface in storage of ours, destructed on every way out.
class TemporarySurface {
 public:
  TemporarySurface() { mmfs2ConstructSurface(storage_.surface()); }
  ~TemporarySurface() { mmfs2DestructSurface(storage_.surface()); }
  TemporarySurface(const TemporarySurface&) = delete;
  TemporarySurface& operator=(const TemporarySurface&) = delete;
  Surface* get() { return storage_.surface(); }

 private:
  SurfaceStorage storage_;
};

void drawEditorPicture(Surface* window, const RECT& rect) {
  const int32_t w = wrappingDifference(rect.right, rect.left);
  const int32_t h = wrappingDifference(rect.bottom, rect.top);

  TemporarySurface box;
  mmfs2CreateSurface(box.get(), w, h, window);
  mmfs2DrawRectangle(box.get(), 0, 0, w, h, 0xC0C0C0, 1, 0x0A0A0A, TRUE);

  // Declared second so it goes first: the icon, then the box.
  TemporarySurface icon;
  mmfs2CreateSurface(icon.get(), kIconSize, kIconSize, window);
  mmfs2LoadBitmap(icon.get(), moduleHandle(), kIconBitmap, 1);
  mmfs2Blit(icon.get(), box.get(), w / 2 - kIconSize / 2, h / 2 - kIconSize / 2, 1, 0, 0, 0);

  mmfs2Blit(box.get(), window, rect.left, rect.top, 1, 0, 0, 0);
}

}  // namespace

void KESTREL_STDCALL EditorDisplay(EditorContext* context, void*, void*, EditObject*, RECT* rect) {
  guarded(CallSite::ofExport("EditorDisplay"), [&] {
    if (Surface* window = mmfs2WindowSurface(context->windowId, 0)) {
      drawEditorPicture(window, *rect);
    }
  });
}
