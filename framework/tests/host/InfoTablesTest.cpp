// What the editor and the runtime read about each plug-in's conditions,
// actions and expressions: info entries, routine tables, codes behind menu
// ids, display strings and parameter titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPlugins.h"
#include "TestRecord.h"
#include "kestrel/host/FourCC.h"

namespace kestrel::testing {
namespace {

// Checks the plug-ins' registered conditions, actions and expressions as the host sees them. The
// tests run over tables of cases that name a kind and a number or menu id, load the plug-in, and
// ask it through the simulated host or straight through an export. Exports that copy text write
// into a FilledBuffer, whose fill bytes tell an untouched buffer from one that received an empty
// string; a null expected text stands for untouched. displayString and title choose the export
// that belongs to the kind.
struct EntryCase {
  const char* file;
  AceKind kind;
  int number;
  std::vector<int16_t> words;  // menu id, string id, code, flags, n, n types, n title ids
};

TEST(InfoEntries, CarryIdsTypesAndTitleIdsOfTheRegistrationNumber) {
  // Ids follow from the number in steps of ten: action 2 has 25000 + 2 * 10 = 25020, and its
  // titles take 25021 and 25022. An entry is 5 + 2n words long, so action 0 with six parameters
  // has 17. Expression 1 has two parameters but zeros in place of title ids.
  const EntryCase cases[] = {
      {kTestPluginFile,
       AceKind::Action,
       0,
       {25000, 25000, 0, 0, 6, 22, 24, 22, 24, 22, 22, 25001, 25002, 25003, 25004, 25005, 25006}},
      {kTestPluginFile, AceKind::Action, 1, {25010, 25010, 1, 0, 1, 45, 25011}},
      {kTestPluginFile, AceKind::Action, 2, {25020, 25020, 2, 0, 2, 22, 22, 25021, 25022}},
      {kTestPluginFile, AceKind::Action, 5, {25050, 25050, 5, 0, 0}},
      {kTestPluginFile, AceKind::Expression, 0, {27000, 27000, 0, 0, 0}},
      {kTestPluginFile, AceKind::Expression, 1, {27010, 27010, 1, 0, 2, 22, 22, 0, 0}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " " + std::to_string(c.number));
    auto plugin = loadPlugin(c.file);
    // The host reads the words around the code it is handed.
    const auto entry = plugin->aceEntry(c.kind, c.number);
    ASSERT_TRUE(entry.has_value());
    // Comparing whole vectors checks the length as well as each word, so a wrong parameter count
    // fails too.
    EXPECT_EQ(entry->words, c.words);
  }
}

TEST(InfoEntries, NumbersOutsideTheRegisteredRangeHaveNone) {
  struct Case {
    const char* file;
    AceKind kind;
    int number;
  };
  // The plug-in registers no conditions, six actions and two expressions, so 0, 6 and 2 are the
  // first numbers past each end; -1 lies before the start.
  const Case cases[] = {
      {kTestPluginFile, AceKind::Condition, 0},
      {kTestPluginFile, AceKind::Action, 6},
      {kTestPluginFile, AceKind::Action, -1},
      {kTestPluginFile, AceKind::Expression, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " " + std::to_string(c.number));
    auto plugin = loadPlugin(c.file);
    EXPECT_FALSE(plugin->aceEntry(c.kind, c.number).has_value());
  }
}

TEST(InfoEntries, APluginWithoutConditionsHasEmptyConditionTables) {
  auto plugin = loadPlugin(kTestPluginFile);
  EXPECT_EQ(plugin->infos().conditionCount, 0);
  // Having no conditions still means a real table, with a null first slot, rather than a null
  // table pointer. The ASSERT guards the read on the next line.
  ASSERT_NE(plugin->infos().conditionRoutines, nullptr);
  EXPECT_EQ(static_cast<void* const*>(plugin->infos().conditionRoutines)[0], nullptr);
  // Tries ids in the style of conditions, an id that belongs to an action, and values outside the
  // id ranges. -1 is also the answer for not found.
  for (int32_t menuId : {26000, 26010, 25000, 0, -1}) {
    EXPECT_EQ(plugin->codeFromMenu(AceKind::Condition, menuId), -1) << menuId;
  }
}

// Reads bytes 0..33 of the record and nothing else; byte 25 is the host's.
TEST(RunObjectInfos, WritesEveryFieldButTheHostsByte) {
  struct Case {
    const char* file;
    int16_t conditions, actions, expressions;
    uint32_t identifier;
  };
  const Case cases[] = {
      {kTestPluginFile, 0, 6, 2, fourCC("XXXX")},
      {kSwappedPluginFile, 0, 6, 2, fourCC("XXXX")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto plugin = loadPlugin(c.file);
    // The record is laid over a larger filled buffer, so a write to the host's byte or past the
    // last field can be seen.
    FilledBuffer buffer;
    auto* infos = reinterpret_cast<RunObjectInfos*>(buffer.bytes);
    ASSERT_EQ(plugin->exports().GetRunObjectInfos(plugin->context(), infos), 1);

    // The tables the host took at load: they never move.
    EXPECT_EQ(infos->conditionRoutines, plugin->infos().conditionRoutines);
    EXPECT_EQ(infos->actionRoutines, plugin->infos().actionRoutines);
    EXPECT_EQ(infos->expressionRoutines, plugin->infos().expressionRoutines);
    // The comparisons above would also pass if both sides were null, so the two tables that have
    // entries are checked for that separately.
    EXPECT_NE(infos->actionRoutines, nullptr);
    EXPECT_NE(infos->expressionRoutines, nullptr);
    // The routines the host counted must agree with the counts that the record states below.
    EXPECT_EQ(plugin->routineCount(AceKind::Condition), c.conditions);
    EXPECT_EQ(plugin->routineCount(AceKind::Action), c.actions);
    EXPECT_EQ(plugin->routineCount(AceKind::Expression), c.expressions);

    EXPECT_EQ(infos->conditionCount, c.conditions);
    EXPECT_EQ(infos->actionCount, c.actions);
    EXPECT_EQ(infos->expressionCount, c.expressions);
    EXPECT_EQ(infos->editDataSize, 36);
    EXPECT_EQ(infos->objectFlags, 0x204u);
    EXPECT_EQ(infos->priority, 100);
    EXPECT_EQ(buffer.bytes[25], FilledBuffer::kFill);
    EXPECT_EQ(infos->preferenceFlags, 0x00C3);
    EXPECT_EQ(infos->identifier, c.identifier);
    EXPECT_EQ(infos->version, 1);
    EXPECT_TRUE(buffer.untouchedFrom(34));
  }
}

TEST(RunObjectDataSize, IsTheRecordSizeWhateverTheArguments) {
  struct Case {
    const char* file;
    int32_t size;
  };
  // The size is taken from the record type the test shares with the plug-in, so a new field
  // changes both sides together once they are rebuilt.
  const Case cases[] = {
      {kTestPluginFile, int32_t(sizeof(testplugin::TestRecord))},
  };
  // Extreme sizes and a set angle: the answer must not depend on what the edit record contains.
  EditObject large{};
  large.width = 0x7FFF;
  large.height = -1;
  large.angleY = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto plugin = loadPlugin(c.file);
    EXPECT_EQ(plugin->recordSize(), c.size);
    EXPECT_EQ(plugin->recordSize(large), c.size);
    // With both arguments null, the export can only answer if it reads neither of them.
    EXPECT_EQ(plugin->exports().GetRunObjectDataSize(nullptr, nullptr), c.size);
  }
}

TEST(CodeFromMenu, IsTheNumberOfTheEntryWithThatMenuId) {
  struct Case {
    const char* file;
    AceKind kind;
    int32_t menuId;
    int32_t code;
  };
  // Only an exact menu id counts. 25005 is one of action 0's title ids, 25060 is one step past the
  // last action, and 25010 belongs to an action, so asking for it as an expression gives -1. In
  // the swapped plug-in 25040 still gives 4, because ids follow the number and not the routine.
  const Case cases[] = {
      {kTestPluginFile, AceKind::Action, 25000, 0},      {kTestPluginFile, AceKind::Action, 25020, 2},
      {kTestPluginFile, AceKind::Action, 25050, 5},      {kTestPluginFile, AceKind::Action, 25990, -1},
      {kTestPluginFile, AceKind::Action, 25005, -1},     {kTestPluginFile, AceKind::Action, 25060, -1},
      {kTestPluginFile, AceKind::Action, 26000, -1},     {kTestPluginFile, AceKind::Expression, 27010, 1},
      {kTestPluginFile, AceKind::Expression, 25010, -1}, {kSwappedPluginFile, AceKind::Action, 25040, 4},
      {kSwappedPluginFile, AceKind::Action, 25050, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " menu id " + std::to_string(c.menuId));
    auto plugin = loadPlugin(c.file);
    EXPECT_EQ(plugin->codeFromMenu(c.kind, c.menuId), c.code);
  }
}

// The buffer must have room for the whole text: the 0 passed as last argument does not limit the
// copy, as the full strings expected below show.
void displayString(simhost::Plugin& plugin, AceKind kind, int32_t number, char* buffer) {
  auto& exports = plugin.exports();
  switch (kind) {
    case AceKind::Condition:
      return exports.GetConditionString(plugin.context(), number, buffer, 0);
    case AceKind::Action:
      return exports.GetActionString(plugin.context(), number, buffer, 0);
    case AceKind::Expression:
      return exports.GetExpressionString(plugin.context(), number, buffer, 0);
  }
}

struct TextCase {
  AceKind kind;
  int number;
  const char* text;  // null: the buffer stays untouched
};

// Groups the cases by file, so one loaded plug-in answers all of its cases.
struct PluginTexts {
  const char* file;
  std::vector<TextCase> cases;
};

TEST(DisplayStrings, AreCopiedWithTheirZeroAndOnlyForRegisteredNumbers) {
  const PluginTexts plugins[] = {
      {kTestPluginFile,
       {{AceKind::Condition, 0, nullptr},
        {AceKind::Action, 2, "Move to %0, %1"},
        {AceKind::Action, 4, "Swap A"},
        {AceKind::Action, 5, "Swap B"},
        {AceKind::Action, 6, nullptr},
        {AceKind::Expression, 1, "Sum("}}},
      // Both the routine slots and the strings follow the numbers.
      {kSwappedPluginFile, {{AceKind::Action, 4, "Swap B"}, {AceKind::Action, 5, "Swap A"}}},
  };
  for (const PluginTexts& p : plugins) {
    auto plugin = loadPlugin(p.file);
    for (const TextCase& c : p.cases) {
      SCOPED_TRACE(std::string(p.file) + " " + simhost::aceKindName(c.kind) + " " + std::to_string(c.number));
      // New for each case; a reused buffer would still hold the previous text and could not show
      // that nothing was written.
      FilledBuffer buffer;
      displayString(*plugin, c.kind, c.number, buffer.bytes);
      if (c.text == nullptr) {
        EXPECT_TRUE(buffer.untouched());
      } else {
        // text() returns a marker string when the zero is missing or when bytes after it were
        // written, so either mistake fails this comparison as well.
        EXPECT_EQ(buffer.text(), c.text);
      }
    }
  }
}

// Each kind but Condition goes to the action export, so don't pass Expression: expression titles
// have an export of their own that takes no position.
void title(simhost::Plugin& plugin, AceKind kind, int32_t number, int32_t position, char* buffer, int32_t size) {
  auto& exports = plugin.exports();
  if (kind == AceKind::Condition) {
    exports.GetConditionTitle(plugin.context(), number, position, buffer, size);
  } else {
    exports.GetActionTitle(plugin.context(), number, position, buffer, size);
  }
}

TEST(ParameterTitles, AreCutToTheBufferAndOnlyForExistingParameters) {
  struct Case {
    const char* file;
    AceKind kind;
    int32_t number;
    int32_t position;
    int32_t size;
    const char* text;  // null: untouched
  };
  // The size counts the terminating zero. "Y pos" needs 6 bytes; with 5 it is cut to "Y po", with
  // 1 only the zero fits, and with 0 not even that is written. Action 2 has two parameters, so
  // position 2 is the first without a title, while position 5 is the last of action 0's six.
  // Action 4 has no parameters and action 6 doesn't exist.
  const Case cases[] = {
      {kTestPluginFile, AceKind::Action, 2, 0, 64, "X pos"},
      {kTestPluginFile, AceKind::Action, 2, 1, 64, "Y pos"},
      {kTestPluginFile, AceKind::Action, 2, 1, 6, "Y pos"},
      {kTestPluginFile, AceKind::Action, 2, 1, 5, "Y po"},
      {kTestPluginFile, AceKind::Action, 2, 0, 1, ""},
      {kTestPluginFile, AceKind::Action, 2, 0, 0, nullptr},
      {kTestPluginFile, AceKind::Action, 2, 2, 64, nullptr},
      {kTestPluginFile, AceKind::Action, 2, 3, 64, nullptr},
      {kTestPluginFile, AceKind::Action, 2, -1, 64, nullptr},
      {kTestPluginFile, AceKind::Action, 0, 5, 64, "Sixth"},
      {kTestPluginFile, AceKind::Action, 1, 0, 64, "Text to ignore"},
      {kTestPluginFile, AceKind::Action, 4, 0, 64, nullptr},
      {kTestPluginFile, AceKind::Action, 6, 0, 64, nullptr},
      {kTestPluginFile, AceKind::Condition, 0, 0, 64, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + simhost::aceKindName(c.kind) + " " + std::to_string(c.number) +
                 " position " + std::to_string(c.position) + " size " + std::to_string(c.size));
    auto plugin = loadPlugin(c.file);
    FilledBuffer buffer;
    title(*plugin, c.kind, c.number, c.position, buffer.bytes, c.size);
    // Null and "" are different expectations: null means that not one byte was written, "" that a
    // zero was.
    if (c.text == nullptr) {
      EXPECT_TRUE(buffer.untouched());
    } else {
      EXPECT_EQ(buffer.text(), c.text);
    }
  }
}

TEST(ExpressionTitles, ComeFromThePluginsMenuResource) {
  struct Case {
    const char* file;
    int32_t number;
    int32_t size;
    const char* text;  // null: untouched
  };
  // There is one title for the whole expression, not one per parameter. With size 4 the text is
  // cut to "Sum" and its zero. Expression 2 is the first unregistered number.
  const Case cases[] = {
      {kTestPluginFile, 1, 128, "Sum, as the menu resource names it"},
      {kTestPluginFile, 1, 4, "Sum"},
      {kTestPluginFile, 0, 128, nullptr},  // no parameters
      {kTestPluginFile, 2, 128, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " expression " + std::to_string(c.number) + " size " + std::to_string(c.size));
    auto plugin = loadPlugin(c.file);
    FilledBuffer buffer;
    plugin->exports().GetExpressionTitle(plugin->context(), c.number, buffer.bytes, c.size);
    if (c.text == nullptr) {
      EXPECT_TRUE(buffer.untouched());
    } else {
      EXPECT_EQ(buffer.text(), c.text);
    }
  }
}

TEST(ExpressionParameterTitles, AreTheRegisteredTitles) {
  struct Case {
    int32_t number;
    int32_t position;
    const char* text;  // null: untouched
  };
  // Expression 1 has two parameters. The second has an empty title, which must still arrive as a
  // written zero, while positions 2 and -1 and expressions without parameters leave the buffer
  // alone.
  const Case cases[] = {
      {1, 0, "First term"}, {1, 1, ""}, {1, 2, nullptr}, {1, -1, nullptr}, {0, 0, nullptr}, {2, 0, nullptr},
  };
  auto plugin = loadPlugin(kTestPluginFile);
  for (const Case& c : cases) {
    SCOPED_TRACE("expression " + std::to_string(c.number) + " position " + std::to_string(c.position));
    FilledBuffer buffer;
    // The 0 passed as last argument doesn't limit the copy here either: "First term" is expected
    // in full, unlike the action titles, where size 0 writes nothing.
    plugin->exports().GetExpressionParam(plugin->context(), c.number, c.position, buffer.bytes, 0);
    if (c.text == nullptr) {
      EXPECT_TRUE(buffer.untouched());
    } else {
      EXPECT_EQ(buffer.text(), c.text);
    }
  }
}

}  // namespace
}  // namespace kestrel::testing
