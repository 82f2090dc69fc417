// What each collection tells the host of itself, held against its table of
// facts: texts, identifier and counts, record size, the info entry, display
// string and parameter titles of every condition, action and expression, the
// three editor menus and the codes behind their items, and the resources.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CollectionFacts.h"
#include "kestrel-testing/FilledBuffer.h"
#include "kestrel-testing/HostResources.h"
#include "kestrel-testing/MenuText.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

constexpr AceKind kKinds[] = {AceKind::Condition, AceKind::Action, AceKind::Expression};

// The menu id of a number as the collections number their entries.
int32_t menuIdOf(AceKind kind, int number) {
  // Action 1 gives 25000 + 10 = 25010 and expression 4 gives 27040. The steps of ten leave room
  // for title ids, such as 25011 to 25014, between two entries.
  const int32_t base = kind == AceKind::Condition ? 26000 : kind == AceKind::Action ? 25000 : 27000;
  return base + 10 * number;
}

std::string traceOf(const AceFacts& ace) {
  return std::string(simhost::aceKindName(ace.kind)) + " " + std::to_string(ace.number);
}

// The host's buffer after a display-string call.
FilledBuffer displayString(simhost::Plugin& plugin, AceKind kind, int32_t number) {
  // Starts out filled, so a call that refuses its number can be told by the buffer being
  // untouched.
  FilledBuffer buffer;
  auto& exports = plugin.exports();
  switch (kind) {
    case AceKind::Condition:
      exports.GetConditionString(plugin.context(), number, buffer.bytes, 0);
      break;
    case AceKind::Action:
      exports.GetActionString(plugin.context(), number, buffer.bytes, 0);
      break;
    case AceKind::Expression:
      exports.GetExpressionString(plugin.context(), number, buffer.bytes, 0);
      break;
  }
  return buffer;
}

FilledBuffer parameterTitle(simhost::Plugin& plugin, AceKind kind, int32_t number, int32_t position) {
  FilledBuffer buffer;
  auto& exports = plugin.exports();
  // Everything but a condition goes to the action call, so an expression must not be passed here;
  // its titles are read by an export that takes no position.
  if (kind == AceKind::Condition) {
    exports.GetConditionTitle(plugin.context(), number, position, buffer.bytes, 64);
  } else {
    exports.GetActionTitle(plugin.context(), number, position, buffer.bytes, 64);
  }
  return buffer;
}

class CollectionIdentity : public ::testing::TestWithParam<const CollectionFacts*> {
 protected:
  // Must stay declared before plugin, whose initialiser reads facts.file.
  const CollectionFacts& facts = *GetParam();
  std::unique_ptr<simhost::Plugin> plugin = loadPlugin(facts.file);
};

TEST_P(CollectionIdentity, NamesItselfAndSharesTheFrameworksOtherTexts) {
  const simhost::ObjectTexts texts = plugin->objectTexts(plugin->createEdit());
  EXPECT_EQ(texts.name, facts.name);
  EXPECT_EQ(texts.description, facts.description);
  auto framework = loadTestModule("kestrel-framework-test-plugin.mfx");
  const simhost::ObjectTexts shared = framework->objectTexts(framework->createEdit());
  // Drops any warning the framework's placeholder identifier has raised, so that it is not left in
  // the count.
  standin::forgetMessageBoxes();
  EXPECT_EQ(texts.author, shared.author);
  EXPECT_EQ(texts.copyright, shared.copyright);
  EXPECT_EQ(texts.webAddress, shared.webAddress);
}

