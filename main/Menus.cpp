#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kConditions[] = {
    menuSeparator(),
    menuItem(26000, "On error (triggered condition)"),
};

const MenuStep kActions[] = {
    menuItem(25040, "Detect faces"),
    beginSubMenu("Upon error"),
        menuItem(25000, "Do nothing (silent)"),
        menuItem(25010, "Log to file"),
        menuItem(25020, "Show abort-retry-ignore GUI box"),
        menuItem(25030, "Trigger condition \"Kestrel - On error\""),
    endSubMenu(),
    menuItem(25050, "Set detection options"),
};

// The three text entries have ids of their own, of numbers no expression
// has: they lead to none (-1), since no expression returns a text.
const MenuStep kExpressions[] = {
    menuSeparator(),
    menuItem(27000, "On error: Get error code"),
    menuItem(27020, "On error: Get error message"),
    menuItem(27030, "On error: Get function name"),
    menuItem(27040, "On error: Get filename"),
    menuItem(27010, "On error: Get line number"),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
