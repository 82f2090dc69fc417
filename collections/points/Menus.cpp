#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kConditions[] = {
    menuItem(26000, "On looping through points (once per point)"),
};

const MenuStep kActions[] = {
    menuItem(25000, "Clear"),
    menuItem(25010, "Add point"),
    menuItem(25020, "Loop through all points"),
};

// The array is flat and nests through its begin and end steps, so those two must stay paired.
const MenuStep kExpressions[] = {
    menuItem(27000, "Number of points"),
    beginSubMenu("On looping"),
        menuItem(27010, "Get X of current point"),
        menuItem(27020, "Get Y of current point"),
    endSubMenu(),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
