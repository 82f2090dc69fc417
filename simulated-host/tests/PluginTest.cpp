// Loading a plug-in by file name, and what the editor reads from it.
#include <fstream>

#include "TestPluginFixture.h"
#include "kestrel/host/FourCC.h"
#include "winapi/standin.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::HasSubstr;

// A case holds either a real path or one of the placeholders <text file> and <directory>. The test
// body swaps a placeholder for a path in its temporary folder, which does not exist yet when the
// cases are listed.
struct LoadFailure {
  const char* label;
  std::string file;
  const char* expected;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const LoadFailure& value, std::ostream* out) { *out << value.label; }

class PluginLoadFailureTest : public ::testing::TestWithParam<LoadFailure> {};

// Each case must fail with a HostError. Its message has to hold both the path and the reason, so a
// user with several plug-ins can tell which one is at fault.
TEST_P(PluginLoadFailureTest, NamesTheFileAndWhatIsWrong) {
  TemporaryFolder directory;
  std::string file = GetParam().file;
  if (file == "<text file>") {
    file = directory.path() + "/notes.mfx";
    std::ofstream(file) << "not a library\n";
  } else if (file == "<directory>") {
    file = directory.path();
  }
  try {
    Plugin::load(file);
    // Reached only if load returns. FAIL leaves the test at once, and since it does not throw, the
    // handler below never sees it.
    FAIL() << "loaded " << file;
  } catch (const HostError& error) {
    // Compares with the path after the swap, so a placeholder never has to appear in the message.
    EXPECT_THAT(error.what(), HasSubstr(file));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().expected));
  }
}

// The first three cases fail before any export is looked at, the last two on a library that lacks
// one particular export. The labels become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PluginLoadFailureTest,
    ::testing::Values(LoadFailure{"Missing", "/nonexistent/kestrel-none.mfx", "no such plug-in file"},
                      LoadFailure{"Directory", "<directory>", "not a plug-in: not a regular file"},
                      LoadFailure{"TextFile", "<text file>", "not a plug-in: cannot be loaded as a library"},
                      LoadFailure{"NoInfos", KESTREL_TEST_NOT_A_PLUGIN,
                                  "not a plug-in: it has no GetRunObjectInfos export"},
                      LoadFailure{"NoDisplay", KESTREL_TEST_PLUGIN_NO_DISPLAY, "missing export DisplayRunObject"}),
    [](const auto& info) { return std::string(info.param.label); });

class PluginTest : public HostTest {};

// An export tests as true when the plug-in has it and false when it does not. The two GetInfos
// calls return 0x100 plus the code passed in and raise that export's own call count to 2.
TEST_F(PluginTest, BindsTheExportsItHasAndCountsTheirCalls) {
  PluginExports& exports = plugin->exports();
  EXPECT_TRUE(exports.CreateRunObject);
  EXPECT_FALSE(exports.GetHelpFileName);
  EXPECT_EQ(exports.GetInfos(3), 0x103u);
  EXPECT_EQ(exports.GetInfos(4), 0x104u);
  EXPECT_EQ(exports.GetInfos.calls(), 2u);
  EXPECT_NE(plugin->address("TestPluginJournal"), nullptr);
  EXPECT_EQ(plugin->address("NoSuchSymbol"), nullptr);
}

TEST_F(PluginTest, CallingAMissingExportThrowsInsteadOfJumpingToNull) {
  try {
    plugin->exports().GetHelpFileName();
    FAIL();
  } catch (const HostError& error) {
    EXPECT_THAT(error.what(), HasSubstr("has no export GetHelpFileName"));
    EXPECT_THAT(error.what(), HasSubstr(KESTREL_TEST_PLUGIN));
  }
}

// Loading in SetUp and the infos() call here must together cost a single call of
// GetRunObjectInfos.
TEST_F(PluginTest, ReadsTheRunObjectInfosOnce) {
  EXPECT_EQ(plugin->infos().identifier, kestrel::fourCC("KSTT"));
  EXPECT_EQ(plugin->exports().GetRunObjectInfos.calls(), 1u);
  EXPECT_EQ(plugin->routineCount(AceKind::Condition), 3);
  EXPECT_EQ(plugin->routineCount(AceKind::Action), 10);
  EXPECT_EQ(plugin->routineCount(AceKind::Expression), 4);
  // Ten actions are numbered 0 to 9, so 9 is the last routine. 10 and -1 fall just outside and
  // must give null instead of reading past the table.
  EXPECT_NE(plugin->routine(AceKind::Action, 9), nullptr);
  EXPECT_EQ(plugin->routine(AceKind::Action, 10), nullptr);
  EXPECT_EQ(plugin->routine(AceKind::Action, -1), nullptr);
  EXPECT_EQ(plugin->recordSize(), int32_t(sizeof(TestRecord)));
}

