// LoadMenuA builds menus from a standard RT_MENU template: a header of two
// words (version 0, header size), then the items of each level, each a flags
// word, an id word for plain items, and a null-terminated UTF-16 text; MF_END
// marks the last item of a level and a popup's items follow it directly. windres
// writes MENUITEM SEPARATOR as flags 0, id 0 and an empty text, and Windows
// shows such an item as a separator, so it is loaded as one.
#include "EntryPoint.h"
#include "Resources.h"
#include "standin-text/Cp1252.h"

using namespace standin;

namespace {

bool loadLevel(WordReader& reader, HMENU menu) {
  for (;;) {
    UINT flags = reader.word();
    bool last = (flags & MF_END) != 0;
    flags &= ~static_cast<UINT>(MF_END);
    if (flags & MF_POPUP) {
      std::string text = utf16ToCp1252(reader.text());
      HMENU subMenu = CreatePopupMenu();
      if (!AppendMenuA(menu, flags, reinterpret_cast<UINT_PTR>(subMenu), text.c_str())) {
        DestroyMenu(subMenu);
        return false;
      }
      if (!loadLevel(reader, subMenu)) return false;
    } else {
      UINT id = reader.word();
      std::string text = utf16ToCp1252(reader.text());
      if (flags == 0 && id == 0 && text.empty()) flags = MF_SEPARATOR;
      if (!reader.ok() || !AppendMenuA(menu, flags, id, text.c_str())) return false;
    }
    if (!reader.ok()) return false;
    if (last) return true;
  }
}

}  // namespace

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
  return standin::entry<HMENU>(nullptr, [&]() -> HMENU {
    ResourceBytes bytes = findResourceBytes(instance, name, RT_MENU);
    if (!bytes.data) return nullptr;
    WordReader reader(bytes);
    WORD version = reader.word();
    WORD headerSize = reader.word();
    // Version 1 is the extended template of MENUEX, which no .rc here uses.
    if (!reader.ok() || version != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    reader.skip(headerSize);
    HMENU menu = CreateMenu();
    if (!loadLevel(reader, menu)) {
      DestroyMenu(menu);
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return menu;
  });
}
