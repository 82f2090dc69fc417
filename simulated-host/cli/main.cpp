// kestrel-host: plays frame description files and shows plug-ins as the
// editor sees them.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <map>
#include <memory>

#include "Commands.h"
#include "HelpFormatter.h"
#include "simhost/HostError.h"

namespace {

using namespace kestrel::simhost::cli;

constexpr const char kExitStatus[] =
    "Exit status: 0 done, 1 a fault in the input or a plug-in (the message is on standard error), 2 a command line "
    "it does not understand, 130 interrupted; when a plug-in asks the host to quit, the code it asks for.";

// "kestrel-host play"
std::string commandName(const CLI::App& command) {
  std::string name = command.get_name();
  for (const CLI::App* parent = command.get_parent(); parent != nullptr; parent = parent->get_parent()) {
    name = parent->get_name() + " " + name;
  }
  return name;
}

// What went wrong, the usage of the command it went wrong in, and where the
// rest is told.
int misunderstood(const CLI::App& command, const std::string& what) {
  const std::string name = commandName(command);
  std::cerr << name << ": " << what << "\n"
            << HelpFormatter().make_usage(&command, name) << "Run '" << name << " --help' for more.\n";
  return kExitUsage;
}

// The first word that is no option, which names the command.
std::string commandWord(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return argv[i];
  }
  return "";
}

// The first option before the command that the program itself does not
// take, or "".
std::string unknownOption(const CLI::App& program, int argc, char** argv) {
  for (int i = 1; i < argc && argv[i][0] == '-'; ++i) {
    const std::string word = argv[i];
    const std::string name = word.substr(0, word.find('='));
    bool known = false;
    for (const CLI::Option* option : program.get_options()) {
      known = known || option->check_name(name);
    }
    if (!known) return word;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App program(
      "Plays frame files with the Kestrel plug-ins in a simulated MMF 2 host, and shows the plug-ins as the "
      "MMF 2 editor presents them to an author.",
      "kestrel-host");
  program.formatter(std::make_shared<HelpFormatter>());
  // Options are written --name on Windows too: a word that starts with a
  // slash is a path (CLI11 would read "/work/frame.json" as an option there).
  // The commands take this over as they are added.
  program.allow_windows_style_options(false);
  program.set_version_flag("--version", "kestrel-host " KESTREL_VERSION);
  program.require_subcommand(1);
  program.footer(std::string("'kestrel-host COMMAND --help' tells what a command does and its options.\n") +
                 kExitStatus);
  const std::map<std::string, Command> commands{
      {"play", addPlayCommand(program)},
      {"editor", addEditorCommand(program)},
      {"reference", addReferenceCommand(program)},
  };
  for (CLI::App* command : program.get_subcommands({})) {
    command->group("Commands");
    command->footer(command->get_footer() + "\n" + kExitStatus);
  }

  const std::string option = unknownOption(program, argc, argv);
  if (!option.empty()) {
    return misunderstood(program, "unknown option '" + option +
                                      "'; the program's own are --help and --version, and a command's follow it");
  }
  const std::string word = commandWord(argc, argv);
  if (!word.empty() && commands.count(word) == 0) {
    return misunderstood(program, "unknown command '" + word + "'; the commands are play, editor and reference");
  }
  try {
    program.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return program.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return program.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return program.exit(version);
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> chosen = program.get_subcommands();
    if (chosen.empty()) return misunderstood(program, "no command given; the commands are play, editor and reference");
    return misunderstood(*chosen.front(), error.what());
  }

  CLI::App& chosen = *program.get_subcommands().front();
  try {
    return commands.at(chosen.get_name())();
  } catch (const UsageError& error) {
    return misunderstood(chosen, error.what());
  } catch (const std::exception& error) {
    std::cerr << "kestrel-host: " << error.what() << "\n";
    return kExitFault;
  }
}
