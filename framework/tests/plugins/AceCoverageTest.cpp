// Every ACE of the five plug-ins can be chosen in the editor, and every menu
// item chooses an ACE unless it is marked as choosing none: seen as the host
// sees them, through the menus and the menu-id lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "simhost/Plugin.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/Menus.h"

namespace kestrel::testing {
namespace {

const char* kindName(AceKind kind) {
  return kind == AceKind::Condition ? "condition" : kind == AceKind::Action ? "action" : "expression";
}

// The ids the framework gives items that choose nothing.
bool choosesNothing(AceKind kind, uint32_t id) {
  for (int32_t slot = 0; slot < 10; ++slot) {
    if (uint32_t(menuItemChoosingNothing(kind, slot, "").id) == id) return true;
  }
  return false;
}

void collectItems(const std::vector<simhost::MenuEntry>& entries, std::vector<const simhost::MenuEntry*>& items) {
  for (const simhost::MenuEntry& entry : entries) {
    if (!entry.children.empty()) {
      collectItems(entry.children, items);
    } else if (!entry.separator) {
      items.push_back(&entry);
    }
  }
}

// "" when the menu of `kind` and the registrations agree; otherwise each
// ACE no item chooses and each item that chooses no ACE without saying so.
std::string coverageFaults(simhost::Plugin& plugin, AceKind kind) {
  std::vector<const simhost::MenuEntry*> items;
  const std::vector<simhost::MenuEntry> menu = plugin.menu(kind);
  collectItems(menu, items);
  std::set<int32_t> chosen;
  std::string faults;
  for (const simhost::MenuEntry* item : items) {
    const int32_t code = plugin.codeFromMenu(kind, int32_t(item->id));
    if (code >= 0) {
      chosen.insert(code);
    } else if (!choosesNothing(kind, item->id)) {
      faults += std::string(kindName(kind)) + " menu item \"" + item->text + "\" (id " + std::to_string(item->id) +
                ") leads to no " + kindName(kind) + "\n";
    }
  }
  for (int number = 0; number < plugin.routineCount(kind); ++number) {
    if (chosen.count(number) == 0) {
      faults += std::string(kindName(kind)) + " " + std::to_string(number) + " \"" +
                plugin.displayString(kind, number) + "\" is in no menu\n";
    }
  }
  return faults;
}

TEST(AceCoverageTest, EveryAceIsInAMenuAndEveryItemLeadsToOne) {
  Plugins& five = plugins();
  for (simhost::Plugin* plugin :
       {five.camera.get(), five.image.get(), five.points.get(), five.rectangles.get(), five.main.get()}) {
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
      EXPECT_EQ(coverageFaults(*plugin, kind), "") << plugin->fileName();
    }
  }
}

}  // namespace
}  // namespace kestrel::testing
