// Frame description files: a complete one played, and one fault per file.
#include <fstream>
#include <sstream>

#include "FrameFileCases.h"
#include "TestPluginFixture.h"
#include "simhost/FrameFile.h"

namespace kestrel::simhost::testing {
namespace {

// What loading `file` says is wrong with it; empty when it loads.
std::string faultsOf(const std::string& file) {
  // Catches FrameFileError alone: an exception of another type goes through and fails the test
  // that called, rather than passing for a fault of the file.
  try {
    loadFrameFile(file, {pluginDirectory()});
  } catch (const FrameFileError& error) {
    return error.what();
  }
  return "";
}

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The same frame with its routines named by number, and by display string,
// menu text and menu path.
class FrameFilePlayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameFilePlayTest, BuildsAndPlaysTheFrameItDescribes) {
  // Held so that the serials start at 1 for the frame's objects.
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  const std::unique_ptr<LoadedFrame> loaded =
      loadFrameFile(std::string(KESTREL_TEST_FRAMES) + "/" + GetParam(), {pluginDirectory()});
  // Both objects name the same plug-in file, which is loaded once and shared.
  ASSERT_EQ(loaded->plugins.size(), 1u);
  Frame& frame = *loaded->frame;
  EXPECT_EQ(frame.width(), 96);
  EXPECT_EQ(frame.objects().size(), 2u);
  EXPECT_EQ(frame.find("B")->objectInfo().inkEffect, 3);
  frame.start();
  frame.runLoop();
  // Loading already made both objects, so their creation comes before StartApp. Then the
  // start-of-frame actions run, and runLoop() plays the loop's events. A1 goes round twice, and in
  // each round condition C1 lets B's counter be set from E1, the sum of A's counter and 100: 0 +
  // 100 = 100, then 1 + 100 = 101. A6 raises condition 2 while it runs, and the action below it
  // turns B green before Handle and Display.
  EXPECT_THAT(journalOf(*held),
              ElementsAre("CreateObject", "SetEditSize 16x16", StartsWith("Create #1 x=8 y=8 width=16 height=16"),
                          "CreateObject", "SetEditSize 32x32",
                          StartsWith("Create #2 x=40 y=8 width=32 height=32 ink=3"), "StartApp", "StartFrame 0",
                          "A2 #1 counter=5",
                          "A0 #1 int=1 float=2.5 colour=0x00FF0000 text=" KESTREL_TEST_FRAMES "/data.txt object=#2",
                          "A1 #1 begin limit=2",                                           //
                          "C1 #1 counter=0", "E0 #1", "E1 #1 0+100", "A2 #2 counter=100",  //
                          "C1 #1 counter=1", "E0 #1", "E1 #1 1+100", "A2 #2 counter=101",  //
                          "A1 #1 end counter=2",                                           //
                          "A6 #1 generating 2", "C2 #1 read=2", "A8 #2 colour=0x0000FF00", "A6 #1 generated 2",
                          "Handle #1", "Handle #2", "Display #1", "Display #2"));
  const Image window = frame.windowImage();
  // A covers 8 to 24 both ways and keeps its red; B covers 40 to 72 across and 8 to 40 down and
  // was turned green by A8; (90, 60) is in neither.
  EXPECT_EQ(window.at(12, 12), (Pixel{0xFF, 0x00, 0x00}));
  EXPECT_EQ(window.at(50, 20), (Pixel{0x00, 0xFF, 0x00}));
  EXPECT_EQ(window.at(90, 60), (Pixel{0x00, 0x00, 0x00}));
  EXPECT_TRUE(loaded->warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FrameFilePlayTest, ::testing::Values("valid.json", "valid-by-name.json"),
                         [](const auto& info) {
                           return std::string(info.param) == "valid.json" ? "ByNumber" : "ByName";
                         });

TEST(FrameFileTest, TellsEveryFaultOfTheFileAtOnceInTheOrderOfTheLines) {
  const std::string file = std::string(KESTREL_TEST_FRAMES) + "/several-faults.json";
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  // One fault per line that starts with the file; the lists of names in
  // between belong to the fault above them.
  std::vector<std::string> faults;
  {
    // Each fault starts on a line with the file's path; cutting that prefix leaves text such as
    // ":2: window.colour: ..." to compare.
    std::istringstream lines(faultsOf(file));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(file + ":", 0) == 0) faults.push_back(line.substr(file.size()));
    }
  }
  // An assertion, not an expectation, because the lines below index up to faults[6].
  ASSERT_THAT(faults,
              ElementsAre(StartsWith(":2: window.colour: unknown key \"colour\""),
                          StartsWith(":5: objects[1].plugin: "), StartsWith(":6: objects[2]: the key \"x\" is missing"),
                          StartsWith(":10: events[0].actions[0].action: 'A' ("),
                          StartsWith(":13: events[0].actions[3].parameters[0]: parameter 0 of action 2 of 'A'"),
                          StartsWith(":15: events[1].trigger.condition: 'A' ("),
                          StartsWith(":16: events[1].actions[0].parameters[0].parameters: expression 1 of 'A'")));
  EXPECT_THAT(faults[1], HasSubstr("kestrel-nope.mfx: no such plug-in file"));
  EXPECT_THAT(faults[3], HasSubstr("has no action named \"Fly\""));
  EXPECT_THAT(faults[5], HasSubstr("registers no condition 9"));
  EXPECT_THAT(faults[6], HasSubstr("takes 2 parameters (number, number), got 1"));
  // No object is created, not even from a sound entry, when another part of the file is faulty.
  EXPECT_TRUE(journalOf(*held).empty());
}

