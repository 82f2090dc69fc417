// Nothing a plug-in's code throws reaches the host: a plug-in whose every
// step throws (Kestrel's exception, out of memory, an object of no standard
// type) after changing its record runs through the simulated host, which
// would fail on any exception that crossed an export or a routine.
#include <gtest/gtest.h>

#include "ThrowingRecord.h"
#include "kestrel-host/Host.h"
#include "kestrel-testing/PluginTests.h"
#include "winapi/standin.h"

namespace kestrel::reliability {
namespace {

namespace host = kestrel::host;
using throwing::ThrowingRecord;

host::Plugin& throwingPlugin() {
  static const std::unique_ptr<host::Plugin> plugin =
      host::Plugin::load(testing::testModuleFile("kestrel-throwing.mfx"));
  return *plugin;
}

TEST(ExceptionBarrier, CreationThatThrowsStillGivesTheObjectItsReader) {
  host::Frame frame;
  host::Object& object = frame.createObject(throwingPlugin(), "thrower", 3, 4, 20, 10);
  EXPECT_EQ(object.payload<ThrowingRecord>().created, 1);
  EXPECT_NE(object.record()->paramReader, nullptr);
  EXPECT_EQ(object.record()->x, 3);
  EXPECT_EQ(object.record()->width, 20);
}

TEST(ExceptionBarrier, RoutinesThatThrowAnswerTheirNeutralValues) {
  host::Frame frame;
  host::Object& object = frame.createObject(throwingPlugin(), "thrower", 0, 0);
  const ThrowingRecord& record = object.payload<ThrowingRecord>();
  struct Case {
    const char* what;
    int action;
    std::vector<host::Value> parameters;
    int32_t reached;
  };
  const Case cases[] = {
      {"Kestrel's exception after a read", 0, {17}, 17},
      {"out of memory", 1, {}, -1},
      {"an object of no standard type", 2, {}, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frame.runAction(object, c.action, c.parameters), 0);
    EXPECT_EQ(record.reached, c.reached);
  }
  EXPECT_EQ(frame.evaluateCondition(object, 0), 0);
  EXPECT_EQ(frame.evaluateExpression(object, 0), 0);
}

TEST(ExceptionBarrier, DisplayAndDestructionThatThrowStillFinishTheirCommonSteps) {
  const int blocksBefore = StandinLiveHeapBlockCount();
  {
    host::Frame frame;
    host::Object& object = frame.createObject(throwingPlugin(), "thrower", 0, 0);
    frame.runLoop();
    frame.runLoop();
    EXPECT_EQ(object.payload<ThrowingRecord>().displays, 2);
    EXPECT_EQ(object.record()->redraw, 1);
  }
  // The reader goes with the object, though the plug-in's own step threw.
  EXPECT_EQ(StandinLiveHeapBlockCount(), blocksBefore);
}

}  // namespace
}  // namespace kestrel::reliability
