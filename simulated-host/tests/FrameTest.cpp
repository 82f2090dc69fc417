// Objects in a frame: their records, the order of the host's calls over a
// frame's life, and the window they draw into.
#include <fstream>

#include "TestPluginFixture.h"
#include "kestrel/host/FourCC.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FrameTest : public HostTest {};

TEST_F(FrameTest, CreationFillsTheHostsPartOfTheRecord) {
  Object& object = frame->createObject(*plugin, "A", 10, 20, 48, 24);
  const kestrel::RunObject* record = object.record();
  // The record points back into the frame and the object instead of holding copies, so the
  // addresses must match.
  EXPECT_EQ(record->runHeader, &frame->runHeader());
  EXPECT_EQ(record->runHeader->windowId, frame->windowId());
  EXPECT_EQ(record->objectInfo, &object.objectInfo());
  EXPECT_EQ(record->identifier, kestrel::fourCC("KSTT"));
  EXPECT_EQ(record->displayRect.left, 10);
  EXPECT_EQ(record->displayRect.top, 20);
  EXPECT_EQ(record->displayRect.right, 58);
  EXPECT_EQ(record->displayRect.bottom, 44);
  EXPECT_EQ(object.recordSize(), int32_t(sizeof(TestRecord)));
  EXPECT_EQ(object.edit().width, 48);
  EXPECT_EQ(object.payload<TestRecord>().serial, 1);
  EXPECT_THAT(journal(),
              ElementsAre("CreateObject", "SetEditSize 48x24",
                          "Create #1 x=10 y=20 width=48 height=24 ink=0 window=" + std::to_string(frame->windowId())));
}

TEST_F(FrameTest, SetsTheInkEffectBeforeCreation) {
  Object& object = frame->createObject(*plugin, "A", 0, 0, plugin->createEdit(), Ink{0x10000001, 128});
  EXPECT_EQ(object.objectInfo().effectParameter, 128);
  // The journal writes the ink in decimal: 0x10000001 is 268435457. Create could log it because it
  // was already in the object's info.
  EXPECT_THAT(journal().back(), HasSubstr("ink=268435457"));
}

TEST_F(FrameTest, CallsTheExportsInTheOrderOfAFramesLife) {
  create("A");
  create("B");
  frame->start();
  frame->runLoop();
  // The frame goes before the plug-in, and the journal is read after both, so it also holds the
  // calls made on the way out: the objects in the order they were created, then EndFrame and
  // EndApp.
  frame.reset();
  // A second handle keeps the module loaded to read the journal after the first goes.
  std::unique_ptr<Plugin> second = Plugin::load(KESTREL_TEST_PLUGIN);
  plugin.reset();
  EXPECT_THAT(journalOf(*second), ElementsAre("CreateObject", "SetEditSize 32x32", ::testing::StartsWith("Create #1"),
                                              "CreateObject", "SetEditSize 32x32", ::testing::StartsWith("Create #2"),
                                              "StartApp", "StartFrame 0", "Handle #1", "Handle #2", "Display #1",
                                              "Display #2", "Destroy #1", "Destroy #2", "EndFrame 0", "EndApp"));
}

TEST_F(FrameTest, AnObjectCreatedAfterTheStartEntersTheFrameAtOnce) {
  frame->start();
  create("A");
  // The placed object comes first, as in the editor; the run-time record after
  // the plug-in entered the frame.
  EXPECT_THAT(journal(), ElementsAre("CreateObject", "SetEditSize 32x32", "StartApp", "StartFrame 0",
                                     ::testing::StartsWith("Create #1")));
}

