// The main object as the host sees it: what it tells the editor, its menus,
// the error-policy actions that change no object, and several instances.
#include <filesystem>

#include "MainFrameTest.h"
#include "kestrel-testing/HostResources.h"
#include "kestrel/main/MainRecord.h"

namespace kestrel::testing {
namespace {

// The plug-in newMain() makes its objects from. The identity and menu tests ask it directly, with
// no frame or object.
simhost::Plugin& mainPlugin() { return *plugins().main; }

TEST(MainIdentityTest, TellsTheHostItsIdentifierSizeAndCounts) {
  const kestrel::RunObjectInfos& infos = mainPlugin().infos();
  EXPECT_EQ(infos.identifier, 0x4B53544Du);
  EXPECT_EQ(infos.conditionCount, 1);
  EXPECT_EQ(infos.actionCount, 6);
  EXPECT_EQ(infos.expressionCount, 2);
  // The record must come out at 348 bytes whatever size the object is created with, 1 x 1
  // included: nothing in it may grow with width or height.
  for (auto [width, height] : {std::pair{32, 32}, std::pair{1, 1}, std::pair{640, 480}}) {
    EXPECT_EQ(mainPlugin().recordSize(mainPlugin().createEdit(width, height)), 348);
  }
  const simhost::ObjectTexts texts = mainPlugin().objectTexts();
  EXPECT_EQ(texts.name, "Kestrel-Main");
  EXPECT_EQ(texts.description,
            "Almighty main instance. Only one of these per MMF frame (level). Specifies things like logging.");
}

TEST(MainIdentityTest, CarriesTheHostsResourcesAndAnIconOfItsOwn) {
  expectHostResources(mainPlugin().module(), "Kestrel-Main");
  EXPECT_EQ(pluginWithTheSameIcon("kestrel-main.mfx"), "");
}

// A row's position in the table is its action number, so the rows must stay in registration order.
TEST(MainIdentityTest, RegistersTheSixActions) {
  const struct {
    const char* display;
    std::vector<int16_t> types;
    std::vector<std::string> titles;
  } actions[] = {
      {"Upon error: Do nothing (silent)", {}, {}},
      {"Upon error: Log to file (%0)", {ParamString}, {"Path to file (local paths recommended)"}},
      {"Upon error: Show abort-retry-ignore GUI box", {}, {}},
      {"Upon error: Trigger condition \"Kestrel - On error\"", {}, {}},
      {"Detect faces in %0, store result in %1",
       {ParamObject, ParamObject, ParamString},
       {"Kestrel Image to analyze", "Kestrel Set of 2D rectangles in which to store result",
        "Path to traingin file (local paths are recommended)"}},
      {"Set detection options: scale step %0/1000, %1 neighbours, faces %2x%3 to %4x%5, biggest only %6",
       std::vector<int16_t>(7, ParamExpression),
       {"Scale step in thousandths, 1001 to 2000 (1100 is 1.1)", "Minimum neighbours, 0 to 100",
        "Smallest face width in pixels", "Smallest face height in pixels", "Largest face width in pixels, 0 = no limit",
        "Largest face height in pixels, 0 = no limit", "Biggest face only? 0=false, 1=true"}},
  };
  for (int number = 0; number < 6; ++number) {
    SCOPED_TRACE("action " + std::to_string(number));
    EXPECT_EQ(mainPlugin().displayString(AceKind::Action, number), actions[number].display);
    const std::optional<simhost::AceEntry> entry = mainPlugin().aceEntry(AceKind::Action, number);
    // Fatal, because the lines below dereference the entry.
    ASSERT_TRUE(entry.has_value());
    // Menu ids step by ten from 25000: action 4, face detection, has 25040.
    EXPECT_EQ(entry->menuId, 25000 + 10 * number);
    EXPECT_EQ(entry->flags, 0);
    EXPECT_EQ(entry->types, actions[number].types);
    // Walks the expected titles, so an action without parameters checks none here; the comparison
    // of types above is what shows that it has no parameters.
    for (size_t position = 0; position < actions[number].titles.size(); ++position) {
      EXPECT_EQ(mainPlugin().parameterTitle(AceKind::Action, number, int(position)), actions[number].titles[position]);
    }
  }
  // The number just past the last one must have no entry, so a seventh action fails here until the
  // table covers it.
  EXPECT_FALSE(mainPlugin().aceEntry(AceKind::Action, 6).has_value());
}

// Conditions count their menu ids from 26000 and expressions from 27000, again in steps of ten,
// which gives expression 1 the id 27010.
TEST(MainIdentityTest, RegistersTheErrorConditionAndTheTwoNumberExpressions) {
  const struct {
    AceKind kind;
    int number;
    const char* display;
    int32_t menuId;
  } aces[] = {
      {AceKind::Condition, 0, "%o : On error", 26000},
      {AceKind::Expression, 0, "Get error code(", 27000},
      {AceKind::Expression, 1, "Get line number(", 27010},
  };
  for (const auto& ace : aces) {
    SCOPED_TRACE(ace.display);
    EXPECT_EQ(mainPlugin().displayString(ace.kind, ace.number), ace.display);
    const std::optional<simhost::AceEntry> entry = mainPlugin().aceEntry(ace.kind, ace.number);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->menuId, ace.menuId);
    EXPECT_EQ(entry->flags, 0);
    EXPECT_TRUE(entry->types.empty());
  }
  EXPECT_FALSE(mainPlugin().aceEntry(AceKind::Condition, 1).has_value());
  EXPECT_FALSE(mainPlugin().aceEntry(AceKind::Expression, 2).has_value());
}

// An entry as the menu walk reports it: text, id, and children of a sub-menu.
struct Item {
  std::string text;
  uint32_t id;
  std::vector<Item> children;
};
// These two ids double as markers: they tell expectMenu which kind of entry an Item is, and are
// also the ids the menu walk must report for a separator and a sub-menu.
constexpr uint32_t kSeparator = 0;
constexpr uint32_t kSubMenu = 0xFFFFFFFF;

// Compares entry by entry, in order, and calls itself for the children. The size check is fatal so
// that the loop can't index past the shorter list, but it ends only the call it fails in: a
// sub-menu of the wrong length still lets the entries after it be compared. The nested traces name
// the path to a failing entry.
void expectMenu(const std::vector<simhost::MenuEntry>& menu, const std::vector<Item>& expected) {
  ASSERT_EQ(menu.size(), expected.size());
  for (size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + " '" + expected[i].text + "'");
    // Checked both ways: a separator where an entry is expected fails, and so does an entry with
    // id 0 that isn't one.
    EXPECT_EQ(menu[i].separator, expected[i].id == kSeparator);
    EXPECT_EQ(menu[i].text, expected[i].text);
    EXPECT_EQ(menu[i].id, expected[i].id);
    // Plain, enabled entries: no grey, no check, no other flag.
    if (expected[i].id != kSeparator && expected[i].id != kSubMenu) {
      EXPECT_EQ(menu[i].state, 0u);
    }
    // Also run for plain entries, whose expected children are empty: an entry that unexpectedly
    // has children fails the size check, and otherwise the recursion ends there.
    expectMenu(menu[i].children, expected[i].children);
  }
}