TEST(FrameFileTest, WarnsOfEverySubstitutionItDoesNotKnowAndPassesTheTextAsWritten) {
  TemporaryFolder directory;
  // The text holds three cases: ${frameDirectory} is well formed but unknown, ${outDir} is known,
  // and ${home lacks its closing brace.
  const std::string file = writeStartOfFrame(
      directory,
      {"{\"object\": \"A\", \"action\": 0, \"parameters\": [1, 2, 3, \"${frameDirectory}/${outDir}/${home\", "
       "{\"object\": \"A\"}]}"});
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  // The second member of the options is the folder that ${outDir} stands for.
  const std::unique_ptr<LoadedFrame> loaded = loadFrameFile(file, {pluginDirectory(), directory.path() + "/out"});
  const std::string site = file + ":3: events[0].actions[0].parameters[3]: ";
  EXPECT_THAT(loaded->warnings,
              ElementsAre(site + "\"${frameDirectory}\" is no substitution the host knows (it knows ${frameDir} and "
                                 "${outDir}); the text reaches the plug-in as written",
                          StartsWith(site + "\"${home\" is no substitution")));
  loaded->frame->start();
  // Just ${outDir} is replaced; the unknown one and the unclosed one arrive letter by letter. The
  // number 3 given for the colour reads as 0x00000003.
  EXPECT_THAT(journalOf(*held), ::testing::Contains("A0 #1 int=1 float=2 colour=0x00000003 text=${frameDirectory}/" +
                                                    directory.path() + "/out/${home object=#1"));
}

TEST(FrameFileTest, SaysWhenTheFileCannotBeRead) {
  const std::string frames = KESTREL_TEST_FRAMES;
  // A folder exists and could pass a mere existence check, so it has a message of its own.
  for (const auto& [file, message] : {std::pair{std::string("/nonexistent/frame.json"), ": there is no such file"},
                                      std::pair{frames, ": a directory, not a frame file"}}) {
    EXPECT_EQ(faultsOf(file), file + message);
  }
}

class FrameFileFaultTest : public ::testing::TestWithParam<FrameFileFault> {};

TEST_P(FrameFileFaultTest, NamesTheFileTheLineThePathAndWhatWasExpected) {
  const std::string file = faultyFrame(GetParam());
  // Held to see that nothing of the frame ran.
  std::unique_ptr<Plugin> held = Plugin::load(KESTREL_TEST_PLUGIN);
  resetTestPlugin(*held);
  const std::string faults = faultsOf(file);
  // Anchored at the start, so the first fault reported has to be the row's; the text after it may
  // hold more.
  EXPECT_THAT(faults, StartsWith(file + GetParam().location));
  EXPECT_THAT(faults, HasSubstr(GetParam().message));
  EXPECT_TRUE(journalOf(*held).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FrameFileFaultTest, ::testing::ValuesIn(frameFileFaults()), faultName);

}  // namespace
}  // namespace kestrel::simhost::testing
