/*
 * Builds the three editor menus of the point collection, each item tied to its condition, action
 * or expression by enum value. After each table a static_assert checks it against its enum, so a
 * forgotten or doubled item stops the build.
 */
#include "kestrel/collections/PointAces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace points;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
constexpr MenuStep kConditions[] = {
    menuItem(Condition::OnLooping, "On looping through points (once per point)"),
};
static_assert(menuCoversEveryAce<Condition>(kConditions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

constexpr MenuStep kActions[] = {
    menuItem(Action::Clear, "Clear"),
    menuItem(Action::AddPoint, "Add point"),
    menuItem(Action::Loop, "Loop through all points"),
};
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

// The submenu lasts from beginSubMenu to endSubMenu, so each needs its partner; items inside count
// towards the check below like those outside.
constexpr MenuStep kExpressions[] = {
    menuItem(Expression::NumberOfPoints, "Number of points"),
    beginSubMenu("On looping"),
        menuItem(Expression::CurrentX, "Get X of current point"),
        menuItem(Expression::CurrentY, "Get Y of current point"),
    endSubMenu(),
};
static_assert(menuCoversEveryAce<Expression>(kExpressions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
// clang-format on

}  // namespace

// The order is fixed: conditions, actions, expressions. All three tables have the same element
// type, so the position alone tells them apart here.
const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
