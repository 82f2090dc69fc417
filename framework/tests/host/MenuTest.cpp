// The editor menus as the host receives them: copies of each plug-in's
// declared menu, walked entry by entry, and the codes their ids lead to.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TestPlugins.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

using host::MenuEntry;

std::string stateNames(uint32_t state) {
  struct Flag {
    uint32_t bit;
    const char* name;
  };
  const Flag flags[] = {{MF_GRAYED, "grayed"},         {MF_DISABLED, "disabled"},   {MF_CHECKED, "checked"},
                        {MF_MENUBREAK, "menubreak"},   {MF_MENUBARBREAK, "menubarbreak"}};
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

// One line per entry, sub-menu entries indented under their popup.
void render(const std::vector<MenuEntry>& entries, const std::string& indent, std::string& out) {
  for (const MenuEntry& entry : entries) {
    if (entry.separator) {
      out += indent + "separator" + stateNames(entry.state & ~uint32_t(MF_SEPARATOR)) + "\n";
    } else if (entry.state & MF_POPUP) {
      // Bits 8..15 of a popup's state are its item count.
      out += indent + "popup \"" + entry.text + "\"" + stateNames(entry.state & 0xFFu & ~uint32_t(MF_POPUP)) + "\n";
      render(entry.children, indent + "  ", out);
    } else {
      out += indent + "item " + std::to_string(entry.id) + " \"" + entry.text + "\"" + stateNames(entry.state) + "\n";
    }
  }
}

std::string rendered(host::Plugin& plugin, AceKind kind) {
  std::string out;
  render(plugin.menu(kind), "", out);
  return out;
}

// The declared 100-character text, as an editor buffer of 80 shows it.
constexpr char kCutText[] = "A menu text of exactly one hundred characters, far longer than the editor shows";
static_assert(sizeof kCutText - 1 == 79, "the first 79 characters");

// A greyed sub-menu comes out enabled: popups are copied without state.
const std::string kTestActionMenu = std::string() +
                                    "separator\n"
                                    "popup \"Group\"\n"
                                    "  item 25000 \"Record six\"\n"
                                    "  item 25010 \"Ignore text\"\n"
                                    "item 25020 \"Move\"\n"
                                    "item 25030 \"" + kCutText + "\"\n"
                                    "item 25990 \"No action has this id\"\n"
                                    "popup \"Greyed group\"\n"
                                    "  item 25040 \"Swap A\"\n"
                                    "  item 25050 \"Swap B\"\n";

const std::string kTestConditionMenu =
    "popup \"Deep\"\n"
    "  popup \"Deeper\"\n"
    "    popup \"Deeper still\"\n"
    "      popup \"Deepest\"\n"
    "        item 26000 \"Unregistered condition\"\n";

struct MenuCase {
  const char* file;
  AceKind kind;
  std::string lines;
};

TEST(Menus, AreEntryByEntryCopiesOfTheDeclaredMenus) {
  const MenuCase cases[] = {
      {kTestPluginFile, AceKind::Condition, kTestConditionMenu},
      {kTestPluginFile, AceKind::Action, kTestActionMenu},
      {kSwappedPluginFile, AceKind::Action, kTestActionMenu},
      {kTestPluginFile, AceKind::Expression, "item 27000 \"First received\"\nitem 27010 \"Sum\"\n"},
      {kPointsFile, AceKind::Condition, "item 26000 \"On looping through points (once per point)\"\n"},
      {kPointsFile, AceKind::Action,
       "item 25000 \"Clear\"\n"
       "item 25010 \"Add point\"\n"
       "item 25020 \"Loop through all points\"\n"},
      {kPointsFile, AceKind::Expression,
       "item 27000 \"Number of points\"\n"
       "popup \"On looping\"\n"
       "  item 27010 \"Get X of current point\"\n"
       "  item 27020 \"Get Y of current point\"\n"},
      {kRectanglesFile, AceKind::Condition, "item 26000 \"On looping through rectangles (once per rectangle)\"\n"},
      {kRectanglesFile, AceKind::Action,
       "item 25000 \"Clear\"\n"
       "item 25010 \"Add rectangle\"\n"
       "item 25020 \"Loop through all rectangles\"\n"},
      {kRectanglesFile, AceKind::Expression,
       "item 27000 \"Number of rectangles\"\n"
       "popup \"On looping\"\n"
       "  item 27010 \"Get X of current rectangle\"\n"
       "  item 27020 \"Get Y of current rectangle\"\n"
       "  item 27030 \"Get width of current rectangle\"\n"
       "  item 27040 \"Get height of current rectangle\"\n"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + host::aceKindName(c.kind) + " menu");
    auto plugin = loadPlugin(c.file);
    EXPECT_EQ(rendered(*plugin, c.kind), c.lines);
  }
}

TEST(Menus, EachCallGivesTheHostANewMenuAndKeepsNoneOfItsOwn) {
  for (const char* file : {kTestPluginFile, kPointsFile, kRectanglesFile}) {
    SCOPED_TRACE(file);
    auto plugin = loadPlugin(file);
    auto& exports = plugin->exports();
    const std::function<HMENU()> calls[] = {
        [&] { return exports.GetConditionMenu(plugin->context(), 0, 0); },
        [&] { return exports.GetActionMenu(plugin->context(), 0, 0); },
        [&] { return exports.GetExpressionMenu(plugin->context(), 0, 0); },
    };
    for (const auto& call : calls) {
      const int before = standin::liveMenus();
      HMENU first = call();
      HMENU second = call();
      ASSERT_NE(first, nullptr);
      EXPECT_NE(first, second);
      EXPECT_GT(GetMenuItemCount(first), 0);
      // Destroying what the host got frees every menu the call made.
      DestroyMenu(first);
      DestroyMenu(second);
      EXPECT_EQ(standin::liveMenus(), before);
    }
    // Reading an expression title loads the menu resource and lets it go.
    const int before = standin::liveMenus();
    char buffer[64];
    exports.GetExpressionTitle(plugin->context(), 1, buffer, sizeof buffer);
    EXPECT_EQ(standin::liveMenus(), before);
  }
}

// The builder's stacks grow for the test plug-in's condition menu, four
// sub-menus deep; the others fit in their first blocks, and a failure of a
// first block is made good at the first push.
TEST(Menus, WhenMemoryRunsOutComeOutWholeOrEmptyAndLeaveNothingBehind) {
  KESTREL_NEEDS_WIN32_STANDIN();
  struct Case {
    const char* file;
    AceKind kind;
    bool canComeOutEmpty;
  };
  const Case cases[] = {
      {kTestPluginFile, AceKind::Condition, true},
      {kTestPluginFile, AceKind::Action, false},
      {kPointsFile, AceKind::Expression, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + host::aceKindName(c.kind) + " menu");
    auto plugin = loadPlugin(c.file);
    const std::string whole = rendered(*plugin, c.kind);
    const int menusBefore = standin::liveMenus();
    const int heapBefore = standin::liveHeapBlocks();
    const int empty = standin::attemptsNotWholeAsEachAllocationFails([&](int k) {
      standin::failHeapAllocAfter(k);
      const std::string menu = rendered(*plugin, c.kind);
      standin::resetHeapFailure();
      EXPECT_TRUE(menu == whole || menu.empty()) << "failing after " << k << ":\n" << menu;
      EXPECT_EQ(standin::liveMenus(), menusBefore) << "failing after " << k;
      EXPECT_EQ(standin::liveHeapBlocks(), heapBefore) << "failing after " << k;
      return menu == whole;
    });
    EXPECT_EQ(empty > 0, c.canComeOutEmpty) << empty;
  }
}

void collectItems(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& items) {
  for (const MenuEntry& entry : entries) {
    if (!entry.separator && !(entry.state & MF_POPUP)) items.push_back(&entry);
    collectItems(entry.children, items);
  }
}

// What the editor does with a chosen item: its code, then that ACE's entry.
TEST(Menus, EveryRegisteredItemLeadsToTheEntryWithItsId) {
  struct Case {
    const char* file;
    AceKind kind;
    std::vector<int32_t> unregistered;  // items whose code is -1
  };
  const Case cases[] = {
      {kTestPluginFile, AceKind::Condition, {26000}},  {kTestPluginFile, AceKind::Action, {25990}},
      {kSwappedPluginFile, AceKind::Action, {25990}},  {kTestPluginFile, AceKind::Expression, {}},
      {kPointsFile, AceKind::Condition, {}},           {kPointsFile, AceKind::Action, {}},
      {kPointsFile, AceKind::Expression, {}},          {kRectanglesFile, AceKind::Condition, {}},
      {kRectanglesFile, AceKind::Action, {}},          {kRectanglesFile, AceKind::Expression, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + host::aceKindName(c.kind) + " menu");
    auto plugin = loadPlugin(c.file);
    const std::vector<MenuEntry> menu = plugin->menu(c.kind);
    std::vector<const MenuEntry*> items;
    collectItems(menu, items);
    std::vector<int32_t> unregistered;
    for (const MenuEntry* item : items) {
      const int32_t code = plugin->codeFromMenu(c.kind, int32_t(item->id));
      if (code < 0) {
        unregistered.push_back(int32_t(item->id));
        continue;
      }
      const auto entry = plugin->aceEntry(c.kind, code);
      ASSERT_TRUE(entry.has_value()) << item->id;
      EXPECT_EQ(uint32_t(uint16_t(entry->menuId)), item->id);
    }
    EXPECT_EQ(unregistered, c.unregistered);
  }
}

// The items keep their ids while the numbers behind them swap.
TEST(Menus, InTheSwappedBuildTheSwapAItemLeadsToSwapB) {
  struct Case {
    const char* file;
    const char* text;
  };
  for (const Case& c : {Case{kTestPluginFile, "Swap A"}, Case{kSwappedPluginFile, "Swap B"}}) {
    SCOPED_TRACE(c.file);
    auto plugin = loadPlugin(c.file);
    const int32_t code = plugin->codeFromMenu(AceKind::Action, 25040);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(plugin->displayString(AceKind::Action, code), c.text);
  }
}

}  // namespace
}  // namespace kestrel::testing
