/*
 * Gets each host test to the same starting point and gives it access to the test plug-in's own
 * hooks. The hooks are looked up by name in the loaded library, so they run on the very copy under
 * test. SetUp loads, then resets, then makes the frame, so serials and journal start afresh before
 * a test creates objects.
 */
#include "TestPluginFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrel::simhost::testing {
namespace {

template <typename Function>
Function symbol(Plugin& plugin, const char* name) {
  FARPROC address = plugin.address(name);
  // Throws here, with the name, because calling a null address would crash the test program.
  if (address == nullptr) throw HostError(std::string("the test plug-in lacks ") + name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

std::vector<std::string> journalOf(Plugin& plugin) {
  std::istringstream text(symbol<const char* (*)()>(plugin, "TestPluginJournal")());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

void resetTestPlugin(Plugin& plugin) { symbol<void (*)()>(plugin, "TestPluginReset")(); }

std::string pluginDirectory() { return std::filesystem::path(KESTREL_TEST_PLUGIN).parent_path().string(); }

void HostTest::SetUp() {
  plugin = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*plugin);
  frame = std::make_unique<Frame>(160, 120);
}

void HostTest::clearJournal() const { symbol<void (*)()>(*plugin, "TestPluginClearJournal")(); }

std::string writeStartOfFrame(const TemporaryFolder& directory, const std::vector<std::string>& actions) {
  const std::string path = directory.path() + "/frame.json";
  std::ofstream file(path);
  file << "{\"objects\": [{\"name\": \"A\", \"plugin\": \"kestrel-handwritten-test-plugin.mfx\", "
          "\"x\": 0, \"y\": 0}],\n"
          " \"events\": [{\"trigger\": \"start of frame\", \"actions\": [\n";
  // JSON allows no comma after the last element. The action texts go in unquoted, so each must
  // already be valid JSON.
  for (size_t i = 0; i < actions.size(); ++i) file << "   " << actions[i] << (i + 1 < actions.size() ? ",\n" : "\n");
  file << "]}]}\n";
  return path;
}

}  // namespace kestrel::simhost::testing
