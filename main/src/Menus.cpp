#include "kestrel/main/Aces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace mainobject;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
const MenuStep kConditions[] = {
    menuSeparator(),
    menuItem(Condition::OnError, "On error (triggered condition)"),
};

const MenuStep kActions[] = {
    menuItem(Action::DetectFaces, "Detect faces"),
    beginSubMenu("Upon error"),
        menuItem(Action::DoNothing, "Do nothing (silent)"),
        menuItem(Action::LogToFile, "Log to file"),
        menuItem(Action::ShowErrorBox, "Show abort-retry-ignore GUI box"),
        menuItem(Action::TriggerOnError, "Trigger condition \"Kestrel - On error\""),
    endSubMenu(),
    menuItem(Action::SetDetectionOptions, "Set detection options"),
};

// The three text entries choose nothing (their code is -1): no expression
// returns a text.
const MenuStep kExpressions[] = {
    menuSeparator(),
    menuItem(Expression::ErrorCode, "On error: Get error code"),
    menuItemChoosingNothing(AceKind::Expression, 0, "On error: Get error message"),
    menuItemChoosingNothing(AceKind::Expression, 1, "On error: Get function name"),
    menuItemChoosingNothing(AceKind::Expression, 2, "On error: Get filename"),
    menuItem(Expression::LineNumber, "On error: Get line number"),
};
// clang-format on

}  // namespace

const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
