// The cascade file as "Detect faces" reads it on every call: a file changed,
// replaced or deleted between calls is seen at the next one, two main objects
// with two cascades each detect with their own, and a hostile file appends
// nothing and leaves the host running.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MainFrameTest.h"
#include "kestrel-testing/CascadeFixtures.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;
namespace fx = cascades;

// Binary mode hands over the bytes as they are on disk. A file that cannot be opened gives an
// empty string, not an error.
std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each test gets its expected rectangles from findsWith, which detects without a main object, and
// compares them with what appendedBy gets through the "Detect faces" action.
class CascadeFileTest : public MainFrameTest {
 protected:
  // What the cascade text finds in the image, detected from a file of its own.
  Rects findsWith(const std::string& text, simhost::Object& image) {
    // The counter gives every call a new path (reference-1.xml, then reference-2.xml), so no
    // expected result depends on a file that another detection has used.
    return detectDirectly(pictureOf(image),
                          scratch.writeText("reference-" + std::to_string(++references_) + ".xml", text));
  }
  // Detection adds to what the collection holds, so it is emptied first and the result is this
  // call's rectangles alone.
  Rects appendedBy(simhost::Object& main, simhost::Object& image, const std::string& cascadePath) {
    frame.runAction(faces, collection::kClear);
    detect(main, image, faces, cascadePath);
    return rectanglesOf(faces);
  }

  simhost::Object& main = newMain();
  simhost::Object& faces = newRectangles();
  int references_ = 0;
};

// One byte apart, same size and same modification time: the first stage's
// threshold turned from -5.04 to +5.04 rejects every window.
TEST_F(CascadeFileTest, SeesTheFileChangedInPlaceAtTheNextCall) {
  simhost::Object& image = newImage("photo", kPhoto);
  const std::string original = readText(frontalFaceCascade());
  std::string changed = original;
  const std::string threshold = "<stageThreshold>-5.0425500869750977e+00</stageThreshold>";
  // Only the sign differs, so the length stays the same. If the cascade no longer held this text,
  // find would give npos and replace would throw, ending the test here.
  changed.replace(changed.find(threshold), threshold.size(),
                  "<stageThreshold>+5.0425500869750977e+00</stageThreshold>");
  const std::string path = scratch.writeText("face.xml", original);
  const fs::file_time_type written = fs::last_write_time(path);
  const Rects face = findsWith(original, image), none = findsWith(changed, image);
  ASSERT_EQ(face.size(), 1u);
  // Were both results equal, the checks below could not tell a cascade read anew from one kept
  // from the call before.
  ASSERT_NE(none, face);

  EXPECT_EQ(appendedBy(main, image, path), face);
  scratch.writeText("face.xml", changed);
  // Must follow the write, which sets a new modification time; putting the old one back leaves
  // only the content to show the change.
  fs::last_write_time(path, written);
  EXPECT_EQ(appendedBy(main, image, path), none);
  scratch.writeText("face.xml", original);
  EXPECT_EQ(appendedBy(main, image, path), face);
}

TEST_F(CascadeFileTest, SeesAFileReplacedByAnotherAndAppendsNothingOnceItIsDeleted) {
  simhost::Object& image = newImage("photo", kPhoto);
  const std::string path = scratch.writeText("cascade.xml", readText(frontalFaceCascade()));
  const Rects face = findsWith(readText(frontalFaceCascade()), image);
  const Rects eyes = findsWith(readText(cascade("eye")), image);
  ASSERT_NE(face, eyes);

  EXPECT_EQ(appendedBy(main, image, path), face);
  // The rename puts a different file under the same path, where the test above rewrote the file in
  // place.
  fs::rename(scratch.writeText("eyes.xml", readText(cascade("eye"))), path);
  EXPECT_EQ(appendedBy(main, image, path), eyes);
  fs::remove(path);
  // With one rectangle already there, an equal snapshot shows that the failed call neither added
  // to the collection nor emptied it. For that reason detect is called directly: appendedBy would
  // clear the collection first.
  add(faces, {1, 2, 3, 4});
  const ListSnapshot before = snapshotRectangles(faces);
  detect(main, image, faces, path);
  EXPECT_EQ(snapshotRectangles(faces), before);
}

TEST_F(CascadeFileTest, TwoMainObjectsWithTwoCascadesEachDetectWithTheirOwn) {
  simhost::Object& image = newImage("two faces", twoFaces());
  simhost::Object& otherMain = newMain("other main");
  const std::string faceFile = frontalFaceCascade(), eyeFile = cascade("eye");
  const Rects face = findsWith(readText(faceFile), image), eyes = findsWith(readText(eyeFile), image);
  ASSERT_EQ(face.size(), 2u);
  ASSERT_NE(face, eyes);
  // The two take turns on one picture and one collection, so from the second round on each main
  // object detects right after the other has used its own cascade.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(appendedBy(main, image, faceFile), face);
    EXPECT_EQ(appendedBy(otherMain, image, eyeFile), eyes);
  }
}

class HostileCascadeTest : public CascadeFileTest, public ::testing::WithParamInterface<fx::CraftedCascade> {};

TEST_P(HostileCascadeTest, AppendsNothing) {
  simhost::Object& image = newImage("photo", kPhoto);
  add(faces, {1, 2, 3, 4});
  const ListSnapshot before = snapshotRectangles(faces);

  detect(main, image, faces, scratch.writeText("hostile" + GetParam().extension, GetParam().text));

  EXPECT_EQ(snapshotRectangles(faces), before);
  // The same main object must still work after the refused file: the rectangle added above and the
  // photo's one face make 2.
  detect(main, image, faces);
  EXPECT_EQ(rectanglesOf(faces).size(), 2u);
}

// A few of each kind; the library's own tests take every one.
std::vector<fx::CraftedCascade> someOfEachKind() {
  // Kinds are matched as parts of the fault's text, so rewording a fault in the fixtures can drop
  // it from this selection without any test failing. A cascade matching several kinds is taken
  // once.
  std::vector<fx::CraftedCascade> some;
  const char* const kinds[] = {"feature index past",
                               "node pointing to itself",
                               "empty leafValues",
                               "four rectangles",
                               "tilted rectangle past the window's left",
                               "window 2^30",
                               "NaN node",
                               "nested 50,000",
                               "base64",
                               "over 8 MiB",
                               "old format: node index"};
  for (fx::CraftedCascade& one : fx::craftedCascades()) {
    const auto ofKind = [&](const char* kind) { return one.fault.find(kind) != std::string::npos; };
    if (std::any_of(std::begin(kinds), std::end(kinds), ofKind)) some.push_back(std::move(one));
  }
  fx::CraftedCascade accepting{"accepting nearly every window", fx::newerFormat(fx::acceptingCascade()), ".xml"};
  some.push_back(accepting);
  return some;
}

// GoogleTest takes only letters, digits and underscores in these names, so "window 2^30" becomes
// "window_2_30". Names must also be unique, so two faults may not differ in punctuation alone. The
// cast is needed because isalnum is undefined for negative char values.
std::string testName(const std::string& fault) {
  std::string name;
  for (const char c : fault) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileCascadeTest, ::testing::ValuesIn(someOfEachKind()),
                         [](const auto& info) { return testName(info.param.fault); });

}  // namespace
}  // namespace kestrel::testing
