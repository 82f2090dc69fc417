// kestrel-host as a user runs it: exit status, what it prints, what it writes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "FrameFileCases.h"
#include "TestPluginFixture.h"

namespace kestrel::host::testing {
namespace {

using ::testing::HasSubstr;

struct HostRun {
  int status;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

HostRun runHost(const std::string& arguments) {
  TemporaryDirectory directory;
  const std::string out = directory.path() + "/out";
  const std::string err = directory.path() + "/err";
  const std::string command =
      std::string("'") + KESTREL_HOST_PROGRAM + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(command.c_str());
  return HostRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// `play FRAME` with the test plug-ins' folder, which is not the program's.
std::string play(const std::string& frame) { return "play " + quoted(frame) + " --plugins " + quoted(pluginDirectory()); }

TEST(CommandLineTest, PlaysAFrameAndWritesEveryKthAndTheLastPictureAndAVideoOfEveryLoop) {
  TemporaryDirectory directory;
  const std::string out = directory.path() + "/pictures";
  const HostRun run = runHost(play(std::string(KESTREL_TEST_FRAMES) + "/valid.json") +
                          " --loops 5 --every 2 --out " + quoted(out));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("valid.json: 5 loops\n  per loop: median "));
  EXPECT_THAT(run.out, HasSubstr("    " + out + "/valid.avi  (5 frames, 25 per second, Motion JPEG)\n"));
  EXPECT_THAT(run.out, HasSubstr("    " + out + "  (3 PNG pictures, the last frame-0005.png)\n"));
  namespace fs = std::filesystem;
  EXPECT_FALSE(fs::exists(out + "/frame-0001.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0002.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0004.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0005.png"));
  const std::optional<VideoFacts> video = readVideoFacts(out + "/valid.avi");
  ASSERT_TRUE(video.has_value());
  EXPECT_EQ(video->frames, 5);
  EXPECT_EQ(video->width, 96);
  EXPECT_EQ(video->height, 64);
}

TEST(CommandLineTest, SumsUpTheCostliestPluginCallsByPluginAndName) {
  const HostRun run = runHost(play(std::string(KESTREL_TEST_FRAMES) + "/valid.json") + " --loops 3");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out,
              HasSubstr("  costliest plug-in calls (own time: the plug-in calls each makes are counted apart):\n"));
  // Total, share, calls, time per call, plug-in and call; which rows make
  // the list depends on the clock.
  EXPECT_THAT(run.out, ::testing::ContainsRegex("\n +[0-9.]+ [^ ]+ +[0-9.]+% +[0-9]+ +[0-9.]+ [^ ]+  "
                                                "kestrel-test-plugin.mfx [A-Za-z]+"));
  EXPECT_THAT(run.out, ::testing::ContainsRegex(" other exports and routines\n"));
  EXPECT_THAT(run.out, HasSubstr("  in plug-in calls "));
  EXPECT_THAT(run.out, HasSubstr("  output: none (no --out)\n"));
  // Not a terminal, and too short for a line of progress.
  EXPECT_EQ(run.err, "");
}

// A frame file of its own in `directory`, beside whatever it names there.
std::string writeFrame(const TemporaryDirectory& directory, const std::string& loops) {
  const std::string path = directory.path() + "/frame.json";
  std::ofstream(path) << "{\"loops\": " << loops
                      << ", \"window\": {\"width\": 40, \"height\": 30},\n"
                         " \"objects\": [{\"name\": \"A\", \"plugin\": \"kestrel-test-plugin.mfx\", "
                         "\"x\": 0, \"y\": 0}],\n"
                         " \"events\": [{\"trigger\": \"always\", \"actions\": [{\"object\": \"A\", \"action\": 2, "
                         "\"parameters\": [1]}]}]}\n";
  return path;
}

TEST(CommandLineTest, PlaysAsManyLoopsAsTheFileAsksUnlessTheCommandLineSaysOtherwise) {
  TemporaryDirectory directory;
  const std::string frame = writeFrame(directory, "4");
  HostRun run = runHost(play(frame));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 4 loops\n"));
  run = runHost(play(frame) + " --loops 2");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 2 loops\n"));
}

TEST(CommandLineTest, PlaysOneLoopPerFrameOfTheVideoTheFileNamesAtItsRate) {
  TemporaryDirectory directory;
  {
    VideoRecording video(directory.path() + "/seven.avi", 64, 48, 10);
    Image picture{64, 48, std::vector<uint8_t>(64 * 48 * 3, 128)};
    for (int i = 0; i < 7; ++i) video.add(picture);
  }
  const std::string frame = writeFrame(directory, "{\"video\": \"${frameDir}/seven.avi\"}");
  const HostRun run = runHost(play(frame) + " --out " + quoted(directory.path() + "/out"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 7 loops, one per frame of " + directory.path() + "/seven.avi\n"));
  EXPECT_THAT(run.out, HasSubstr("/out/frame.avi  (7 frames, 10 per second, Motion JPEG)\n"));
}

TEST(CommandLineTest, AFaultWhileLoopingNamesTheLoopAndStopsThere) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/frame.json";
  // Action 7 reads a parameter its info entry does not list: only running it shows.
  std::ofstream(path) << "{\"loops\": 3, \"objects\": [{\"name\": \"A\", \"plugin\": \"kestrel-test-plugin.mfx\", "
                         "\"x\": 0, \"y\": 0}],\n \"events\": [{\"trigger\": \"always\", \"actions\": "
                         "[{\"object\": \"A\", \"action\": 7}]}]}\n";
  const HostRun run = runHost(play(path));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("kestrel-host: " + path + ": loop 1: action 7 of 'A'"));
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("played")));
}