// The order on screen is independent of the action numbers: action 4 comes first and action 5
// last, with 0 to 3 in the sub-menu between them. Only the ids tie an entry to its action.
TEST(MainMenuTest, ActionMenuHoldsDetectFacesTheErrorSubMenuThenTheOptions) {
  expectMenu(mainPlugin().menu(AceKind::Action), {{"Detect faces", 25040, {}},
                                                  {"Upon error",
                                                   kSubMenu,
                                                   {{"Do nothing (silent)", 25000, {}},
                                                    {"Log to file", 25010, {}},
                                                    {"Show abort-retry-ignore GUI box", 25020, {}},
                                                    {"Trigger condition \"Kestrel - On error\"", 25030, {}}}},
                                                  {"Set detection options", 25050, {}}});
}

TEST(MainMenuTest, ConditionAndExpressionMenusOfferTheErrorEntriesWithIdsOfTheirOwn) {
  expectMenu(mainPlugin().menu(AceKind::Condition),
             {{"", kSeparator, {}}, {"On error (triggered condition)", 26000, {}}});
  // The text expressions have ids counting down from 27990, clear of the 27000 and 27010 that
  // belong to the registered expressions.
  expectMenu(mainPlugin().menu(AceKind::Expression), {{"", kSeparator, {}},
                                                      {"On error: Get error code", 27000, {}},
                                                      {"On error: Get error message", 27990, {}},
                                                      {"On error: Get function name", 27980, {}},
                                                      {"On error: Get filename", 27970, {}},
                                                      {"On error: Get line number", 27010, {}}});
}

