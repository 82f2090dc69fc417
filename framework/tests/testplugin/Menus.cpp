#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
// No condition is registered: the item is shown and leads nowhere. It lies
// four sub-menus deep, so that building the menu grows both of the builder's
// stacks.
const MenuStep kConditions[] = {
    beginSubMenu("Deep"),
        beginSubMenu("Deeper"),
            beginSubMenu("Deeper still"),
                beginSubMenu("Deepest"),
                    menuItem(26000, "Unregistered condition"),
                endSubMenu(),
            endSubMenu(),
        endSubMenu(),
    endSubMenu(),
};

const MenuStep kActions[] = {
    menuSeparator(),
    beginSubMenu("Group"),
        menuItem(25000, "Record six"),
        menuItem(25010, "Ignore text"),
    endSubMenu(),
    menuItem(25020, "Move"),
    menuItem(25030, "A menu text of exactly one hundred characters, far longer than the editor "
                    "shows: 0123456789ABCDEFGHI"),
    menuItem(25990, "No action has this id"),
    beginSubMenu("Greyed group"),
        menuItem(25040, "Swap A"),
        menuItem(25050, "Swap B"),
    endSubMenu(true),
};

const MenuStep kExpressions[] = {
    menuItem(27000, "First received"),
    menuItem(27010, "Sum"),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
