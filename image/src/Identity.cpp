/*
 * Fills in the PluginDefinition that describes the image object: its record size, its create,
 * destroy and display routines, and its error reporting.
 */
#include "ImageRoutines.h"
#include "kestrel/Plugin.h"
#include "kestrel/errors/KestrelErrorReporting.h"

namespace kestrel {

const PluginDefinition kPlugin = {
    kImageIdentifier,
    ObjectKind::Image,
    sizeof(ImageRecord),
    "Kestrel-Image",
    "General-purpose image data type. Often used to show a live camera feed.",
    image::createImageObject,
    image::destroyImageObject,
    image::displayImageObject,
    &kKestrelErrorReporting,
};

}  // namespace kestrel
