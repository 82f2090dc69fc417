#include "kestrel/camera/Aces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace camera;

const MenuStep kActions[] = {
    menuItem(Action::OpenDevice, "Initiate recording"),
    menuItem(Action::OpenVideoFile, "Initiate \"false\" recording (from file)"),
};

}  // namespace

// No conditions and no expressions: two empty menus.
const PluginMenus kPluginMenus = {MenuDeclaration(), kActions, MenuDeclaration()};

}  // namespace kestrel
