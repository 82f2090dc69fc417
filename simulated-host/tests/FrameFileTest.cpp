// Frame description files: a complete one played, and one fault per file.
#include "FrameFileCases.h"
#include "TestPluginFixture.h"

namespace kestrel::host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Loads frame description files and checks both outcomes: a valid file yields a frame that plays,
// and a faulty one raises a FrameFileError that locates the fault. Each test that needs the
// journal keeps its own plug-in handle, resets the test plug-in through it before loading, and
// reads the journal through it afterwards. This works because the handle and the loaded frame
// reach the same journal.
TEST(FrameFileTest, BuildsAndPlaysTheFrameItDescribes) {
  // Held so that the serials start at 1 for the frame's objects.
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  const std::unique_ptr<LoadedFrame> loaded =
      loadFrameFile(std::string(KESTREL_TEST_FRAMES) + "/valid.json", pluginDirectory());
  ASSERT_EQ(loaded->plugins.size(), 1u);
  Frame& frame = *loaded->frame;
  EXPECT_EQ(frame.width(), 96);
  EXPECT_EQ(frame.objects().size(), 2u);
  EXPECT_EQ(frame.find("B")->objectInfo().inkEffect, 3);
  frame.start();
  frame.runLoop();
  // Action 1 loops twice over the event triggered by condition 1. Each pass reads A's counter and
  // adds 100 before storing the sum in B, giving 0 + 100 = 100 and then 1 + 100 = 101. Handling
  // and display follow only after all the events.
  EXPECT_THAT(journalOf(*held),
              ElementsAre("CreateObject", "SetEditSize 16x16", StartsWith("Create #1 x=8 y=8 width=16 height=16"),
                          "CreateObject", "SetEditSize 32x32", StartsWith("Create #2 x=40 y=8 width=32 height=32 ink=3"),
                          "StartApp", "StartFrame 0", "A2 #1 counter=5",
                          "A0 #1 int=1 float=2.5 colour=0x00FF0000 text=" KESTREL_TEST_FRAMES "/data.txt object=#2",
                          "A1 #1 begin limit=2",                                                 //
                          "C1 #1 counter=0", "E0 #1", "E1 #1 0+100", "A2 #2 counter=100",        //
                          "C1 #1 counter=1", "E0 #1", "E1 #1 1+100", "A2 #2 counter=101",        //
                          "A1 #1 end counter=2",                                                 //
                          "A6 #1 generating 2", "C2 #1 read=2", "A8 #2 colour=0x0000FF00", "A6 #1 generated 2",
                          "Handle #1", "Handle #2", "Display #1", "Display #2"));
  // A covers 8..24 in both directions and shows red at (12, 12). B starts at (40, 8) with size 32
  // and was turned green by action 8. (90, 60) is in neither, so it shows the background.
  const Image window = frame.windowImage();
  EXPECT_EQ(window.at(12, 12), (Pixel{0xFF, 0x00, 0x00}));
  EXPECT_EQ(window.at(50, 20), (Pixel{0x00, 0xFF, 0x00}));
  EXPECT_EQ(window.at(90, 60), (Pixel{0x00, 0x00, 0x00}));
}

TEST(FrameFileTest, SaysWhenTheFileCannotBeRead) {
  const std::string frames = KESTREL_TEST_FRAMES;
  for (const auto& [file, message] : {std::pair{std::string("/nonexistent/frame.json"), ": cannot read the frame file"},
                                      std::pair{frames, ": a directory, not a frame file"}}) {
    try {
      loadFrameFile(file, pluginDirectory());
      FAIL() << file;
    } catch (const FrameFileError& error) {
      // Compares the whole text, so nothing may be added before the path or after the message.
      EXPECT_EQ(error.what(), file + message);
    }
  }
}

class FrameFileFaultTest : public ::testing::TestWithParam<FrameFileFault> {};

TEST_P(FrameFileFaultTest, NamesTheFileTheLineThePathAndWhatWasExpected) {
  const std::string file = faultyFrame(GetParam());
  // Held to see that nothing of the frame ran.
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  try {
    loadFrameFile(file, pluginDirectory());
    FAIL() << file << " was accepted";
  } catch (const FrameFileError& error) {
    EXPECT_THAT(error.what(), StartsWith(file + GetParam().location));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
  }
  // Creating even one object would write "CreateObject", so an empty journal shows that the fault
  // was found before the plug-in was asked for anything it records.
  EXPECT_TRUE(journalOf(*held).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FrameFileFaultTest, ::testing::ValuesIn(frameFileFaults()), faultName);

}  // namespace
}  // namespace kestrel::host::testing
