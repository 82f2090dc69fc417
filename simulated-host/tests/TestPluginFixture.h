// Shared by the host's tests: the hand-made test plug-in, its journal, and a
// frame to run it in.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simhost/Host.h"
#include "kestrel-testing/TestFiles.h"

namespace kestrel::simhost::testing {

// The test plug-in's record (see test-plugin/TestPlugin.h).
struct TestRecord {
  kestrel::RunObject object;
  int32_t serial;
  int32_t counter;
  int32_t limit;
  COLORREF colour;
  int32_t handleCondition;
};

// The plug-in's journal lines, oldest first.
std::vector<std::string> journalOf(Plugin& plugin);
// Empties the journal and starts serials at 1 again.
void resetTestPlugin(Plugin& plugin);
// The directory the test plug-ins were built into.
std::string pluginDirectory();

// Fresh test plug-in with an empty journal, and a frame.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::vector<std::string> journal() const { return journalOf(*plugin); }
  // Forgets the journal so far; serials go on.
  void clearJournal() const;
  Object& create(const std::string& name, int x = 0, int y = 0) { return frame->createObject(*plugin, name, x, y); }

  // Declared first: the frame goes before the plug-in.
  std::unique_ptr<Plugin> plugin;
  std::unique_ptr<Frame> frame;
};

// A directory of its own under the system's temporary directory, removed
// with everything in it at the end.
using kestrel::testing::TemporaryFolder;

// DIR/frame.json: object 'A' of the test plug-in on line 1, and on lines 3
// on the start-of-frame event's `actions`, one per line.
std::string writeStartOfFrame(const TemporaryFolder& directory, const std::vector<std::string>& actions);

}  // namespace kestrel::simhost::testing
