// A menu of a made-up plug-in that covers its actions, as the build accepts
// it; compiled with one of the macros below, the same menu with that one
// slip, which the build must refuse.
#include "kestrel/Menus.h"

namespace kestrel {
namespace {

enum class Condition : int32_t { Opened, Count };
enum class Action : int32_t { Open, Close, Reset, Count };
constexpr AceKind aceKindOf(Condition) { return AceKind::Condition; }
constexpr AceKind aceKindOf(Action) { return AceKind::Action; }

// clang-format off
constexpr MenuStep kActions[] = {
    menuItem(Action::Open, "Open"),
    beginSubMenu("More"),
#ifndef LEAVE_OUT_AN_ACE
        menuItem(Action::Close, "Close"),
#endif
        menuItem(Action::Reset, "Reset"),
        menuItemChoosingNothing(AceKind::Action, 0, "Not yet"),
    endSubMenu(),
#ifdef ADD_AN_ITEM_PAST_COUNT
    menuItem(Action::Count, "Past the last"),
#endif
#ifdef SHOW_AN_ACE_TWICE
    menuItem(Action::Open, "Open again"),
#endif
#ifdef ADD_A_CONDITION
    menuItem(Condition::Opened, "Opened"),
#endif
};
// clang-format on
static_assert(menuCoversEveryAce<Action>(kActions),
              "a menu must show each ACE of its kind once, and any other item must be made by menuItemChoosingNothing");

}  // namespace
}  // namespace kestrel
