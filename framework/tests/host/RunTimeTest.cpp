// Objects at run time: the record CreateRunObject fills, the reader and its
// kind word, the fixed answers of the run-time exports, and routines reading
// their parameters through the host's services.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestPlugins.h"
#include "TestRecord.h"
#include "simhost/Frame.h"
#include "kestrel-testing/RunObjects.h"
#include "kestrel-testing/StandinExtensions.h"
#include "kestrel/Identifiers.h"
#include "kestrel/ObjectKind.h"
#include "kestrel/ParamReader.h"
#include "kestrel/host/FourCC.h"

namespace kestrel::testing {
namespace {

using simhost::Frame;
using simhost::Object;
using simhost::ServiceCall;
using simhost::Value;
using testplugin::TestRecord;

// Keeps the order of the calls and drops their arguments, so that a test can compare the sequence
// of services by itself.
std::vector<ServiceCall::Service> services(const Frame& frame) {
  std::vector<ServiceCall::Service> result;
  for (const ServiceCall& call : frame.serviceLog()) result.push_back(call.service);
  return result;
}

// The edit size is read as a signed 16-bit number: 0x8000 comes out as -32768, 0x7FFF stays 32767
// and 0xFFFF becomes -1. The position keeps all its 32 bits, which INT_MIN and INT_MAX would show
// if it did not.
TEST(CreateRunObject, TakesThePositionAndTheSignExtendedSize) {
  struct Case {
    int x, y;
    int editWidth, editHeight;  // handed to SetEditSize
    int32_t width, height;      // in the record
  };
  const Case cases[] = {
      {10, 20, 32, 32, 32, 32},
      {-7, 123456, 0x8000, 0x7FFF, -32768, 32767},
      {INT_MIN, INT_MAX, 0xFFFF, 0, -1, 0},
  };
  for (const char* file : {kTestPluginFile, kSwappedPluginFile}) {
    auto plugin = loadPlugin(file);
    Frame frame;
    int n = 0;
    for (const Case& c : cases) {
      // The trace reads n before the call below raises it, so trace and object name carry the same
      // number. One frame holds all the objects of a plug-in, hence a name for each.
      SCOPED_TRACE(std::string(file) + " case " + std::to_string(n));
      const RunObject* record =
          frame.createObject(*plugin, "object" + std::to_string(n++), c.x, c.y, c.editWidth, c.editHeight).record();
      EXPECT_EQ(record->x, c.x);
      EXPECT_EQ(record->y, c.y);
      EXPECT_EQ(record->width, c.width);
      EXPECT_EQ(record->height, c.height);
    }
  }
}

// A plug-in of a kind of its own keeps that kind in the word (each such
// plug-in's tests check its own); the test plug-in is of none.
TEST(CreateRunObject, GivesTheRecordAReaderWithItsKindWordBeforeIt) {
  struct Case {
    const char* file;
    uint32_t kind;
  };
  const Case cases[] = {
      {kTestPluginFile, 0},
      {kSwappedPluginFile, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto plugin = loadPlugin(c.file);
    Frame frame;
    // Counted once the plug-in is loaded and the frame is made, so that the difference further
    // down comes from the object alone.
    const int heapBefore = standin::liveHeapBlocks();
    Object& object = frame.createObject(*plugin, "object", 0, 0);
    RunObject* record = object.record();
    const ParamReader* reader = record->paramReader;
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->owner, record);
    EXPECT_NE(reader->routine, nullptr);
    // The word lies in front of the address the record holds, so it is reached by stepping back
    // from the reader and not through one of its fields.
    EXPECT_EQ(kindWordBefore(reader), c.kind);
    // The kind word and the reader are one process-heap block, freed with the object.
    if (standin::kCountsLiveObjects) {
      EXPECT_EQ(standin::liveHeapBlocks(), heapBefore + 1);
    }
    frame.destroyObject(object);
    EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
  }
}

// Another extension's record holds no kind word: the identifier is read first.
TEST(ObjectKind, IsUnknownForRecordsOfOtherExtensions) {
  // The block holds a collection's kind word throughout, so the identifier and the reader pointer
  // alone decide the three answers: with "ABCD" the word goes unused, with kCollectionIdentifier
  // it is believed, and with a null reader there is nowhere to read it from.
  ParamReaderBlock block{static_cast<uint32_t>(ObjectKind::PointCollection), {nullptr, nullptr}};
  RunObject foreign{};
  foreign.paramReader = &block.reader;
  foreign.identifier = fourCC("ABCD");
  EXPECT_EQ(objectKind(&foreign), ObjectKind::Unknown);
  foreign.identifier = kCollectionIdentifier;
  EXPECT_EQ(objectKind(&foreign), ObjectKind::PointCollection);
  foreign.paramReader = nullptr;
  EXPECT_EQ(objectKind(&foreign), ObjectKind::Unknown);
}

// A record that ends with the host's header: the reader's place at 340 is past
// its end, which AddressSanitizer and valgrind see if anything reads it.
TEST(ObjectKind, ReadsNothingPastTheHeaderOfAnotherExtensionsRecord) {
  constexpr size_t kHeaderSize = offsetof(RunObject, paramReader);
  static_assert(kHeaderSize == 340);
  for (uint32_t identifier : {fourCC("ABCD"), 0u}) {
    SCOPED_TRACE(identifier);
    // The bytes start as zero, so the identifier copied in below is the only content. The length
    // is exactly the header's, which puts the reader's place outside the allocation.
    const auto block = std::make_unique<uint8_t[]>(kHeaderSize);
    std::memcpy(block.get() + offsetof(RunObject, identifier), &identifier, sizeof identifier);
    EXPECT_EQ(objectKind(reinterpret_cast<const RunObject*>(block.get())), ObjectKind::Unknown);
  }
}

// Redraw starts as 0 in one round and as 1 in the other and must end as 1 in both: an export that
// left the field alone would fail the first round, one that toggled it the second.
TEST(RunTimeExports, HandleAsksForNoCallsAndKeepsRedrawSetAndTheDebugTreeIsEmpty) {
  for (const char* file : {kTestPluginFile, kSwappedPluginFile}) {
    SCOPED_TRACE(file);
    auto plugin = loadPlugin(file);
    Frame frame;
    RunObject* record = frame.createObject(*plugin, "object", 0, 0).record();
    auto& exports = plugin->exports();
    for (int32_t redraw : {0, 1}) {
      record->redraw = redraw;
      EXPECT_EQ(exports.HandleRunObject(record), 2);
      EXPECT_EQ(record->redraw, 1);
    }
    const uint16_t* tree = exports.GetDebugTree(record);
    ASSERT_NE(tree, nullptr);
    // The end mark stands in the very first word, so the tree is a valid pointer to a list without
    // entries, not null.
    EXPECT_EQ(tree[0], 0xFFFF);
  }
}

// The members are initialised in the order they are declared, and each needs those above it: the
// object is made from the plug-in inside the frame, and the record is that object's payload. They
// are destroyed in reverse, so the frame goes while the plug-in is still loaded. Keep this order.
class TestPluginRunTime : public ::testing::Test {
 protected:
  std::unique_ptr<simhost::Plugin> plugin = loadPlugin(kTestPluginFile);
  Frame frame;
  Object& object = frame.createObject(*plugin, "test", 0, 0);
  TestRecord& record = object.payload<TestRecord>();
};

// Action 0 is recordSix, which reads each of its parameters as ParameterRead::Integer, colours
// included. All six calls therefore carry the same code, and a colour such as 0x00FF8000 must
// arrive with its bits unchanged.
TEST_F(TestPluginRunTime, ActionsReadIntegersAndColoursInRegistrationOrder) {
  // Parameters 1 and 3 are colours.
  const std::vector<int32_t> values = {INT_MIN, 0x00FF8000, -1, 0x00123456, 0, INT_MAX};
  frame.runAction(object, 0, std::vector<Value>(values.begin(), values.end()));
  ASSERT_EQ(record.receivedCount, 6);
  EXPECT_EQ(std::vector<int32_t>(record.received, record.received + 6), values);
  ASSERT_EQ(frame.serviceLog().size(), 6u);
  for (const ServiceCall& call : frame.serviceLog()) {
    EXPECT_EQ(call.service, ServiceCall::Service::GetParameter);
    EXPECT_EQ(call.object, "test");
    EXPECT_EQ(call.a, parameterCode(ParameterRead::Integer));
    EXPECT_EQ(call.b, 0);
  }
}

// ignoreText is given a text it never asks for. The empty log shows that nothing fetches a
// parameter on the routine's behalf: a value is requested when the routine reads it.
TEST_F(TestPluginRunTime, AnActionThatReadsNothingReadsNothing) {
  EXPECT_EQ(frame.runAction(object, 1, {"not read"}), 0);
  EXPECT_EQ(record.ignoredCalls, 1);
  EXPECT_TRUE(frame.serviceLog().empty());
}

// The two values tell truncation from its neighbours: rounding to the nearest would give 3 for
// 2.9, and rounding down would give -3 for -2.9.
TEST_F(TestPluginRunTime, FloatingReadsTruncateTowardZero) {
  struct Case {
    double value;
    int32_t expected;
  };
  for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}}) {
    // Both cases share the fixture's frame, so the log is emptied to leave just this case's call
    // for the size check below.
    frame.clearServiceLog();
    frame.runAction(object, 3, {c.value});
    EXPECT_EQ(record.received[0], c.expected) << c.value;
    ASSERT_EQ(frame.serviceLog().size(), 1u);
    EXPECT_EQ(frame.serviceLog()[0].a, parameterCode(ParameterRead::Float));
  }
}

