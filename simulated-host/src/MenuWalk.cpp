#include "MenuWalk.h"

namespace kestrel::simhost {
namespace {

// A sub-menu that contains itself would otherwise recurse without end.
constexpr int kMaxMenuDepth = 16;

std::vector<MenuEntry> walk(HMENU menu, int depth) {
  std::vector<MenuEntry> entries;
  if (menu == nullptr || depth > kMaxMenuDepth) return entries;
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MenuEntry entry;
    const UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
    if (state == UINT(-1)) continue;
    char text[256] = {};
    GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    entry.text = text;
    entry.id = GetMenuItemID(menu, position);
    entry.separator = (state & MF_SEPARATOR) != 0;
    // The high byte of a sub-menu's state is its item count, not a flag. A
    // separator cannot be chosen; USER32 may report it greyed and disabled
    // as well (Wine's does), which says nothing about the plug-in's menu.
    entry.state = entry.separator ? UINT(MF_SEPARATOR) : state & 0xFFFFu;
    if (state & MF_POPUP) entry.children = walk(GetSubMenu(menu, position), depth + 1);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

std::vector<MenuEntry> walkMenu(HMENU menu) { return walk(menu, 0); }

}  // namespace kestrel::simhost
