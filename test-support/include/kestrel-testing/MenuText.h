// A plug-in's editor menu as text, one line per entry, as the host receives
// it: items with their ids, popups with their entries indented under them,
// separators, and the state of each. Header-only, for the programs that link
// the simulated host.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "simhost/Plugin.h"

namespace kestrel::testing {

inline std::string menuStateNames(uint32_t state) {
  struct Flag {
    uint32_t bit;
    const char* name;
  };
  const Flag flags[] = {{MF_GRAYED, "grayed"},
                        {MF_DISABLED, "disabled"},
                        {MF_CHECKED, "checked"},
                        {MF_MENUBREAK, "menubreak"},
                        {MF_MENUBARBREAK, "menubarbreak"}};
  std::string names;
  for (const Flag& flag : flags) {
    if (state & flag.bit) {
      names += " [" + std::string(flag.name) + "]";
      state &= ~flag.bit;
    }
  }
  if (state != 0) {
    char other[16];
    std::snprintf(other, sizeof other, " [0x%X]", state);
    names += other;
  }
  return names;
}

inline void renderMenu(const std::vector<simhost::MenuEntry>& entries, const std::string& indent, std::string& out) {
  for (const simhost::MenuEntry& entry : entries) {
    if (entry.separator) {
      out += indent + "separator" + menuStateNames(entry.state & ~uint32_t(MF_SEPARATOR)) + "\n";
    } else if (entry.state & MF_POPUP) {
      // Bits 8..15 of a popup's state are its item count.
      out += indent + "popup \"" + entry.text + "\"" + menuStateNames(entry.state & 0xFFu & ~uint32_t(MF_POPUP)) + "\n";
      renderMenu(entry.children, indent + "  ", out);
    } else {
      out +=
          indent + "item " + std::to_string(entry.id) + " \"" + entry.text + "\"" + menuStateNames(entry.state) + "\n";
    }
  }
}

inline std::string menuText(simhost::Plugin& plugin, AceKind kind) {
  std::string out;
  renderMenu(plugin.menu(kind), "", out);
  return out;
}

// Every item of a menu, inside popups too, in menu order.
inline void collectMenuItems(const std::vector<simhost::MenuEntry>& entries,
                             std::vector<const simhost::MenuEntry*>& items) {
  for (const simhost::MenuEntry& entry : entries) {
    if (!entry.separator && !(entry.state & MF_POPUP)) items.push_back(&entry);
    collectMenuItems(entry.children, items);
  }
}

}  // namespace kestrel::testing
