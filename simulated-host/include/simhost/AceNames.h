// The names an author knows a plug-in's conditions, actions and expressions
// by, besides their numbers: the display string the plug-in gives, and the
// menu items that choose them.
#pragma once

#include <string>
#include <vector>

#include "simhost/Ace.h"

namespace kestrel::simhost {

class Plugin;

// A menu item that chooses an ACE.
struct MenuPlace {
  std::string text;  // "Draw rectangle"
  std::string path;  // "Drawing > Draw rectangle": the sub-menus above it, then its text
};

struct AceName {
  int number = 0;
  std::string display;            // as the plug-in gives it: "Draw rectangle (%2, %3) at %0, %1"
  std::vector<MenuPlace> places;  // in menu order; none when the menu does not offer it
};

// Every registered number of the kind, in order, from the plug-in's display
// strings, its menu and its menu-code lookup.
std::vector<AceName> aceNames(Plugin& plugin, AceKind kind);

// The numbers whose display string, menu item text or menu path is `name`,
// exactly; each number once, in order.
std::vector<int> numbersNamed(const std::vector<AceName>& names, const std::string& name);

// One line per ACE, each starting with `indent`: its number, its display
// string and where the menu has it.
std::string aceList(const std::vector<AceName>& names, const std::string& indent);

}  // namespace kestrel::simhost
