#include "CaptureActions.h"
#include "kestrel/Plugin.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel/errors/KestrelErrorReporting.h"

namespace kestrel {

// A camera shows nothing at run time.
const PluginDefinition kPlugin = {
    kCameraIdentifier,
    ObjectKind::Camera,
    sizeof(CameraRecord),
    "Kestrel-Camera",
    "Camera instance. Represents one camera.",
    camera::createCamera,
    camera::destroyCamera,
    nullptr,
    &kKestrelErrorReporting,
};

}  // namespace kestrel
