#include "kestrel/collections/PointAces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace points;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kConditions[] = {
    menuItem(Condition::OnLooping, "On looping through points (once per point)"),
};

const MenuStep kActions[] = {
    menuItem(Action::Clear, "Clear"),
    menuItem(Action::AddPoint, "Add point"),
    menuItem(Action::Loop, "Loop through all points"),
};

const MenuStep kExpressions[] = {
    menuItem(Expression::NumberOfPoints, "Number of points"),
    beginSubMenu("On looping"),
        menuItem(Expression::CurrentX, "Get X of current point"),
        menuItem(Expression::CurrentY, "Get Y of current point"),
    endSubMenu(),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