TEST_F(FrameTest, ClearsTheWindowToTheBackgroundBeforeTheObjectsDraw) {
  Object& a = frame->createObject(*plugin, "A", 10, 10, 20, 20);
  frame->createObject(*plugin, "B", 100, 50, 10, 10);
  frame->setBackground(0x00203040);
  frame->start();
  // Action 8 sets A's colour to green; B is left with its red, and (80, 100) lies in neither
  // object, so it shows the background 0x00203040 as red 0x20, green 0x30, blue 0x40.
  frame->runAction(a, 8, {0x0000FF00u});
  frame->runLoop();
  const Image image = frame->windowImage();
  EXPECT_EQ(image.width, 160);
  EXPECT_EQ(image.height, 120);
  EXPECT_EQ(image.at(20, 20), (Pixel{0x00, 0xFF, 0x00}));
  EXPECT_EQ(image.at(105, 55), (Pixel{0xFF, 0x00, 0x00}));
  EXPECT_EQ(image.at(80, 100), (Pixel{0x20, 0x30, 0x40}));
  // Columns run from 0 to 159, so x = 160 is the first one outside.
  EXPECT_THROW(image.at(160, 0), HostError);
}

TEST_F(FrameTest, SavesTheWindowAsPng) {
  create("A");
  frame->start();
  frame->runLoop();
  TemporaryFolder directory;
  const std::string file = directory.path() + "/window.png";
  frame->saveWindowPng(file);
  std::ifstream png(file, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // The folder is not made on demand: a path into a missing one is an error.
  EXPECT_THROW(frame->saveWindowPng(directory.path() + "/missing/window.png"), HostError);
}

TEST_F(FrameTest, ARefusedCreationLeavesNoObject) {
  try {
    // The test plug-in refuses the size 13x13 by returning -1, which the host turns into a
    // HostError.
    frame->createObject(*plugin, "A", 0, 0, 13, 13);
    FAIL();
  } catch (const HostError& error) {
    EXPECT_THAT(error.what(), HasSubstr("CreateRunObject of 'A' failed (returned -1)"));
  }
  EXPECT_TRUE(frame->objects().empty());
  // Ending the frame would destroy an object left behind, so the count is checked after it: a
  // record that was never created gets no DestroyRunObject.
  frame.reset();
  EXPECT_EQ(plugin->exports().DestroyRunObject.calls(), 0u);
}

TEST_F(FrameTest, KeepsObjectNamesApartAndFindsThem) {
  Object& a = create("A");
  EXPECT_THROW(create("A"), HostError);
  EXPECT_EQ(frame->find("A"), &a);
  EXPECT_EQ(frame->find("B"), nullptr);
}

TEST_F(FrameTest, TheFirstLoopStartsTheFrameOnce) {
  create("A");
  clearJournal();
  frame->runLoop();
  frame->runLoop();
  EXPECT_THAT(journal(), ElementsAre("StartApp", "StartFrame 0", "Handle #1", "Display #1", "Handle #1", "Display #1"));
  // runLoop() starts the frame if that has not been done; after that an explicit start() is a
  // second start and is refused.
  EXPECT_THROW(frame->start(), HostError);
}

TEST_F(FrameTest, DestroysOneObjectAndFreesItsRecord) {
  Object& a = create("A");
  create("B");
  frame->destroyObject(a);
  EXPECT_EQ(frame->objects().size(), 1u);
  EXPECT_EQ(journal().back(), "Destroy #1");
  // A frame refuses to destroy an object of another frame, even when the plug-in is the same. The
  // reference a is dead since destroyObject() and must not be used again.
  Frame other;
  Object& elsewhere = other.createObject(*plugin, "C", 0, 0);
  EXPECT_THROW(frame->destroyObject(elsewhere), HostError);
}

TEST_F(FrameTest, RefusesAPayloadLargerThanTheRecord) {
  // 4096 bytes more than the common RunObject, which is beyond the test plug-in's record;
  // payload() throws rather than hand out a reference that reaches past the end.
  struct Oversized {
    kestrel::RunObject object;
    uint8_t more[4096];
  };
  Object& a = create("A");
  EXPECT_THROW(a.payload<Oversized>(), HostError);
}

}  // namespace
}  // namespace kestrel::simhost::testing