// The three text expressions have no registration: their entries choose
// nothing.
TEST(MainMenuTest, MenuIdsLeadToTheirAcesAndTheTextExpressionsToNothing) {
  // The code is the number within the kind, or -1 when the id leads to none. Id 25050 gives (25050
  // - 25000) / 10 = 5, the last action; 25060 would be 6 and 26010 would be condition 1, both one
  // past the end, so both give -1.
  const struct {
    AceKind kind;
    int32_t menuId;
    int32_t code;
  } cases[] = {
      {AceKind::Action, 25040, 4},      {AceKind::Action, 25000, 0},      {AceKind::Action, 25010, 1},
      {AceKind::Action, 25020, 2},      {AceKind::Action, 25030, 3},      {AceKind::Condition, 26000, 0},
      {AceKind::Expression, 27000, 0},  {AceKind::Expression, 27010, 1},  {AceKind::Expression, 27990, -1},
      {AceKind::Expression, 27980, -1}, {AceKind::Expression, 27970, -1}, {AceKind::Action, 25050, 5},
      {AceKind::Action, 25060, -1},     {AceKind::Condition, 26010, -1},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(std::string(simhost::aceKindName(one.kind)) + " menu id " + std::to_string(one.menuId));
    EXPECT_EQ(mainPlugin().codeFromMenu(one.kind, one.menuId), one.code);
  }
}

// Every object of the frame, byte for byte: records, lists, the picture.
struct FrameContents {
  // One element per object, in the order frame.objects() lists them, so an object added or removed
  // also makes two snapshots differ.
  std::vector<std::vector<uint8_t>> payloads;
  ListSnapshot rectangles;
  ListSnapshot points;
  std::vector<uint8_t> pixels;
  bool operator==(const FrameContents& other) const {
    return payloads == other.payloads && rectangles == other.rectangles && points == other.points &&
           pixels == other.pixels;
  }
};

// A frame with one object of each of the five plug-ins, none of the collections empty, so that a
// policy action that cleared or altered something would show in contents().
class ErrorPolicyTest : public MainFrameTest {
 protected:
  void SetUp() override {
    add(faces, {1, 2, 3, 4});
    frame.runAction(points, collection::kAdd, {5, 6});
    // Options of the main object's own, the defaults given by hand: no policy
    // action may touch them or the word that holds them.
    frame.runAction(main, mainobject::kDetectionOptions, {1100, 3, 40, 40, 0, 0, 0});
    // Kept so that a test can tell whether the record still points to the same options. It must
    // not be null, or comparing it later would prove nothing.
    options = main.payload<MainRecord>().detection;
    ASSERT_NE(options, nullptr);
  }

  // Reads the whole frame anew at each call. Tests take one snapshot before the actions and
  // compare later ones with it.
  FrameContents contents() const {
    FrameContents now{{}, snapshotRectangles(faces), snapshotPoints(points), picturePixels(image)};
    for (const simhost::Object* object : frame.objects()) now.payloads.push_back(payloadBytes(*object));
    return now;
  }

  // These initialisers run after the base class has built its frame and before SetUp(), which can
  // therefore use every object.
  simhost::Object& main = newMain();
  simhost::Object& image = newImage("photo", kPhoto);
  simhost::Object& faces = newRectangles();
  simhost::Object& points = newPoints();
  simhost::Object& camera = newCamera();
  const kestrel::mainobject::DetectionOptions* options = nullptr;
};

