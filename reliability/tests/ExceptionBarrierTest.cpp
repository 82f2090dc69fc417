// Nothing a plug-in's code throws reaches the host: a plug-in whose every
// step throws (Kestrel's exception, out of memory, an object of no standard
// type) after changing its record runs through the simulated host, which
// would fail on any exception that crossed an export or a routine.
#include <gtest/gtest.h>

#include "ThrowingRecord.h"
#include "simhost/Host.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"
#include "winapi/standin.h"

namespace kestrel::testing {
namespace {

using throwing::ThrowingRecord;

simhost::Plugin& throwingPlugin() {
  static const std::unique_ptr<simhost::Plugin> plugin =
      simhost::Plugin::load(testing::testModuleFile("kestrel-throwing.mfx"));
  return *plugin;
}

TEST(ExceptionBarrier, CreationThatThrowsStillGivesTheObjectItsReader) {
  simhost::Frame frame;
  simhost::Object& object = frame.createObject(throwingPlugin(), "thrower", 3, 4, 20, 10);
  EXPECT_EQ(object.payload<ThrowingRecord>().created, 1);
  EXPECT_NE(object.record()->paramReader, nullptr);
  EXPECT_EQ(object.record()->x, 3);
  EXPECT_EQ(object.record()->width, 20);
}

TEST(ExceptionBarrier, RoutinesThatThrowAnswerTheirNeutralValues) {
  simhost::Frame frame;
  simhost::Object& object = frame.createObject(throwingPlugin(), "thrower", 0, 0);
  const ThrowingRecord& record = object.payload<ThrowingRecord>();
  struct Case {
    const char* what;
    int action;
    std::vector<simhost::Value> parameters;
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
  simhost::Plugin& plugin = throwingPlugin();  // its registrations hold blocks of their own
  const int blocksBefore = StandinLiveHeapBlockCount();
  {
    simhost::Frame frame;
    simhost::Object& object = frame.createObject(plugin, "thrower", 0, 0);
    frame.runLoop();
    frame.runLoop();
    EXPECT_EQ(object.payload<ThrowingRecord>().displays, 2);
    EXPECT_EQ(object.record()->redraw, 1);
  }
  // The reader goes with the object, though the plug-in's own step threw.
  EXPECT_EQ(StandinLiveHeapBlockCount(), blocksBefore);
}

// What a guard stops is reported once, named by the export or by the routine's
// call as the event editor shows it with the values it read (the plug-in's
// object name for %o); Kestrel's own errors keep its status code and its source
// position.
TEST(ExceptionBarrier, EveryStoppedExceptionIsReportedWhereItWasStopped) {
  testing::ErrorRecorder recorder;
  {
    simhost::Frame frame;
    simhost::Object& object = frame.createObject(throwingPlugin(), "thrower", 0, 0);
    frame.runAction(object, 0, {17});
    frame.runAction(object, 1);
    frame.runAction(object, 2);
    frame.evaluateCondition(object, 0);
    frame.evaluateExpression(object, 0);
    frame.runLoop();
  }
  const struct {
    int32_t code;
    const char* function;
    const char* message;
  } expected[] = {
      {CV_StsBadSize, "CreateRunObject", "the size the author typed (in Kestrel's throwKestrelError)"},
      {CV_StsBadSize, "Throw after reading 17", "the size the author typed (in Kestrel's throwKestrelError)"},
      {kestrel::kErrorOutOfMemory, "Throw out of memory", "out of memory"},
      {kestrel::kErrorUnexpected, "Throw a foreign object", "an exception of no standard type"},
      {CV_StsBadSize, "Kestrel throwing plug-in : Throws",
       "the size the author typed (in Kestrel's throwKestrelError)"},
      {kestrel::kErrorOutOfMemory, "Throws(", "out of memory"},
      {kestrel::kErrorOutOfMemory, "DisplayRunObject", "out of memory"},
      {kestrel::kErrorUnexpected, "DestroyRunObject", "an exception of no standard type"},
  };
  const std::vector<testing::ReportedError>& errors = recorder.errors();
  ASSERT_EQ(errors.size(), std::size(expected));
  for (size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(errors[i]));
    EXPECT_EQ(errors[i].code, expected[i].code);
    EXPECT_EQ(errors[i].function, expected[i].function);
    EXPECT_EQ(errors[i].message, expected[i].message);
    const bool kestrels = expected[i].code < 0;
    EXPECT_EQ(errors[i].file.empty(), !kestrels);
    if (kestrels) {
      EXPECT_NE(errors[i].file.find("ThrowingRoutines.cpp"), std::string::npos);
      EXPECT_GT(errors[i].line, 0);
    } else {
      EXPECT_EQ(errors[i].line, 0);
    }
  }
}

}  // namespace
}  // namespace kestrel::testing
