#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

const MenuStep kActions[] = {
    menuItem(25000, "Initiate recording"),
    menuItem(25010, "Initiate \"false\" recording (from file)"),
};

}  // namespace

// No conditions and no expressions: two empty menus.
const PluginMenus kPluginMenus = {MenuDeclaration(), kActions, MenuDeclaration()};

}  // namespace kestrel
