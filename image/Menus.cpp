#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kActions[] = {
    menuSeparator(),
    beginSubMenu("Drawing"),
        menuItem(25000, "Draw rectangle"),
        menuItem(25020, "Fill rectangle"),
        menuItem(25010, "Draw line"),
        menuItem(25030, "Draw text"),
        menuItem(25070, "Draw polygon"),
    endSubMenu(),
    beginSubMenu("Saving/Loading"),
        menuItem(25040, "Get image from camera (will resize the image)"),
        menuItem(25050, "Load image from file"),
        menuItem(25060, "Save image to file"),
    endSubMenu(),
};

const MenuStep kExpressions[] = {
    menuItem(27000, "Get width"),
    menuItem(27010, "Get height"),
    menuItem(27020, "Get picture width"),
    menuItem(27030, "Get picture height"),
};
// clang-format on

}  // namespace

// No conditions: an empty menu.
const PluginMenus kPluginMenus = {MenuDeclaration(), kActions, kExpressions};

}  // namespace kestrel
