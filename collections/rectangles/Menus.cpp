#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kConditions[] = {
    menuItem(26000, "On looping through rectangles (once per rectangle)"),
};

const MenuStep kActions[] = {
    menuItem(25000, "Clear"),
    menuItem(25010, "Add rectangle"),
    menuItem(25020, "Loop through all rectangles"),
};

// The four items between the begin and end steps form the sub-menu; the count stays outside it
// because it also has a meaning when no loop runs.
const MenuStep kExpressions[] = {
    menuItem(27000, "Number of rectangles"),
    beginSubMenu("On looping"),
        menuItem(27010, "Get X of current rectangle"),
        menuItem(27020, "Get Y of current rectangle"),
        menuItem(27030, "Get width of current rectangle"),
        menuItem(27040, "Get height of current rectangle"),
    endSubMenu(),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
