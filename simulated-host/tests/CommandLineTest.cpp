// kestrel-host's command line as a user types it: every command's help, the
// version, options written either way, the misunderstood lines, and the
// editor and reference commands.
#include <filesystem>
#include <fstream>
#include <functional>

#include "HostProgram.h"
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A command line the program must refuse, with a part of the message it prints. The arguments
// reach the shell unquoted and split at spaces.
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
  EXPECT_THAT(run.err, HasSubstr("Usage: kestrel-host"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineMisuseTest,
    ::testing::Values(
        Misuse{"NoCommand", "",
               "kestrel-host: no command given; the commands are play, editor and reference\n"
               "Usage: kestrel-host [OPTIONS] COMMAND\n"},
        Misuse{"UnknownCommand", "fly", "kestrel-host: unknown command 'fly'; the commands are"},
        Misuse{"UnknownProgramOption", "--bogus",
               "kestrel-host: unknown option '--bogus'; the program's own are --help and --version, and a "
               "command's follow it\n"},
        Misuse{"UnknownOptionBeforeTheCommand", "--fast=yes play a.json", "kestrel-host: unknown option '--fast=yes'"},
        Misuse{"NoFrame", "play",
               "kestrel-host play: FRAME is required\nUsage: kestrel-host play [OPTIONS] FRAME\n"
               "Run 'kestrel-host play --help' for more.\n"},
        Misuse{"TwoFrames", "play a.json b.json", "kestrel-host play: The following argument was not expected: b.json"},
        Misuse{"UnknownOption", "play a.json --fast",
               "kestrel-host play: The following argument was not expected: --fast"},
        Misuse{"MissingValue", "play a.json --loops", "kestrel-host play: --loops: 1 required N missing"},
        Misuse{"ZeroLoops", "play a.json --loops=0", "--loops: expected a whole number from 1 to 1000000000, got '0'"},
        Misuse{"WordForLoops", "play a.json --loops many", "got 'many'"},
        Misuse{"EveryWithoutOut", "play a.json --every 2", "kestrel-host play: --every requires --out"},
        Misuse{"ReferenceWithoutPlugins", "reference docs",
               "kestrel-host reference: PLUGIN is required\n"
               "Usage: kestrel-host reference [OPTIONS] DIR PLUGIN...\n"}),
    [](const auto& info) { return std::string(info.param.label); });

struct HelpCase {
  const char* label;
  const char* arguments;
  const char* usage;  // the line that starts the help's second paragraph
};

void PrintTo(const HelpCase& value, std::ostream* out) { *out << value.label; }

class CommandLineHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandLineHelpTest, TellsWhatTheCommandDoesItsUsageAndItsOptions) {
  const HostRun run = runHost(GetParam().arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr(std::string("\n") + GetParam().usage + "\n"));
  EXPECT_THAT(run.out, HasSubstr("  -h,--help "));
  EXPECT_THAT(run.out, HasSubstr("Exit status: 0 done, 1 a fault"));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineHelpTest,
    ::testing::Values(
        HelpCase{"Program", "--help", "Usage: kestrel-host [OPTIONS] COMMAND"},
        HelpCase{"ProgramShort", "-h", "Usage: kestrel-host [OPTIONS] COMMAND"},
        HelpCase{"Play", "play --help", "Usage: kestrel-host play [OPTIONS] FRAME"},
        HelpCase{"PlayShort", "play -h", "Usage: kestrel-host play [OPTIONS] FRAME"},
        HelpCase{"PlayWithAFrame", "play frame.json -h", "Usage: kestrel-host play [OPTIONS] FRAME"},
        HelpCase{"Editor", "editor --help", "Usage: kestrel-host editor [OPTIONS] PLUGIN"},
        HelpCase{"EditorShort", "editor -h", "Usage: kestrel-host editor [OPTIONS] PLUGIN"},
        HelpCase{"Reference", "reference --help", "Usage: kestrel-host reference [OPTIONS] DIR PLUGIN..."},
        HelpCase{"ReferenceShort", "reference -h", "Usage: kestrel-host reference [OPTIONS] DIR PLUGIN..."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLineTest, ListsEveryOptionOfPlayInItsHelp) {
  const HostRun run = runHost("play --help");
  for (const char* option :
       {"  FRAME ", "  --loops N ", "  --out DIR ", "  --every K ", "  --trace ", "  --plugins DIR "}) {
    EXPECT_THAT(run.out, HasSubstr(std::string("\n") + option)) << option;
  }
}

TEST(CommandLineTest, TellsItsVersion) {
  const HostRun run = runHost("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "kestrel-host " KESTREL_VERSION "\n");
}

TEST(CommandLineTest, ShowsAPluginAsTheEditorDoes) {
  TemporaryFolder directory;
  const std::string png = directory.path() + "/editor.png";
  const HostRun run = runHost("editor " + quoted(KESTREL_TEST_PLUGIN) + " --png=" + quoted(png));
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
  TemporaryFolder directory;
  const std::string out = directory.path() + "/docs";
  const HostRun run = runHost("reference " + quoted(out) + " '" + KESTREL_TEST_PLUGIN + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "kestrel-host: wrote " + out + "/reference.md and 1 editor picture beside it\n");
  const std::string page = readFile(out + "/reference.md");
  EXPECT_THAT(page, HasSubstr("- [Test Plugin](#test-plugin) (`kestrel-handwritten-test-plugin.mfx`)\n"));
  EXPECT_THAT(page, HasSubstr("## Test Plugin\n\n![Test Plugin as the frame editor shows a new object]"
                              "(kestrel-handwritten-test-plugin.png)\n"));
  EXPECT_THAT(page, HasSubstr("| 0 | `Read <Integer>, <Float>, <Colour>, <Text> and <Object>` | 0 Integer (number)"
                              "<br>1 Float (number)<br>2 Colour (colour)<br>3 Text (text)<br>4 Object (object) | "
                              "Reading &gt; Read all | "
                              "`2000 2005 0 0 5 · 22 22 24 45 1 · 2001 2002 2003 2004 2005` |\n"));
  // Nothing of the machine it was made on: the page is compared with a kept one.
  EXPECT_THAT(page, ::testing::Not(HasSubstr(directory.path())));
  EXPECT_TRUE(std::filesystem::exists(out + "/kestrel-handwritten-test-plugin.png"));
}

// Descriptions of the test plug-in's 3 conditions, 10 actions and 4
// expressions, in a folder of their own; `edit` changes the file's text.
std::string describedTestPlugin(const TemporaryFolder& directory, const std::function<void(std::string&)>& edit = {}) {
  std::string text = "Notes on the *test plug-in*.\n\n";
  for (const auto& [kind, count] : {std::pair{"condition", 3}, std::pair{"action", 10}, std::pair{"expression", 4}}) {
    for (int number = 0; number < count; ++number) {
      text += std::string("## ") + kind + " " + std::to_string(number) + "\nWhat " + kind + " " +
              std::to_string(number) + " does,\non two lines.\n\n";
    }
  }
  if (edit) edit(text);
  const std::string file = directory.path() + "/description.md";
  std::ofstream(file) << text;
  return file;
}

TEST(CommandLineTest, PutsWhatEachAceDoesIntoTheReferencePage) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/docs";
  const HostRun run = runHost("reference " + quoted(out) + " '" + KESTREL_TEST_PLUGIN + "' --description " +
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
  TemporaryFolder directory;
  const std::string file = describedTestPlugin(directory, GetParam().edit);
  const HostRun run = runHost("reference " + quoted(directory.path() + "/docs") + " '" + KESTREL_TEST_PLUGIN +
                              "' --description " + quoted(file));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: " + file + GetParam().message + "\n");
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

TEST(CommandLineTest, LooksForABarePluginNameInThePluginFolder) {
  // The program's own folder unless --plugins names another; the test
  // plug-in lies in another.
  HostRun run = runHost("editor kestrel-handwritten-test-plugin.mfx");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: kestrel-handwritten-test-plugin.mfx: no such plug-in file in " +
                         std::filesystem::path(KESTREL_HOST_PROGRAM).parent_path().string() + "\n");
  run = runHost("editor kestrel-handwritten-test-plugin.mfx --plugins=" + quoted(pluginDirectory()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith(pluginDirectory() + "/kestrel-handwritten-test-plugin.mfx: Test Plugin\n"));
  run = runHost("reference " + quoted(TemporaryFolder().path()) + " kestrel-handwritten-test-plugin.mfx --plugins " +
                quoted(pluginDirectory()));
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CommandLineTest, RefusesAFileThatIsNoPlugin) {
  const HostRun run = runHost(std::string("editor '") + KESTREL_TEST_NOT_A_PLUGIN + "'");
  // The command line itself is well formed, so this is a failed run with status 1 and not a misuse
  // with status 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("not a plug-in: it has no GetRunObjectInfos export"));
}

}  // namespace
}  // namespace kestrel::simhost::testing
