// Reads a menu the way the editor shows it to an author.
#pragma once

#include <vector>

#include "simhost/Ace.h"
#include "kestrel/Platform.h"

namespace kestrel::simhost {

// Every item with its sub-menus; the menu itself is left alone.
std::vector<MenuEntry> walkMenu(HMENU menu);

}  // namespace kestrel::simhost