TEST_P(CollectionIdentity, ReportsItsIdentifierCountsAndRecordSize) {
  FilledBuffer buffer;
  auto* infos = reinterpret_cast<RunObjectInfos*>(buffer.bytes);
  ASSERT_EQ(plugin->exports().GetRunObjectInfos(plugin->context(), infos), 1);
  EXPECT_EQ(infos->identifier, facts.identifier);
  EXPECT_EQ(infos->conditionCount, facts.conditions);
  EXPECT_EQ(infos->actionCount, facts.actions);
  EXPECT_EQ(infos->expressionCount, facts.expressions);
  // The counts told to the host and the numbers of routines are checked separately; an entry
  // counted but lacking its routine would show here.
  for (AceKind kind : kKinds) EXPECT_EQ(plugin->routineCount(kind), facts.count(kind)) << simhost::aceKindName(kind);

  EditObject large{};
  // An extreme width and a negative height: the record size may depend neither on the edit
  // object's contents nor, as the call with null pointers shows, on there being one.
  large.width = 0x7FFF;
  large.height = -1;
  EXPECT_EQ(plugin->recordSize(), facts.recordSize);
  EXPECT_EQ(plugin->recordSize(large), facts.recordSize);
  EXPECT_EQ(plugin->exports().GetRunObjectDataSize(nullptr, nullptr), facts.recordSize);
}

// Only the framework's placeholder identifier is warned about.
TEST_P(CollectionIdentity, IsPlacedWithoutAWarning) {
  KESTREL_NEEDS_WIN32_STANDIN();
  // Boxes from earlier tests would otherwise be counted against this placement.
  standin::forgetMessageBoxes();
  EditObject edit{};
  plugin->exports().CreateObject(plugin->context(), nullptr, &edit);
  EXPECT_EQ(standin::messageBoxCount(), 0);
}

TEST_P(CollectionIdentity, EveryEntryCarriesItsIdsTypesAndTitleIds) {
  for (const AceFacts& ace : facts.aces) {
    SCOPED_TRACE(traceOf(ace));
    const auto entry = plugin->aceEntry(ace.kind, ace.number);
    // Has to end the test on failure, because the next line dereferences the entry.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->words, ace.entry);
  }
  for (AceKind kind : kKinds) {
    SCOPED_TRACE(simhost::aceKindName(kind));
    // Numbers start at 0, so the count itself is the first number past the end; -1 probes the
    // other side.
    EXPECT_FALSE(plugin->aceEntry(kind, facts.count(kind)).has_value());
    EXPECT_FALSE(plugin->aceEntry(kind, -1).has_value());
  }
}

TEST_P(CollectionIdentity, EveryMenuIdLeadsToItsNumberAndNoOtherIdDoes) {
  for (const AceFacts& ace : facts.aces) {
    SCOPED_TRACE(traceOf(ace));
    EXPECT_EQ(plugin->codeFromMenu(ace.kind, menuIdOf(ace.kind, ace.number)), ace.number);
  }
  for (AceKind kind : kKinds) {
    SCOPED_TRACE(simhost::aceKindName(kind));
    // The first free id must lead nowhere. The point collection has three expressions, so 27000 +
    // 3 * 10 = 27030 gives -1 there, though the rectangle collection uses that id.
    EXPECT_EQ(plugin->codeFromMenu(kind, menuIdOf(kind, facts.count(kind))), -1);
  }
}

TEST_P(CollectionIdentity, DisplayStringsAreCopiedWithTheirZeroAndOnlyForRegisteredNumbers) {
  for (const AceFacts& ace : facts.aces) {
    SCOPED_TRACE(traceOf(ace));
    EXPECT_EQ(displayString(*plugin, ace.kind, ace.number).text(), ace.displayString);
  }
  for (AceKind kind : kKinds) {
    SCOPED_TRACE(simhost::aceKindName(kind));
    // A refused number must not even put a terminating zero into the host's buffer.
    EXPECT_TRUE(displayString(*plugin, kind, facts.count(kind)).untouched());
    EXPECT_TRUE(displayString(*plugin, kind, -1).untouched());
  }
}

TEST_P(CollectionIdentity, ParameterTitlesAreTheRegisteredOnesAndNoneFollow) {
  for (const AceFacts& ace : facts.aces) {
    SCOPED_TRACE(traceOf(ace));
    if (ace.kind == AceKind::Expression) {
      // No expression of a collection takes parameters, so none has a title.
      FilledBuffer buffer;
      plugin->exports().GetExpressionTitle(plugin->context(), ace.number, buffer.bytes, 128);
      EXPECT_TRUE(buffer.untouched());
      continue;
    }
    const int32_t count = int32_t(ace.parameterTitles.size());
    for (int32_t position = 0; position < count; ++position) {
      EXPECT_EQ(parameterTitle(*plugin, ace.kind, ace.number, position).text(), ace.parameterTitles[position]);
    }
    // One position past the last title. For "Clear", which has no parameters, this is position 0.
    EXPECT_TRUE(parameterTitle(*plugin, ace.kind, ace.number, count).untouched());
  }
}

