#include "TestAces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace testplugin;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
// No condition is registered: the item is shown and chooses nothing. It lies
// four sub-menus deep, so that building the menu grows both of the builder's
// stacks.
const MenuStep kConditions[] = {
    beginSubMenu("Deep"),
        beginSubMenu("Deeper"),
            beginSubMenu("Deeper still"),
                beginSubMenu("Deepest"),
                    menuItemChoosingNothing(AceKind::Condition, 0, "Unregistered condition"),
                endSubMenu(),
            endSubMenu(),
        endSubMenu(),
    endSubMenu(),
};

const MenuStep kActions[] = {
    menuSeparator(),
    beginSubMenu("Group"),
        menuItem(Action::RecordSix, "Record six"),
        menuItem(Action::IgnoreText, "Ignore text"),
    endSubMenu(),
    menuItem(Action::Move, "Move"),
    menuItem(Action::RecordFloating, "A menu text of exactly one hundred characters, far longer than the editor "
                    "shows: 0123456789ABCDEFGHI"),
    menuItemChoosingNothing(AceKind::Action, 0, "No action has this id"),
    beginSubMenu("Greyed group"),
        menuItem(Action::SwapA, "Swap A"),
        menuItem(Action::SwapB, "Swap B"),
    endSubMenu(true),
};

const MenuStep kExpressions[] = {
    menuItem(Expression::FirstReceived, "First received"),
    menuItem(Expression::Sum, "Sum"),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
