/*
 * Builds the plugin's menu tables and checks them while compiling. Each table is a flat list of
 * steps, in which paired begin and end markers make the submenus, and a static_assert holds it
 * against the enum of its kind, so an ACE left without a menu item stops the build. kPluginMenus
 * then gathers the checked tables.
 */
#include "kestrel/image/Aces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace image;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
constexpr MenuStep kActions[] = {
    menuSeparator(),
    beginSubMenu("Drawing"),
        menuItem(Action::DrawRectangle, "Draw rectangle"),
        menuItem(Action::FillRectangle, "Fill rectangle"),
        menuItem(Action::DrawLine, "Draw line"),
        menuItem(Action::DrawTextAt, "Draw text"),
        menuItem(Action::DrawPolygon, "Draw polygon"),
    endSubMenu(),
    beginSubMenu("Saving/Loading"),
        menuItem(Action::GetFrame, "Get image from camera (will resize the image)"),
        menuItem(Action::LoadFromFile, "Load image from file"),
        menuItem(Action::SaveToFile, "Save image to file"),
    endSubMenu(),
};
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

// The table has to be constexpr, since the static_assert below it reads it at compile time.
constexpr MenuStep kExpressions[] = {
    menuItem(Expression::GetWidth, "Get width"),
    menuItem(Expression::GetHeight, "Get height"),
    menuItem(Expression::GetPictureWidth, "Get picture width"),
    menuItem(Expression::GetPictureHeight, "Get picture height"),
};
static_assert(menuCoversEveryAce<Expression>(kExpressions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
// clang-format on

}  // namespace

// No conditions: an empty menu.
static_assert(menuCoversEveryAce<Condition>(MenuDeclaration()),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
// Conditions come first, then actions, then expressions; the empty declaration holds the place of
// the conditions.
const PluginMenus kPluginMenus = {MenuDeclaration(), kActions, kExpressions};

}  // namespace kestrel
