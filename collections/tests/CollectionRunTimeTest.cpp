// What a collection object is at run time beyond its list: the kind word
// before its reader that tells the two collections apart though they share
// their identifier, a condition that holds whatever it is handed, and an
// object whose reader could not be made.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CollectionFacts.h"
#include "simhost/Frame.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/RunObjects.h"
#include "kestrel-testing/StandinExtensions.h"
#include "kestrel/ObjectKind.h"

namespace kestrel::testing {
namespace {

using simhost::Frame;
using simhost::Object;
using simhost::Value;

class CollectionRunTime : public ::testing::TestWithParam<const CollectionFacts*> {
 protected:
  const CollectionFacts& facts = *GetParam();
  std::unique_ptr<simhost::Plugin> plugin = loadPlugin(facts.file);
};

TEST_P(CollectionRunTime, TheRecordsReaderHasTheKindWordBeforeIt) {
  Frame frame;
  // Taken once the frame exists but before the object does, so that the difference is what the
  // object itself allocates.
  const int heapBefore = standin::liveHeapBlocks();
  Object& object = frame.createObject(*plugin, "object", 0, 0);
  const RunObject* record = object.record();
  // Has to end the test on failure, since the kind is read from memory just ahead of the reader.
  ASSERT_NE(record->paramReader, nullptr);
  EXPECT_EQ(kindWordBefore(record->paramReader), facts.kind);
  EXPECT_EQ(record->identifier, facts.identifier);
  // The kind word and the reader are one process-heap block, freed with the object.
  if (standin::kCountsLiveObjects) {
    // The exact rise by one can be seen only where live blocks are counted. The check after the
    // destruction is not guarded, so it has to hold in either case.
    EXPECT_EQ(standin::liveHeapBlocks(), heapBefore + 1);
  }
  frame.destroyObject(object);
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
}

TEST_P(CollectionRunTime, TheConditionHoldsWhateverItsArguments) {
  const int32_t arguments[][2] = {{0, 0}, {-1, 12345}, {INT_MIN, INT_MAX}};
  Frame frame;
  Object& object = frame.createObject(*plugin, "object", 0, 0);
  // Fetched as a bare routine so that any pair of arguments can be handed to it; evaluating the
  // condition through the frame, as done last, offers no place for them.
  auto routine = reinterpret_cast<ConditionRoutine>(plugin->routine(AceKind::Condition, collection::kOnLooping));
  ASSERT_NE(routine, nullptr);
  for (const auto& a : arguments) {
    EXPECT_EQ(routine(object.record(), a[0], a[1]), 1) << a[0] << ", " << a[1];
  }
  EXPECT_EQ(frame.evaluateCondition(object, collection::kOnLooping), 1);
}

TEST_P(CollectionRunTime, WithoutAReaderItStaysEmptyItsConditionHoldsAndItIsOfNoKnownKind) {
  KESTREL_NEEDS_WIN32_STANDIN();
  // An add reads two integers for a point and four for a rectangle, and this test runs for both.
  const std::vector<Value> element =
      facts.kind == pointsFacts().kind ? std::vector<Value>{1, 2} : std::vector<Value>{1, 2, 3, 4};
  Frame frame;
  const int heapBefore = standin::liveHeapBlocks();
  Object& object = createWithoutReader(frame, *plugin);
  EXPECT_EQ(object.record()->paramReader, nullptr);
  // Both actions must come to nothing without a reader: the count stays 0, no event is raised and
  // no node is left on the heap.
  frame.runAction(object, collection::kAdd, element);
  frame.runAction(object, collection::kLoop);
  EXPECT_EQ(frame.evaluateExpression(object, collection::kCount), 0);
  EXPECT_EQ(frame.evaluateCondition(object, collection::kOnLooping), 1);
  EXPECT_TRUE(frame.serviceLog().empty());
  // An object with a reader would hold one block here; this one holds none.
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
  // The kind stands in the word before the reader, so without a reader there is none to be had.
  EXPECT_EQ(objectKind(object.record()), ObjectKind::Unknown);
  frame.destroyObject(object);
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
}

std::string caseName(const ::testing::TestParamInfo<const CollectionFacts*>& info) {
  return info.param == &pointsFacts() ? "Points" : "Rectangles";
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionRunTime, ::testing::ValuesIn(everyCollection()), caseName);

TEST(ObjectKind, TellsTheCollectionsApartThoughTheyShareTheirIdentifier) {
  auto points = loadPlugin(pointsFacts().file);
  auto rectangles = loadPlugin(rectanglesFacts().file);
  auto testPlugin = loadTestModule("kestrel-framework-test-plugin.mfx");
  Frame frame;
  Object& p = frame.createObject(*points, "points", 0, 0);
  Object& r = frame.createObject(*rectangles, "rectangles", 0, 0);
  Object& t = frame.createObject(*testPlugin, "test", 0, 0);
  ASSERT_EQ(p.record()->identifier, r.record()->identifier);

  // Run once on empty lists and once on filled ones, to show that the kind does not hang on what a
  // list holds.
  const auto expectKinds = [&] {
    EXPECT_EQ(objectKind(p.record()), ObjectKind::PointCollection);
    EXPECT_TRUE(isPointCollection(p.record()));
    EXPECT_FALSE(isRectangleCollection(p.record()));
    EXPECT_EQ(objectKind(r.record()), ObjectKind::RectangleCollection);
    EXPECT_TRUE(isRectangleCollection(r.record()));
    EXPECT_FALSE(isPointCollection(r.record()));
    EXPECT_EQ(objectKind(t.record()), ObjectKind::Unknown);
  };
  {
    SCOPED_TRACE("empty");
    expectKinds();
  }
  frame.runAction(p, collection::kAdd, {1, 2});
  frame.runAction(r, collection::kAdd, {1, 2, 3, 4});
  {
    SCOPED_TRACE("one element each");
    expectKinds();
  }
  EXPECT_EQ(objectKind(nullptr), ObjectKind::Unknown);
}

}  // namespace
}  // namespace kestrel::testing