// Choosing a policy changes no object, and the log file comes only with the
// first error logged.
TEST_F(ErrorPolicyTest, LogToFileCreatesNoFileAndChangesNothing) {
  // A plain file in the scratch folder, one in a folder that doesn't exist, no path, and a
  // relative name that would land in the working folder.
  const std::string paths[] = {scratch.path("errors.log"), scratch.path("new folder/errors.log"), "", "errors.log"};
  // The working folder isn't the test's own and may already hold such a file, so the test compares
  // before with after instead of expecting none.
  const bool existedInWorkingFolder = std::filesystem::exists("errors.log");
  const FrameContents before = contents();

  for (const std::string& path : paths) {
    SCOPED_TRACE("path '" + path + "'");
    frame.runAction(main, mainobject::kLogToFile, {path});
    EXPECT_EQ(contents(), before);
  }
  // An empty name gives the scratch folder itself. This holds only while the fixture loads its
  // photo by path: the newImage() overload for a cv::Mat writes a file here.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path("")));
  EXPECT_EQ(std::filesystem::exists("errors.log"), existedInWorkingFolder);
}

TEST_F(ErrorPolicyTest, TheOtherPolicyActionsChangeNothing) {
  const FrameContents before = contents();
  // These three take no parameters, unlike kLogToFile, hence the test apart. The snapshot isn't
  // renewed between them, so a change by one fails the later checks too.
  for (int number : {mainobject::kDoNothing, mainobject::kShowBox, mainobject::kTriggerCondition}) {
    SCOPED_TRACE("action " + std::to_string(number));
    frame.runAction(main, number);
    EXPECT_EQ(contents(), before);
  }
}

TEST_F(ErrorPolicyTest, NoPolicyChangesWhatDetectionDoes) {
  // Worked out before any policy is chosen, and without the main object, so no policy can
  // influence the expectation.
  const Rects expected = detectDirectly(pictureOf(image), frontalFaceCascade());
  frame.runAction(main, mainobject::kLogToFile, {scratch.path("errors.log")});
  frame.runAction(main, mainobject::kShowBox);
  frame.runAction(main, mainobject::kTriggerCondition);

  // The missing cascade makes this detection fail under the chosen policies. It must add nothing
  // and must not hinder the next one.
  detect(main, image, faces, scratch.path("missing.xml"));
  detect(main, image, faces);

  // Detection appends: the rectangle from SetUp() stays first, followed by the faces of the one
  // detection that worked.
  Rects all = {{1, 2, 3, 4}};
  all.insert(all.end(), expected.begin(), expected.end());
  EXPECT_EQ(rectanglesOf(faces), all);
  EXPECT_EQ(main.payload<MainRecord>().detection, options);
}

// Each main object works on both images and both collections in turn, so state shared between the
// two would show as wrong or missing rectangles.
TEST_F(MainFrameTest, TwoMainObjectsInOneFrameDetectIndependently) {
  simhost::Object& first = newMain("first main");
  simhost::Object& second = newMain("second main");
  simhost::Object& one = newImage("one face", kPhoto);
  simhost::Object& two = newImage("two faces", twoFaces());
  simhost::Object& left = newRectangles("left");
  simhost::Object& right = newRectangles("right");
  const Rects oneFace = detectDirectly(pictureOf(one), frontalFaceCascade());
  const Rects twoFound = detectDirectly(pictureOf(two), frontalFaceCascade());
  // With exactly two faces here, results mixed up with those of the other picture can be told
  // apart.
  ASSERT_EQ(twoFound.size(), 2u);

  detect(first, one, left);
  detect(second, two, right);
  detect(second, one, left);
  detect(first, two, right);
  // Destroyed between detections: whatever the first object frees, the second must still be able
  // to detect.
  frame.destroyObject(first);
  detect(second, two, left);

  // The left collection got the first picture twice and then the second; the right one got the
  // second picture twice, once from each main object.
  Rects leftExpected = oneFace;
  leftExpected.insert(leftExpected.end(), oneFace.begin(), oneFace.end());
  leftExpected.insert(leftExpected.end(), twoFound.begin(), twoFound.end());
  Rects rightExpected = twoFound;
  rightExpected.insert(rightExpected.end(), twoFound.begin(), twoFound.end());
  EXPECT_EQ(rectanglesOf(left), leftExpected);
  EXPECT_EQ(rectanglesOf(right), rightExpected);
}

}  // namespace
}  // namespace kestrel::testing
