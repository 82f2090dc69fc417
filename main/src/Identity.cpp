/*
 * Describes the main object in one constant, with a creation step that clears its options pointer
 * and a destruction step that undoes what its actions set up.
 */
#include "DetectionOptions.h"
#include "ErrorPolicy.h"
#include "kestrel/main/MainRecord.h"
#include "kestrel/Plugin.h"
#include "kestrel/errors/KestrelErrorReporting.h"

namespace kestrel {
namespace {

// The policy's list holds this object's address, so the entry must go before the record does.
void destroyMainObject(RunObject& object) {
  mainobject::forgetPolicy(object);
  mainobject::releaseDetectionOptions(object);
}

}  // namespace

const PluginDefinition kPlugin = {
    kMainIdentifier,
    ObjectKind::Main,
    sizeof(MainRecord),
    "Kestrel-Main",
    "Almighty main instance. Only one of these per MMF frame (level). Specifies things like logging.",
    mainobject::startWithDefaultOptions,
    destroyMainObject,
    nullptr,
    &kKestrelErrorReporting,
};

}  // namespace kestrel
