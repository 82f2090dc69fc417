// Loading a plug-in while memory runs out: its registrations and tables are
// all there, or the plug-in refuses to load (LoadLibraryA answers null) and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "TestPlugins.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

// What the editor learns of every ACE: its info entry, display string and
// parameter titles, one line each.
std::string editorView(simhost::Plugin& plugin) {
  std::string view;
  for (AceKind kind : simhost::kAllAceKinds) {
    for (int number = 0; number < plugin.routineCount(kind); ++number) {
      view += std::string(simhost::aceKindName(kind)) + " " + std::to_string(number) + ":";
      const auto entry = plugin.aceEntry(kind, number);
      for (int16_t word : entry ? entry->words : std::vector<int16_t>{}) view += " " + std::to_string(word);
      view += " \"" + plugin.displayString(kind, number) + "\"";
      for (size_t k = 0; entry && k < entry->types.size(); ++k) {
        view += " \"" + plugin.parameterTitle(kind, number, int(k)) + "\"";
      }
      view += "\n";
    }
  }
  return view;
}

TEST(Loading, WhenMemoryRunsOutAPlugInLoadsWholeOrRefusesAndLeavesNothingBehind) {
  KESTREL_NEEDS_WIN32_STANDIN();
  for (const char* file : {kTestPluginFile, kSwappedPluginFile}) {
    SCOPED_TRACE(file);
    const std::string path = pluginPath(file);
    const std::string whole = editorView(*loadPlugin(file));
    ASSERT_FALSE(whole.empty());
    const int heapBefore = standin::liveHeapBlocks();
    const int refused = standin::attemptsNotWholeAsEachAllocationFails([&](int k) {
      standin::failHeapAllocAfter(k);
      HMODULE module = LoadLibraryA(path.c_str());
      standin::resetHeapFailure();
      if (module == nullptr) {
        const std::string error = standin::lastLoaderError();
        EXPECT_NE(error.find("DllMain refused DLL_PROCESS_ATTACH"), std::string::npos)
            << "failing after " << k << ": " << error;
        EXPECT_EQ(standin::liveHeapBlocks(), heapBefore) << "failing after " << k;
        return false;
      }
      // The host's own load finds the module loaded: the same registrations.
      EXPECT_EQ(editorView(*loadPlugin(file)), whole) << "failing after " << k;
      FreeLibrary(module);
      EXPECT_EQ(standin::liveHeapBlocks(), heapBefore) << "failing after " << k;
      return true;
    });
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace kestrel::testing
