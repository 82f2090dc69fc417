/*
 * Lays out the condition, action and expression menus as flat lists of steps, in which begin and
 * end steps mark a submenu. Items name their ACE by enumerator, so menu order is free of number
 * order: DetectFaces is number 4 but comes first. The tables are constexpr because the checks
 * after them run at compile time.
 */
#include "kestrel/main/Aces.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

using namespace mainobject;

// The tables are indented as their menus nest, which the formatter would
// flatten.
// clang-format off
constexpr MenuStep kConditions[] = {
    menuSeparator(),
    menuItem(Condition::OnError, "On error (triggered condition)"),
};
static_assert(menuCoversEveryAce<Condition>(kConditions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

constexpr MenuStep kActions[] = {
    menuItem(Action::DetectFaces, "Detect faces"),
    beginSubMenu("Upon error"),
        menuItem(Action::DoNothing, "Do nothing (silent)"),
        menuItem(Action::LogToFile, "Log to file"),
        menuItem(Action::ShowErrorBox, "Show abort-retry-ignore GUI box"),
        menuItem(Action::TriggerOnError, "Trigger condition \"Kestrel - On error\""),
    endSubMenu(),
    menuItem(Action::SetDetectionOptions, "Set detection options"),
};
// An action added before Count stops the build here until the table has an item for it.
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

// The three text entries choose nothing (their code is -1): no expression
// returns a text.
constexpr MenuStep kExpressions[] = {
    menuSeparator(),
    menuItem(Expression::ErrorCode, "On error: Get error code"),
    menuItemChoosingNothing(AceKind::Expression, 0, "On error: Get error message"),
    menuItemChoosingNothing(AceKind::Expression, 1, "On error: Get function name"),
    menuItemChoosingNothing(AceKind::Expression, 2, "On error: Get filename"),
    menuItem(Expression::LineNumber, "On error: Get line number"),
};
// The 0, 1 and 2 of the text entries are a count of their own, although ErrorCode is also number
// 0.
static_assert(menuCoversEveryAce<Expression>(kExpressions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");
// clang-format on

}  // namespace

// The order is conditions, actions, expressions; the tables share one element type, which tells
// nobody of a swap.
const PluginMenus kPluginMenus = {kConditions, kActions, kExpressions};

}  // namespace kestrel
