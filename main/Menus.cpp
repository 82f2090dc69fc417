#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// Neither the condition nor the expressions are registered: their entries
// show and lead to no ACE (-1). The expressions share one id for that reason.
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
};

const MenuStep kExpressions[] = {
    menuSeparator(),
    menuItem(27000, "On error: Get error code"),
    menuItem(27000, "On error: Get error message"),
    menuItem(27000, "On error: Get function name"),
    menuItem(27000, "On error: Get filename"),
    menuItem(27000, "On error: Get line number"),
};

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
