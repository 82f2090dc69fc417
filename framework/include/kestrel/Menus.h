// Menu declarations: each plug-in writes its three editor menus as lists of
// steps that read like the menus themselves, e.g.
//
//   constexpr MenuStep kActionMenu[] = {
//       menuSeparator(),
//       beginSubMenu("Drawing"),
//           menuItem(Action::DrawRectangle, "Draw rectangle"),
//       endSubMenu(),
//   };
//   static_assert(menuCoversEveryAce<Action>(kActionMenu), "...");
//
// An item names the ACE it leads to, by the plug-in's enum
// (kestrel/AceTable.h), and gets that ACE's menu id. An item the host shows
// but that chooses no ACE is marked so (menuItemChoosingNothing). The
// assertion beside each menu makes the build refuse a menu that leaves an
// ACE out, shows one twice or has an item leading nowhere unmarked: the
// author could not choose the one, and the other would do nothing in the
// editor. The plug-ins' tests check the same through the host's queries.
#pragma once

#include <cstddef>

#include "kestrel/AceRegistry.h"
#include "kestrel/GrowArray.h"
#include "kestrel/Platform.h"

namespace kestrel {

struct MenuStep {
  enum Kind { Item, BeginSubMenu, EndSubMenu, Separator } kind;
  int id;            // Item
  const char* text;  // Item, BeginSubMenu (the title)
  bool greyed;       // EndSubMenu
  // Item: made to choose no ACE. Its id alone would not say so: it could be
  // the id of an ACE past the enum's Count.
  bool choosesNothing;
};

template <typename Number>
constexpr MenuStep menuItem(Number ace, const char* text) {
  return {MenuStep::Item, aceMenuId(aceKindOf(ace), int32_t(ace)), text, false, false};
}
// An item that leads to no ACE of `kind` (its code query answers -1); `slot`
// 0, 1, ... gives each such item of a menu an id of its own, counted down
// from the top of the kind's range, where ACE numbers never reach.
constexpr MenuStep menuItemChoosingNothing(AceKind kind, int32_t slot, const char* text) {
  return {MenuStep::Item, aceMenuId(kind, kAceNumbersPerKind - 1 - slot), text, false, true};
}
constexpr MenuStep beginSubMenu(const char* title) { return {MenuStep::BeginSubMenu, 0, title, false, false}; }
constexpr MenuStep endSubMenu(bool greyed = false) { return {MenuStep::EndSubMenu, 0, nullptr, greyed, false}; }
constexpr MenuStep menuSeparator() { return {MenuStep::Separator, 0, nullptr, false, false}; }

struct MenuDeclaration {
  const MenuStep* steps;
  size_t count;

  constexpr MenuDeclaration() : steps(nullptr), count(0) {}
  template <size_t N>
  constexpr MenuDeclaration(const MenuStep (&list)[N]) : steps(list), count(N) {}
};

// Whether `menu` lets the author choose every ACE numbered by `Number`, and
// nothing else: each number below Count is an item exactly once, at any
// depth, and every other item is made by menuItemChoosingNothing for that
// kind, with an id of its own that no ACE has. The host would show an item
// twice as two entries choosing one ACE: harmless, but a slip all the same.
template <typename Number>
constexpr bool menuCoversEveryAce(const MenuDeclaration& menu) {
  const AceKind kind = aceKindOf(Number{});
  const int32_t count = int32_t(Number::Count);
  int32_t aceItems = 0;
  for (size_t i = 0; i < menu.count; ++i) {
    const MenuStep& step = menu.steps[i];
    if (step.kind != MenuStep::Item) continue;
    const int32_t number = aceNumberFromMenuId(kind, step.id);
    const bool leadsAsMarked = step.choosesNothing ? number >= count : number >= 0 && number < count;
    if (!leadsAsMarked) return false;
    for (size_t j = 0; j < i; ++j) {
      if (menu.steps[j].kind == MenuStep::Item && menu.steps[j].id == step.id) return false;
    }
    if (!step.choosesNothing) ++aceItems;
  }
  // Distinct numbers below Count, as many as Count: all of them.
  return aceItems == count;
}

// Turns a declaration into a menu. Every begin step must be closed by an end
// step before the declaration ends. The builder owns what it made: its two
// stacks, the root and the sub-menus still open, all released when it goes.
struct MenuBuilder {
  HMENU root;
  OwnedGrowArray<HMENU> menus;         // open menus; root at the bottom
  OwnedGrowArray<const char*> titles;  // titles of the open sub-menus

  MenuBuilder();
  ~MenuBuilder();
  MenuBuilder(const MenuBuilder&) = delete;
  MenuBuilder& operator=(const MenuBuilder&) = delete;

  // False when the root could not be made and stacked.
  bool ready() const { return root != nullptr && menus.count > 0; }
  // False when memory ran out: the menu then lacks the step, and no further
  // step may be applied.
  [[nodiscard]] bool apply(const MenuStep& step);
};

// A new popup menu for the host: a copy of the declaration's menu, made entry
// by entry as the host's editor expects. The host owns the result. When
// memory runs out on the way the host gets an empty popup rather than a menu
// that silently lacks entries; null only when not even that can be made.
HMENU buildHostMenu(const MenuDeclaration& declaration);

// GetMenuStringA, with the text always ended by a zero inside `size` bytes
// when one was copied: Wine's USER32 fills the whole buffer of a text it
// cuts, without the zero. Returns what GetMenuStringA returned.
int copyMenuText(HMENU menu, UINT item, char* buffer, int size, UINT flags);

}  // namespace kestrel
