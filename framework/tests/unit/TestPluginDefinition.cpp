// The unit tests link the framework without a plug-in around it; these stand
// for the definitions a plug-in supplies.
#include "kestrel/Plugin.h"

namespace kestrel {

const PluginDefinition kPlugin = {
    0, ObjectKind::Unknown, sizeof(RunObject), "unit", "unit", nullptr, nullptr, nullptr, nullptr};
const PluginMenus kPluginMenus = {};

}  // namespace kestrel