// sumOfTwo reads twice in each evaluation, 40 + 2 and then -5 + 3. The second evaluation must
// start again with FirstExpressionParameter, so the choice between the two services may not carry
// over from the evaluation before.
TEST_F(TestPluginRunTime, EveryEvaluationReadsItsFirstParameterThroughTheFirstService) {
  EXPECT_EQ(frame.evaluateExpression(object, 1, {40, 2}), 42);
  EXPECT_EQ(frame.evaluateExpression(object, 1, {-5, 3}), -2);
  using S = ServiceCall::Service;
  EXPECT_EQ(services(frame), (std::vector<S>{S::FirstExpressionParameter, S::NextExpressionParameter,
                                             S::FirstExpressionParameter, S::NextExpressionParameter}));
  for (const ServiceCall& call : frame.serviceLog()) {
    EXPECT_EQ(call.a, 0);  // extra
    EXPECT_EQ(call.b, expressionParameterKind(ParameterRead::Integer));
  }
}

// Action numbers count from zero, so the item leads to number 4 in both builds. What differs is
// the routine registered there: swapA in the plain build, swapB in the swapped one.
TEST(SwappedBuild, TheSwapAMenuItemRunsTheActionRegisteredFourth) {
  struct Case {
    const char* file;
    char viaMenuItem;  // running the action behind item 25040
    char fifth;        // running action 5
  };
  for (const Case& c : {Case{kTestPluginFile, 'A', 'B'}, Case{kSwappedPluginFile, 'B', 'A'}}) {
    SCOPED_TRACE(c.file);
    auto plugin = loadPlugin(c.file);
    Frame frame;
    Object& object = frame.createObject(*plugin, "test", 0, 0);
    frame.runAction(object, plugin->codeFromMenu(AceKind::Action, 25040));
    EXPECT_EQ(object.payload<TestRecord>().lastSwapped, c.viaMenuItem);
    // This run overwrites lastSwapped, so the answer for the menu item has to be checked before
    // it.
    frame.runAction(object, 5);
    EXPECT_EQ(object.payload<TestRecord>().lastSwapped, c.fifth);
  }
}

