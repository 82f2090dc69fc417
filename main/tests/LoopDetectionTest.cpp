// Face detection run by an event of the collection's own loop: the new
// rectangles go to the tail of the list being walked, and the walk reaches
// them. The event first copies the visited rectangle into a second
// collection, then detects, then takes the face out of the picture, so only
// its first run finds anything and the loop ends.
#include <functional>

#include "MainFrameTest.h"

namespace kestrel::testing {
namespace {

struct Stopper {
  const char* name;
  // The action that leaves the image with no face to find.
  std::function<simhost::ActionCall(simhost::Object& image, const ScratchFolder& scratch)> action;
};
// Else gtest names the case by its raw bytes in ctest and in messages.
void PrintTo(const Stopper& one, std::ostream* out) { *out << one.name; }

const Stopper kStoppers[] = {
    {"paint_the_picture_white",
     [](simhost::Object& image, const ScratchFolder&) {
       return simhost::ActionCall{&image, image::kFillRectangle, {0, 0, 10000, 10000, 0xFFFFFFu}};
     }},
    {"lose_the_picture",
     [](simhost::Object& image, const ScratchFolder& scratch) {
       return simhost::ActionCall{&image, image::kLoadImage, {scratch.path("missing.png")}};
     }},
};

class LoopDetectionTest : public MainFrameTest, public ::testing::WithParamInterface<Stopper> {};

simhost::Value current(simhost::Object& collection, int expression) {
  return simhost::Value::call(collection, expression);
}

TEST_P(LoopDetectionTest, TheRunningLoopVisitsTheRectanglesAppendedAtItsTail) {
  simhost::Object& main = newMain();
  simhost::Object& image = newImage("photo", kPhoto);
  simhost::Object& faces = newRectangles();
  simhost::Object& visited = newRectangles("visited");
  const Rects found = detectDirectly(pictureOf(image), frontalFaceCascade());
  ASSERT_EQ(found.size(), 1u);
  add(faces, {1, 2, 3, 4});
  add(faces, {5, 6, 7, 8});
  frame.addEvent({simhost::Trigger::onCondition(faces, collection::kOnLooping),
                  {
                      {&visited,
                       collection::kAdd,
                       {current(faces, collection::kCurrentX), current(faces, collection::kCurrentY),
                        current(faces, collection::kCurrentWidth), current(faces, collection::kCurrentHeight)}},
                      {&main, mainobject::kDetectFaces, {image, faces, frontalFaceCascade()}},
                      GetParam().action(image, scratch),
                  }});

  frame.runAction(faces, collection::kLoop);

  const Rects expected = {{1, 2, 3, 4}, {5, 6, 7, 8}, found[0]};
  EXPECT_EQ(rectanglesOf(faces), expected);
  EXPECT_EQ(rectanglesOf(visited), expected);
  EXPECT_EQ(faces.payload<RectangleCollectionRecord>().list.current, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stoppers, LoopDetectionTest, ::testing::ValuesIn(kStoppers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
