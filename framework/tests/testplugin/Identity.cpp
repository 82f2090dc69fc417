#include "TestRecord.h"
#include "kestrel/Plugin.h"

namespace kestrel {

// The placeholder identifier, so the checked build warns at CreateObject.
const PluginDefinition kPlugin = {
    fourCC("XXXX"),
    ObjectKind::Unknown,
    sizeof(testplugin::TestRecord),
    "Kestrel test plug-in",
    "Exercises the framework",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace kestrel
