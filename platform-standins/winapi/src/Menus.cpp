// Menus live in a registry keyed by handle. Handles are never reused, so a
// destroyed menu is always recognised and every function answers it with the
// Windows failure value instead of touching freed memory.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "EntryPoint.h"
#include "winapi/standin.h"

namespace {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  HMENU subMenu = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

constexpr UINT kSupportedFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_BYPOSITION |
                                 MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_HELP;
constexpr UINT kNotFound = 0xFFFFFFFF;

struct MenuRegistry {
  std::recursive_mutex lock;
  std::map<ULONG_PTR, Menu> menus;
  ULONG_PTR nextHandle = 0x00010000;
};

MenuRegistry& registry() {
  static MenuRegistry instance;
  return instance;
}

Menu* findMenu(HMENU handle) {
  auto& menus = registry().menus;
  auto it = menus.find(reinterpret_cast<ULONG_PTR>(handle));
  if (it == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return &it->second;
}

HMENU newMenu() {
  MenuRegistry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  ULONG_PTR handle = r.nextHandle;
  r.nextHandle += 4;
  r.menus[handle];
  return reinterpret_cast<HMENU>(handle);
}

// Whether `target` is `menu` or one of its sub-menus, at any depth.
bool contains(HMENU menu, HMENU target) {
  if (menu == target) return true;
  Menu* m = findMenu(menu);
  if (!m) return false;
  for (const MenuItem& item : m->items)
    if (item.subMenu && contains(item.subMenu, target)) return true;
  return false;
}

// By position, or by command: the first item with that id, searching each
// sub-menu where it appears, as Windows does.
MenuItem* locate(HMENU handle, UINT item, UINT flags) {
  Menu* menu = findMenu(handle);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& candidate : menu->items) {
    if (candidate.subMenu) {
      if (MenuItem* found = locate(candidate.subMenu, item, flags)) return found;
    } else if (candidate.id == item) {
      return &candidate;
    }
  }
  return nullptr;
}

MenuItem* itemAt(HMENU handle, int position) {
  return position < 0 ? nullptr : locate(handle, static_cast<UINT>(position), MF_BYPOSITION);
}

}  // namespace

HMENU WINAPI CreateMenu() {
  return standin::entry<HMENU>(nullptr, [&]() -> HMENU { return newMenu(); });
}
HMENU WINAPI CreatePopupMenu() {
  return standin::entry<HMENU>(nullptr, [&]() -> HMENU { return newMenu(); });
}

// Destroys the sub-menus too, as Windows does; a sub-menu destroyed earlier on
// its own is skipped.
BOOL WINAPI DestroyMenu(HMENU handle) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    Menu* menu = findMenu(handle);
    if (!menu) return FALSE;
    std::vector<HMENU> subMenus;
    for (const MenuItem& item : menu->items)
      if (item.subMenu) subMenus.push_back(item.subMenu);
    registry().menus.erase(reinterpret_cast<ULONG_PTR>(handle));
    for (HMENU subMenu : subMenus)
      if (registry().menus.count(reinterpret_cast<ULONG_PTR>(subMenu))) DestroyMenu(subMenu);
    return TRUE;
  });
}

// Bitmap and owner-drawn items are not supported and refused.
BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    Menu* menu = findMenu(handle);
    if (!menu) return FALSE;
    if (flags & ~kSupportedFlags) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    MenuItem item;
    item.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
    item.id = static_cast<UINT>(idOrSubMenu);
    if (flags & MF_POPUP) {
      item.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
      // A menu cannot open itself, at any depth: destroying it would never end.
      if (!findMenu(item.subMenu) || contains(item.subMenu, handle)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
      }
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    menu->items.push_back(std::move(item));
    return TRUE;
  });
}

int WINAPI GetMenuItemCount(HMENU handle) {
  return standin::entry<int>(-1, [&]() -> int {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    Menu* menu = findMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
  });
}

UINT WINAPI GetMenuItemID(HMENU handle, int position) {
  return standin::entry<UINT>(kNotFound, [&]() -> UINT {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    MenuItem* item = itemAt(handle, position);
    return !item || item->subMenu ? kNotFound : item->id;
  });
}

// Copies at most bufferSize - 1 characters and terminates; without a buffer
// (or with size 0) only returns the length, as Windows does.
int WINAPI GetMenuStringA(HMENU handle, UINT itemId, LPSTR buffer, int bufferSize, UINT flags) {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    MenuItem* item = locate(handle, itemId, flags);
    if (!item) return 0;
    int length = static_cast<int>(item->text.size());
    if (!buffer || bufferSize <= 0) return length;
    int copied = std::min(length, bufferSize - 1);
    std::memcpy(buffer, item->text.data(), static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
  });
}

UINT WINAPI GetMenuState(HMENU handle, UINT itemId, UINT flags) {
  return standin::entry<UINT>(kNotFound, [&]() -> UINT {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    MenuItem* item = locate(handle, itemId, flags);
    if (!item) return kNotFound;
    if (!item->subMenu) return item->flags;
    Menu* subMenu = findMenu(item->subMenu);
    UINT count = subMenu ? static_cast<UINT>(subMenu->items.size()) : 0;
    return (count << 8) | (item->flags & 0xFF);
  });
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
  return standin::entry<HMENU>(nullptr, [&]() -> HMENU {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    MenuItem* item = itemAt(handle, position);
    return item ? item->subMenu : nullptr;
  });
}

int StandinLiveMenuCount() {
  return standin::entry<int>(0, [&]() -> int {
    std::lock_guard<std::recursive_mutex> lock(registry().lock);
    return static_cast<int>(registry().menus.size());
  });
}
