/*
 * Builds the camera's editor menus: one action menu of two items, tied to the actions by enum
 * value instead of by menu number, and two empty menus for the other kinds. The static_asserts
 * compare menus and enums while compiling, so an action added without an item stops the build.
 */
#include "kestrel/camera/Aces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace camera;

constexpr MenuStep kActions[] = {
    menuItem(Action::OpenDevice, "Initiate recording"),
    menuItem(Action::OpenVideoFile, "Initiate \"false\" recording (from file)"),
};
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

}  // namespace

// No conditions and no expressions: two empty menus.
static_assert(menuCoversEveryAce<Condition>(MenuDeclaration()),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
static_assert(menuCoversEveryAce<Expression>(MenuDeclaration()),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
const PluginMenus kPluginMenus = {MenuDeclaration(), kActions, MenuDeclaration()};

}  // namespace kestrel