// The plug-in returns a pointer to the code, the third word of an entry, so the menu id and string
// id have to be read from the two words before it.
TEST_F(PluginTest, DecodesInfoEntriesFromTheWordTheyPointAt) {
  const std::optional<AceEntry> entry = plugin->aceEntry(AceKind::Action, 0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->menuId, 2000);
  EXPECT_EQ(entry->stringId, 2005);
  EXPECT_EQ(entry->code, 0);
  EXPECT_EQ(entry->types,
            (std::vector<int16_t>{ParamExpression, ParamExpression, ParamColour, ParamString, ParamObject}));
  // 2005 is both the fifth title id and the string id: titles count up from the menu id plus 1,
  // and the string id is the menu id plus 5.
  EXPECT_EQ(entry->titleIds, (std::vector<int16_t>{2001, 2002, 2003, 2004, 2005}));
  // Five leading words, five types and five title ids make 15.
  EXPECT_EQ(entry->words.size(), 15u);

  const std::optional<AceEntry> sum = plugin->aceEntry(AceKind::Expression, 1);
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->code, 1);
  // Expression 1 in full: menu id 3010, string id 3015, code 1, flags 0, count 2, two types, then
  // title ids 3011 and 3012.
  EXPECT_EQ(sum->words, (std::vector<int16_t>{3010, 3015, 1, 0, 2, 22, 22, 3011, 3012}));
  EXPECT_FALSE(plugin->aceEntry(AceKind::Condition, 3));
}

TEST_F(PluginTest, ReadsDisplayStringsAndTitles) {
  EXPECT_EQ(plugin->displayString(AceKind::Action, 1), "Loop %0 times");
  EXPECT_EQ(plugin->displayString(AceKind::Condition, 2), "Counter equals %0");
  EXPECT_EQ(plugin->parameterTitle(AceKind::Action, 0, 3), "Text");
  EXPECT_EQ(plugin->parameterTitle(AceKind::Condition, 2, 0), "Value");
  EXPECT_EQ(plugin->parameterTitle(AceKind::Expression, 1, 1), "Second");
  EXPECT_EQ(plugin->expressionTitle(2), "Length");
  // There is no action 40 and the plug-in leaves the buffer untouched, so the empty text depends
  // on what the host put there before the call.
  EXPECT_EQ(plugin->displayString(AceKind::Action, 40), "");
}

// The live menu count must be back at its old value once menu() returns, so the tree has to be a
// copy that needs no menu handle, submenus included.
TEST_F(PluginTest, WalksTheMenuIntoATreeAndDestroysIt) {
  const int menusBefore = StandinLiveMenuCount();
  const std::vector<MenuEntry> menu = plugin->menu(AceKind::Action);
  EXPECT_EQ(StandinLiveMenuCount(), menusBefore);

  ASSERT_EQ(menu.size(), 7u);
  EXPECT_EQ(menu[0].text, "Reading");
  EXPECT_TRUE(menu[0].state & MF_POPUP);
  ASSERT_EQ(menu[0].children.size(), 4u);
  EXPECT_EQ(menu[0].children[1].text, "Note around reading");
  // Action 4 is the second entry of the submenu, and its id is 2000 + 4 * 10.
  EXPECT_EQ(menu[0].children[1].id, 2040u);
  EXPECT_EQ(menu[1].text, "Loop");
  EXPECT_EQ(menu[1].id, 2010u);
  EXPECT_TRUE(menu[2].separator);
  EXPECT_FALSE(menu[3].separator);
  EXPECT_TRUE(menu[4].state & MF_GRAYED);
  EXPECT_TRUE(menu[5].state & MF_CHECKED);
  EXPECT_EQ(menu[6].children.size(), 0u);
}

// Ids lie ten apart from a base for each kind: 2040 is 40 above 2000 and gives action 4. 2041
// falls between two entries and gives -1.
TEST_F(PluginTest, TranslatesMenuIdsIntoNumbers) {
  EXPECT_EQ(plugin->codeFromMenu(AceKind::Action, 2040), 4);
  EXPECT_EQ(plugin->codeFromMenu(AceKind::Condition, 1020), 2);
  EXPECT_EQ(plugin->codeFromMenu(AceKind::Expression, 3030), 3);
  EXPECT_EQ(plugin->codeFromMenu(AceKind::Action, 2041), -1);
}

TEST_F(PluginTest, ReadsTheFiveObjectTexts) {
  const ObjectTexts texts = plugin->objectTexts();
  EXPECT_EQ(texts.name, "Test Plugin");
  EXPECT_EQ(texts.author, "Kestrel");
  EXPECT_EQ(texts.copyright, "None");
  EXPECT_EQ(texts.description, "Writes down what the host does");
  EXPECT_EQ(texts.webAddress, "https://example.invalid/test-plugin");
}

TEST(ExportDescriptionTest, ListsEveryExportWithOrdinalAndStackWords) {
  const std::vector<ExportDescription>& exports = exportDescriptions();
  const auto find = [&](const std::string& name) {
    for (const ExportDescription& description : exports) {
      if (name == description.name) return description;
    }
    // An unknown name yields -1 for both numbers, so the expectation fails with a readable value.
    return ExportDescription{"", -1, -1};
  };
  EXPECT_EQ(find("CreateRunObject").ordinal, 50);
  EXPECT_EQ(find("CreateRunObject").argumentCount, 3);
  // The object, the edit record and five text buffers take one stack word each.
  EXPECT_EQ(find("GetObjInfos").argumentCount, 7);
  EXPECT_EQ(find("GetDependencies").argumentCount, 0);
  EXPECT_EQ(find("EditProp").ordinal, 109);
}

}  // namespace
}  // namespace kestrel::simhost::testing
