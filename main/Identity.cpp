/*
 * Describes the main object in one constant: its identity, record size and texts, and a
 * destruction step that takes it off the error policy.
 */
#include "ErrorPolicy.h"
#include "kestrel/main/MainRecord.h"
#include "kestrel/Plugin.h"
#include "kestrel/errors/KestrelErrorReporting.h"

namespace kestrel {

const PluginDefinition kPlugin = {
    kMainIdentifier,
    ObjectKind::Main,
    sizeof(MainRecord),
    "Kestrel-Main",
    "Almighty main instance. Only one of these per MMF frame (level). Specifies things like logging.",
    nullptr,
    mainobject::forgetPolicy,
    nullptr,
    &kKestrelErrorReporting,
};

}  // namespace kestrel
