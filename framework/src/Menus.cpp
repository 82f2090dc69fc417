#include "kestrel/Menus.h"

namespace kestrel {
namespace {

// Menu texts are read back through a buffer of this size, so longer texts
// reach the host cut to 79 characters.
constexpr int kMenuTextBuffer = 80;

constexpr UINT kCopiedStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK;

// False when memory ran out; what was copied so far stays in `target`.
bool copyMenu(HMENU source, HMENU target) {
  const int entries = GetMenuItemCount(source);
  for (int position = 0; position < entries; ++position) {
    const UINT id = GetMenuItemID(source, position);
    if (id == 0) {
      if (!AppendMenuA(target, MF_SEPARATOR, 0, nullptr)) return false;
      continue;
    }
    char text[kMenuTextBuffer] = {};
    copyMenuText(source, UINT(position), text, kMenuTextBuffer, MF_BYPOSITION);
    if (HMENU sourceSub = GetSubMenu(source, position)) {
      // Sub-menu entries are appended without their state flags.
      HMENU targetSub = CreatePopupMenu();
      if (targetSub == nullptr) return false;
      if (!AppendMenuA(target, MF_POPUP, reinterpret_cast<UINT_PTR>(targetSub), text)) {
        DestroyMenu(targetSub);
        return false;
      }
      if (!copyMenu(sourceSub, targetSub)) return false;
      continue;
    }
    const UINT state = GetMenuState(source, UINT(position), MF_BYPOSITION) & kCopiedStateFlags;
    if (!AppendMenuA(target, MF_STRING | state, id, text)) return false;
  }
  return true;
}

bool buildTemplate(MenuBuilder& builder, const MenuDeclaration& declaration) {
  if (!builder.ready()) return false;
  for (size_t i = 0; i < declaration.count; ++i) {
    if (!builder.apply(declaration.steps[i])) return false;
  }
  return true;
}

}  // namespace

int copyMenuText(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  const int copied = GetMenuStringA(menu, item, buffer, size, flags);
  // When nothing was copied the buffer is left alone, so callers that need an empty text must
  // clear it beforehand.
  if (copied > 0 && size > 0) buffer[copied < size ? copied : size - 1] = '\0';
  return copied;
}

MenuBuilder::MenuBuilder() : root(CreateMenu()) {
  if (root != nullptr && !menus.push(root)) {
    DestroyMenu(root);
    root = nullptr;
  }
}

MenuBuilder::~MenuBuilder() {
  // Sub-menus still open were never appended to the menu below them; the
  // root takes the appended ones with it.
  for (uint32_t i = menus.count; i > 1; --i) {
    DestroyMenu(menus[i - 1]);
  }
  if (root != nullptr) {
    DestroyMenu(root);
  }
}

bool MenuBuilder::apply(const MenuStep& step) {
  switch (step.kind) {
    case MenuStep::Item:
      return AppendMenuA(menus.top(), MF_STRING, UINT_PTR(step.id), step.text);
    case MenuStep::BeginSubMenu: {
      HMENU popup = CreatePopupMenu();
      if (popup == nullptr) return false;
      if (!menus.push(popup)) {
        DestroyMenu(popup);
        return false;
      }
      return titles.push(step.text);
    }
    case MenuStep::EndSubMenu: {
      // The popup leaves the stack, and the builder's care, only once the
      // menu below holds it.
      if (menus.count < 2) return false;  // no sub-menu open
      HMENU popup = menus.top();
      HMENU below = menus[menus.count - 2];
      const UINT flags = MF_POPUP | (step.greyed ? MF_GRAYED : 0);
      if (!AppendMenuA(below, flags, reinterpret_cast<UINT_PTR>(popup), titles.top())) return false;
      menus.pop();
      titles.pop();
      return true;
    }
    case MenuStep::Separator:
      return AppendMenuA(menus.top(), MF_SEPARATOR, 0, nullptr);
  }
  return false;
}

HMENU buildHostMenu(const MenuDeclaration& declaration) {
  HMENU result = CreatePopupMenu();
  if (result == nullptr) return nullptr;
  MenuBuilder builder;
  if (!buildTemplate(builder, declaration) || !copyMenu(builder.root, result)) {
    DestroyMenu(result);
    result = CreatePopupMenu();
  }
  return result;
}

}  // namespace kestrel