// swapA never touches its reader, so a lastSwapped still at 0 shows that the routine was not
// entered at all, rather than entered with reads that failed. In the same way recordSix would have
// set receivedCount to 6, and the sum would have been 42 instead of 0.
TEST(WithoutReader, TheRoutinesOfTheTestPluginDoNothing) {
  KESTREL_NEEDS_WIN32_STANDIN();
  auto plugin = loadPlugin(kTestPluginFile);
  Frame frame;
  const int heapBefore = standin::liveHeapBlocks();
  Object& object = createWithoutReader(frame, *plugin);
  EXPECT_EQ(object.record()->paramReader, nullptr);
  // The rest of the record is filled even though the reader is missing.
  EXPECT_EQ(object.record()->x, 3);
  frame.runAction(object, 0, {1, 2, 3, 4, 5, 6});
  frame.runAction(object, 4);
  EXPECT_EQ(frame.evaluateExpression(object, 1, {40, 2}), 0);
  EXPECT_EQ(object.payload<TestRecord>().receivedCount, 0);
  EXPECT_EQ(object.payload<TestRecord>().lastSwapped, 0);
  EXPECT_TRUE(frame.serviceLog().empty());
  EXPECT_EQ(objectKind(object.record()), ObjectKind::Unknown);
  // Destroying the object has to cope with the null reader and still bring the heap back to where
  // it was.
  frame.destroyObject(object);
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
}

}  // namespace
}  // namespace kestrel::testing
