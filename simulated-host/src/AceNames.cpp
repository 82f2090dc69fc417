/*
 * Gathers what each routine of a plug-in is called. aceNames makes one entry per routine number,
 * then walks the menu tree and adds each command to the routine its code names. The index in the
 * list therefore equals the routine number, which the walk relies on. numbersNamed searches that
 * list and aceList lays it out as text.
 */
#include "simhost/AceNames.h"

#include <algorithm>

#include "simhost/Plugin.h"
#include "kestrel/Platform.h"

namespace kestrel::simhost {
namespace {

// Depth first, each item's path being the texts of the sub-menus above it.
void place(Plugin& plugin, AceKind kind, const std::vector<MenuEntry>& entries, const std::string& above,
           std::vector<AceName>& names) {
  for (const MenuEntry& entry : entries) {
    if (entry.separator) continue;
    const std::string path = above + entry.text;
    // An empty sub-menu has no children but still carries MF_POPUP; without that test its id would
    // be looked up as a command.
    if (!entry.children.empty() || (entry.state & MF_POPUP)) {
      place(plugin, kind, entry.children, path + " > ", names);
      continue;
    }
    const int32_t code = plugin.codeFromMenu(kind, int32_t(entry.id));
    if (code >= 0 && size_t(code) < names.size()) names[size_t(code)].places.push_back(MenuPlace{entry.text, path});
  }
}

}  // namespace

std::vector<AceName> aceNames(Plugin& plugin, AceKind kind) {
  std::vector<AceName> names;
  for (int number = 0; number < plugin.routineCount(kind); ++number) {
    names.push_back(AceName{number, plugin.displayString(kind, number), {}});
  }
  place(plugin, kind, plugin.menu(kind), "", names);
  return names;
}

std::vector<int> numbersNamed(const std::vector<AceName>& names, const std::string& name) {
  std::vector<int> numbers;
  for (const AceName& ace : names) {
    bool named = ace.display == name;
    for (const MenuPlace& place : ace.places) named = named || place.text == name || place.path == name;
    if (named) numbers.push_back(ace.number);
  }
  return numbers;
}

std::string aceList(const std::vector<AceName>& names, const std::string& indent) {
  size_t width = 0;
  for (const AceName& ace : names) width = std::max(width, ace.display.size());
  // The numbers ascend, so the last is the widest: with 12 routines it is 11, and 3 gets one space
  // before it.
  const size_t numberWidth = names.empty() ? 1 : std::to_string(names.back().number).size();
  std::string list;
  for (const AceName& ace : names) {
    const std::string number = std::to_string(ace.number);
    std::string line = indent + std::string(numberWidth - number.size(), ' ') + number + "  \"" + ace.display + "\"";
    if (!ace.places.empty()) {
      // With a widest name of 10 characters, one of 4 is followed by 10 - 4 + 2 = 8 spaces.
      line += std::string(width - ace.display.size() + 2, ' ') + "menu: ";
      for (size_t i = 0; i < ace.places.size(); ++i) line += (i ? "; " : "") + ace.places[i].path;
    }
    list += line + "\n";
  }
  return list;
}

}  // namespace kestrel::simhost