class CommandLineFaultTest : public ::testing::TestWithParam<FrameFileFault> {};

TEST_P(CommandLineFaultTest, FailsWithTheMessageAndWritesNothing) {
  TemporaryDirectory directory;
  const std::string out = directory.path() + "/pictures";
  const std::string file = faultyFrame(GetParam());
  const HostRun run = runHost(play(file) + " --out " + quoted(out));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("kestrel-host: " + file + GetParam().location));
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Files, CommandLineFaultTest, ::testing::ValuesIn(frameFileFaults()), faultName);

TEST(CommandLineTest, SaysWhenTheFrameFileCannotBeRead) {
  const HostRun run = runHost("play /nonexistent/frame.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: /nonexistent/frame.json: cannot read the frame file\n");
  EXPECT_TRUE(run.out.empty());
}

struct Misuse {
  const char* label;
  const char* arguments;
  const char* message;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const Misuse& value, std::ostream* out) { *out << value.label; }

class CommandLineMisuseTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(CommandLineMisuseTest, PrintsWhatIsWrongAndTheUsage) {
  const HostRun run = runHost(GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_THAT(run.err, HasSubstr("usage:"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineMisuseTest,
    ::testing::Values(Misuse{"NoCommand", "", "no command given"},
                      Misuse{"UnknownCommand", "fly", "unknown command 'fly'"},
                      Misuse{"NoFrame", "play", "expected one frame file, got 0 arguments"},
                      Misuse{"UnknownOption", "play a.json --fast 1", "unknown option --fast"},
                      Misuse{"MissingValue", "play a.json --loops", "--loops needs a value"},
                      Misuse{"ZeroLoops", "play a.json --loops 0", "--loops expects a whole number of at least 1"},
                      Misuse{"WordForLoops", "play a.json --loops many", "got 'many'"},
                      Misuse{"EveryWithoutOut", "play a.json --every 2", "--every needs --out"},
                      Misuse{"ReferenceWithoutPlugins", "reference docs",
                             "expected an output directory and at least one plug-in file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLineTest, ShowsAPluginAsTheEditorDoes) {
  TemporaryDirectory directory;
  const std::string png = directory.path() + "/editor.png";
  const HostRun run = runHost(std::string("editor '") + KESTREL_TEST_PLUGIN + "' --png " + quoted(png));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr(": Test Plugin\n  Writes down what the host does\n  author:      Kestrel\n"));
  EXPECT_THAT(run.out, HasSubstr("  identifier:  'KSTT' (0x4B535454), version 1, run-time record "));
  // The menu as a right click opens it, each item with the ACE it chooses.
  EXPECT_THAT(run.out, HasSubstr("Actions: 10\n  menu:\n    Reading >\n"
                                 "      Read all             action 0  (menu id 2000)\n"));
  EXPECT_THAT(run.out, HasSubstr("    Raise limit            action 3  (menu id 2030) greyed\n"));
  EXPECT_THAT(run.out, HasSubstr("    ----\n"));
  // Each ACE by number: display string with the titles in, parameters, where
  // the menu has it, the info entry.
  EXPECT_THAT(run.out, HasSubstr("  0  Read <Integer>, <Float>, <Colour>, <Text> and <Object>\n"
                                 "     parameters: \"Integer\" number, \"Float\" number, \"Colour\" colour, "
                                 "\"Text\" text, \"Object\" object\n"
                                 "     menu:       Reading > Read all\n"
                                 "     info entry: menu 2000, string 2005, code 0, flags 0, 5 parameters: "
                                 "types 22 22 24 45 1, titles 2001 2002 2003 2004 2005\n"));
  EXPECT_THAT(run.out, HasSubstr("  9  Generate <Condition> when handled\n     parameters: \"Condition\" number\n"
                                 "     menu:       not in the menu\n"));
  // Expressions as the expression editor writes them: the object's name first.
  EXPECT_THAT(run.out, HasSubstr("  1  Sum( \"Test Plugin\", <First>, <Second> )\n"
                                 "     parameters: \"First\" number, \"Second\" number\n     title:      Sum\n"));
  EXPECT_THAT(run.out, HasSubstr("\neditor picture: " + png + "\n"));
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST(CommandLineTest, WritesOneReferencePageForThePluginsGiven) {
  TemporaryDirectory directory;
  const std::string out = directory.path() + "/docs";
  const HostRun run = runHost("reference " + quoted(out) + " '" + KESTREL_TEST_PLUGIN + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "kestrel-host: wrote " + out + "/reference.md and 1 editor picture beside it\n");
  const std::string page = readFile(out + "/reference.md");
  EXPECT_THAT(page, HasSubstr("- [Test Plugin](#test-plugin) (`kestrel-test-plugin.mfx`)\n"));
  EXPECT_THAT(page, HasSubstr("## Test Plugin\n\n![Test Plugin as the frame editor shows a new object]"
                              "(kestrel-test-plugin.png)\n"));
  EXPECT_THAT(page, HasSubstr("| 0 | `Read <Integer>, <Float>, <Colour>, <Text> and <Object>` | 0 Integer (number)"
                              "<br>1 Float (number)<br>2 Colour (colour)<br>3 Text (text)<br>4 Object (object) | "
                              "Reading &gt; Read all | "
                              "`2000 2005 0 0 5 · 22 22 24 45 1 · 2001 2002 2003 2004 2005` |\n"));
  // Nothing of the machine it was made on: the page is compared with a kept one.
  EXPECT_THAT(page, ::testing::Not(HasSubstr(directory.path())));
  EXPECT_TRUE(std::filesystem::exists(out + "/kestrel-test-plugin.png"));
}

// Descriptions of the test plug-in's 3 conditions, 10 actions and 4
// expressions, in a folder of their own; `edit` changes the file's text.
std::string describedTestPlugin(const TemporaryDirectory& directory,
                                const std::function<void(std::string&)>& edit = {}) {
  std::string text = "Notes on the *test plug-in*.\n\n";
  for (const auto& [kind, count] : {std::pair{"condition", 3}, std::pair{"action", 10}, std::pair{"expression", 4}}) {
    for (int number = 0; number < count; ++number) {
      text += std::string("## ") + kind + " " + std::to_string(number) + "\nWhat " + kind + " " +
              std::to_string(number) + " does,\non two lines.\n\n";
    }
  }
  if (edit) edit(text);
  const std::string folder = directory.path() + "/descriptions";
  std::filesystem::create_directory(folder);
  std::ofstream(folder + "/kestrel-test-plugin.md") << text;
  return folder;
}

TEST(CommandLineTest, PutsWhatEachAceDoesIntoTheReferencePage) {
  TemporaryDirectory directory;
  const std::string out = directory.path() + "/docs";
  const HostRun run = runHost("reference " + quoted(out) + " '" + KESTREL_TEST_PLUGIN + "' --descriptions " +
                              quoted(describedTestPlugin(directory)));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string page = readFile(out + "/reference.md");
  EXPECT_THAT(page, HasSubstr("- web address: https://example.invalid/test-plugin\n\nNotes on the *test plug-in*."
                              "\n\n### Conditions"));
  EXPECT_THAT(page, HasSubstr("| # | as the event editor shows it | what it does | parameters | menu | info entry |\n"
                              "|---|---|---|---|---|---|\n"));
  EXPECT_THAT(page, HasSubstr("| 0 | `Read <Integer>, <Float>, <Colour>, <Text> and <Object>` | What action 0 does, "
                              "on two lines. | 0 Integer (number)"));
}

struct BadDescriptions {
  const char* label;
  std::function<void(std::string&)> edit;
  const char* message;
};
void PrintTo(const BadDescriptions& value, std::ostream* out) { *out << value.label; }

class BadDescriptionsTest : public ::testing::TestWithParam<BadDescriptions> {};

// The page must say what every ACE does, and only of ACEs there are.
TEST_P(BadDescriptionsTest, AreRefusedWithWhatIsWrong) {
  TemporaryDirectory directory;
  const std::string folder = describedTestPlugin(directory, GetParam().edit);
  const HostRun run = runHost("reference " + quoted(directory.path() + "/docs") + " '" + KESTREL_TEST_PLUGIN +
                              "' --descriptions " + quoted(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: " + folder + "/kestrel-test-plugin.md" + GetParam().message + "\n");
}

void replace(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadDescriptionsTest,
    ::testing::Values(
        BadDescriptions{"Missing", [](std::string& text) { replace(text, "## action 9\n", "## action 10\n"); },
                        ": no description of action 9 (\"Generate %0 when handled\")"},
        BadDescriptions{"OfNoAce", [](std::string& text) { text += "## expression 4\nNone such.\n"; },
                        ": expression 4 is described, but the plug-in registers no such one"},
        BadDescriptions{"Twice", [](std::string& text) { text += "## condition 1\nAgain.\n"; },
                        ":71: condition 1 is described already"},
        BadDescriptions{"UnknownHeading", [](std::string& text) { replace(text, "## action 2", "## actions 2"); },
                        ":23: expected \"## condition N\", \"## action N\" or \"## expression N\", got \"## "
                        "actions 2\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLineTest, RefusesAFileThatIsNoPlugin) {
  const HostRun run = runHost(std::string("editor '") + KESTREL_TEST_NOT_A_PLUGIN + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("not a plug-in: it has no GetRunObjectInfos export"));
}

}  // namespace
}  // namespace kestrel::host::testing
