// Other plug-ins reach a collection's list only through these accessors,
// which must refuse the other collection though it bears the same identifier.
#include <gtest/gtest.h>

#include "simhost/Frame.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/RectangleCollection.h"

namespace kestrel::testing {
namespace {

TEST(CollectionKinds, EachListAccessorAcceptsOnlyItsOwnCollection) {
  auto points = loadPlugin("kestrel-points.mfx");
  auto rectangles = loadPlugin("kestrel-rectangles.mfx");
  auto testPlugin = loadTestModule("kestrel-framework-test-plugin.mfx");
  simhost::Frame frame;
  simhost::Object& p = frame.createObject(*points, "points", 0, 0);
  simhost::Object& r = frame.createObject(*rectangles, "rectangles", 0, 0);
  simhost::Object& t = frame.createObject(*testPlugin, "test", 0, 0);
  // Were the identifiers different, the refusals below would prove nothing about the kinds.
  ASSERT_EQ(p.record()->identifier, r.record()->identifier);

  // The first pass sees empty lists; the adds at the end of the body give the second pass its one
  // element each. What the second pass adds is not looked at.
  for (const char* state : {"empty", "one element each"}) {
    SCOPED_TRACE(state);
    // Compares addresses: the accessor must yield the list inside the record itself, so that
    // changes made through it reach the collection.
    EXPECT_EQ(pointList(p.record()), &p.payload<PointCollectionRecord>().list);
    EXPECT_EQ(rectangleList(p.record()), nullptr);
    EXPECT_EQ(rectangleList(r.record()), &r.payload<RectangleCollectionRecord>().list);
    EXPECT_EQ(pointList(r.record()), nullptr);
    // The framework's test plug-in is neither collection, so both accessors must refuse it.
    EXPECT_EQ(pointList(t.record()), nullptr);
    EXPECT_EQ(rectangleList(t.record()), nullptr);
    frame.runAction(p, collection::kAdd, {1, 2});
    frame.runAction(r, collection::kAdd, {1, 2, 3, 4});
  }
  EXPECT_EQ(pointList(nullptr), nullptr);
  EXPECT_EQ(rectangleList(nullptr), nullptr);
}

}  // namespace
}  // namespace kestrel::testing
