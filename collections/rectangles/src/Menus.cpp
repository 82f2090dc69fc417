/*
 * Lays out the rectangle collection's three editor menus as flat tables of steps, keyed by the
 * enumerators under which its conditions, actions and expressions are registered. The tables are
 * constexpr so that a static assertion can hold each against its enumeration while compiling;
 * kPluginMenus then hands the three out together.
 */
#include "kestrel/collections/RectangleAces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace rectangles;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
constexpr MenuStep kConditions[] = {
    menuItem(Condition::OnLooping, "On looping through rectangles (once per rectangle)"),
};
// An enumerator added without a menu item stops the build here, before an editor could lack it.
static_assert(menuCoversEveryAce<Condition>(kConditions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

constexpr MenuStep kActions[] = {
    menuItem(Action::Clear, "Clear"),
    menuItem(Action::AddRectangle, "Add rectangle"),
    menuItem(Action::Loop, "Loop through all rectangles"),
};
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

// The nesting exists only as steps in a flat array, so beginSubMenu and endSubMenu must stay
// paired around the four items.
constexpr MenuStep kExpressions[] = {
    menuItem(Expression::NumberOfRectangles, "Number of rectangles"),
    beginSubMenu("On looping"),
        menuItem(Expression::CurrentX, "Get X of current rectangle"),
        menuItem(Expression::CurrentY, "Get Y of current rectangle"),
        menuItem(Expression::CurrentWidth, "Get width of current rectangle"),
        menuItem(Expression::CurrentHeight, "Get height of current rectangle"),
    endSubMenu(),
};
static_assert(menuCoversEveryAce<Expression>(kExpressions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
