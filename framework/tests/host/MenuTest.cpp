// The editor menus as the host receives them: copies of each plug-in's
// declared menu, walked entry by entry, and the codes their ids lead to.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TestPlugins.h"
#include "kestrel-testing/MenuText.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

using simhost::MenuEntry;

std::string rendered(simhost::Plugin& plugin, AceKind kind) { return menuText(plugin, kind); }

// The declared 100-character text, as an editor buffer of 80 shows it.
constexpr char kCutText[] = "A menu text of exactly one hundred characters, far longer than the editor shows";
// sizeof counts the zero as well, so a buffer of 80 keeps 79 characters of the text and its
// terminator.
static_assert(sizeof kCutText - 1 == 79, "the first 79 characters");

// A greyed sub-menu comes out enabled: popups are copied without state.
const std::string kTestActionMenu = std::string() +
                                    "separator\n"
                                    "popup \"Group\"\n"
                                    "  item 25000 \"Record six\"\n"
                                    "  item 25010 \"Ignore text\"\n"
                                    "item 25020 \"Move\"\n"
                                    "item 25030 \"" +
                                    kCutText +
                                    "\"\n"
                                    "item 25990 \"No action has this id\"\n"
                                    "popup \"Greyed group\"\n"
                                    "  item 25040 \"Swap A\"\n"
                                    "  item 25050 \"Swap B\"\n";

const std::string kTestConditionMenu =
    "popup \"Deep\"\n"
    "  popup \"Deeper\"\n"
    "    popup \"Deeper still\"\n"
    "      popup \"Deepest\"\n"
    "        item 26990 \"Unregistered condition\"\n";

// The lines are a std::string because the expected action menu is put together at run time, from
// pieces that include the cut text.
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
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " menu");
    auto plugin = loadPlugin(c.file);
    EXPECT_EQ(rendered(*plugin, c.kind), c.lines);
  }
}

TEST(Menus, EachCallGivesTheHostANewMenuAndKeepsNoneOfItsOwn) {
  for (const char* file : {kTestPluginFile, kSwappedPluginFile}) {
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
// sub-menus deep; its action menu fits in the first
// block, and a failure of a first block is made good at the first push.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " menu");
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

// What the editor does with a chosen item: its code, then that ACE's entry.
TEST(Menus, EveryRegisteredItemLeadsToTheEntryWithItsId) {
  struct Case {
    const char* file;
    AceKind kind;
    std::vector<int32_t> unregistered;  // items whose code is -1
  };
  const Case cases[] = {
      {kTestPluginFile, AceKind::Condition, {26990}},
      {kTestPluginFile, AceKind::Action, {25990}},
      {kSwappedPluginFile, AceKind::Action, {25990}},
      {kTestPluginFile, AceKind::Expression, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " menu");
    auto plugin = loadPlugin(c.file);
    const std::vector<MenuEntry> menu = plugin->menu(c.kind);
    std::vector<const MenuEntry*> items;
    collectMenuItems(menu, items);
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
    // Id 25040 leads to code 4 in both builds, and the menu calls the item "Swap A" in both. What
    // changes is the action registered under 4, and its display string shows that.
    const int32_t code = plugin->codeFromMenu(AceKind::Action, 25040);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(plugin->displayString(AceKind::Action, code), c.text);
  }
}

}  // namespace
}  // namespace kestrel::testing
