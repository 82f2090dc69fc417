/*
 * Builds the menus handed to the host from a plug-in's list of steps. MenuBuilder plays the steps
 * into a temporary menu, using a stack to track the open sub-menus, and copyMenu then rebuilds the
 * result entry by entry in a popup. The caller receives that popup and the temporary menu is
 * destroyed.
 */
#include "kestrel/Menus.h"

namespace kestrel {
namespace {

// Menu texts are read back through a buffer of this size, so longer texts
// reach the host cut to 79 characters.
constexpr int kMenuTextBuffer = 80;

constexpr UINT kCopiedStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK;

void copyMenu(HMENU source, HMENU target) {
  const int entries = GetMenuItemCount(source);
  for (int position = 0; position < entries; ++position) {
    const UINT id = GetMenuItemID(source, position);
    // GetMenuItemID gives 0 for a separator, so an item declared with id 0 would also be copied as
    // one.
    if (id == 0) {
      AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    char text[kMenuTextBuffer] = {};
    copyMenuText(source, UINT(position), text, kMenuTextBuffer, MF_BYPOSITION);
    if (HMENU sourceSub = GetSubMenu(source, position)) {
      // Sub-menu entries are appended without their state flags.
      HMENU targetSub = CreatePopupMenu();
      AppendMenuA(target, MF_POPUP, reinterpret_cast<UINT_PTR>(targetSub), text);
      copyMenu(sourceSub, targetSub);
      continue;
    }
    const UINT state = GetMenuState(source, UINT(position), MF_BYPOSITION) & kCopiedStateFlags;
    AppendMenuA(target, MF_STRING | state, id, text);
  }
}

}  // namespace

int copyMenuText(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  const int copied = GetMenuStringA(menu, item, buffer, size, flags);
  // When nothing was copied the buffer is left alone, so callers that need an empty text must
  // clear it beforehand.
  if (copied > 0 && size > 0) buffer[copied < size ? copied : size - 1] = '\0';
  return copied;
}

// The root stays at the bottom of the stack, so entries outside a sub-menu go to it.
MenuBuilder::MenuBuilder() : root(CreateMenu()) { menus.push(root); }

void MenuBuilder::apply(const MenuStep& step) {
  switch (step.kind) {
    case MenuStep::Item:
      AppendMenuA(menus.top(), MF_STRING, UINT_PTR(step.id), step.text);
      break;
    case MenuStep::BeginSubMenu:
      menus.push(CreatePopupMenu());
      titles.push(step.text);
      break;
    case MenuStep::EndSubMenu: {
      HMENU popup = menus.top();
      const char* title = titles.top();
      // The popup is taken off first so that the top is its parent when it is appended. The title
      // comes from the opening step, the grey state from this closing one.
      menus.pop();
      titles.pop();
      AppendMenuA(menus.top(), MF_POPUP | (step.greyed ? MF_GRAYED : 0), reinterpret_cast<UINT_PTR>(popup), title);
      break;
    }
    case MenuStep::Separator:
      AppendMenuA(menus.top(), MF_SEPARATOR, 0, nullptr);
      break;
  }
}

void MenuBuilder::releaseStacks() {
  menus.release();
  titles.release();
}

// Each BeginSubMenu needs a matching EndSubMenu, or its popup is never attached.
HMENU buildHostMenu(const MenuDeclaration& declaration) {
  HMENU result = CreatePopupMenu();
  MenuBuilder builder;
  for (size_t i = 0; i < declaration.count; ++i) {
    builder.apply(declaration.steps[i]);
  }
  copyMenu(builder.root, result);
  builder.releaseStacks();
  // DestroyMenu also destroys attached sub-menus, which is why copyMenu creates new popups instead
  // of sharing these.
  DestroyMenu(builder.root);
  return result;
}

}  // namespace kestrel