TEST_P(CollectionIdentity, MenusAreTheDeclaredOnesAndEveryItemLeadsToTheEntryWithItsId) {
  for (AceKind kind : kKinds) {
    SCOPED_TRACE(std::string(simhost::aceKindName(kind)) + " menu");
    EXPECT_EQ(menuText(*plugin, kind), facts.menu(kind));
    const std::vector<simhost::MenuEntry> menu = plugin->menu(kind);
    std::vector<const simhost::MenuEntry*> items;
    collectMenuItems(menu, items);
    for (const simhost::MenuEntry* item : items) {
      // Follows the way from an item to its entry and back: menu id to code, code to entry, and
      // the entry's menu id must be the one started from.
      const int32_t code = plugin->codeFromMenu(kind, int32_t(item->id));
      ASSERT_GE(code, 0) << item->id;
      const auto entry = plugin->aceEntry(kind, code);
      ASSERT_TRUE(entry.has_value()) << item->id;
      // Goes through uint16_t so that an id above 32767, negative as a signed 16-bit word, is not
      // sign-extended and still equals the menu's unsigned id.
      EXPECT_EQ(uint32_t(uint16_t(entry->menuId)), item->id);
    }
  }
}

// The expression menu's sub-menu is made good at the first push when its
// first block fails, so it never comes out empty.
TEST_P(CollectionIdentity, TheExpressionMenuIsWholeOrNoneWhenMemoryRunsOut) {
  KESTREL_NEEDS_WIN32_STANDIN();
  const std::string whole = menuText(*plugin, AceKind::Expression);
  // Taken before the failures begin, so that a menu or heap block left behind by a failed attempt
  // shows as a difference.
  const int menusBefore = standin::liveMenus();
  const int heapBefore = standin::liveHeapBlocks();
  const int notWhole = standin::attemptsNotWholeAsEachAllocationFails([&](int k) {
    standin::failHeapAllocAfter(k);
    const std::string menu = menuText(*plugin, AceKind::Expression);
    // Reset before the checks, so that only the building of the menu runs with a failing heap.
    standin::resetHeapFailure();
    EXPECT_EQ(menu, whole) << "failing after " << k;
    EXPECT_EQ(standin::liveMenus(), menusBefore) << "failing after " << k;
    EXPECT_EQ(standin::liveHeapBlocks(), heapBefore) << "failing after " << k;
    return menu == whole;
  });
  EXPECT_EQ(notWhole, 0);
}

TEST_P(CollectionIdentity, CarriesTheHostsResources) { expectHostResources(plugin->module(), facts.name); }

// The camera's, the image's and the main object's tests hold their icons
// against the other four plug-ins'; the two collections' are held against
// each other here.
TEST(CollectionIcons, EachCollectionHasAnIconOfItsOwn) {
  auto points = loadPlugin(pointsFacts().file);
  auto rectangles = loadPlugin(rectanglesFacts().file);
  // Both modules keep this bitmap under the same id, so only its bytes can tell them apart.
  EXPECT_NE(resourceBytes(points->module(), 401, RT_BITMAP), resourceBytes(rectangles->module(), 401, RT_BITMAP));
}

// Goes by address, so any table other than the points' is named Rectangles. A third collection
// would need a name of its own here, as names within a suite must be unique.
std::string caseName(const ::testing::TestParamInfo<const CollectionFacts*>& info) {
  return info.param == &pointsFacts() ? "Points" : "Rectangles";
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionIdentity, ::testing::ValuesIn(everyCollection()), caseName);

}  // namespace
}  // namespace kestrel::testing
