// The commands of kestrel-host. Each adds its sub-command, with its options,
// to the program's command line and gives back what runs it once the line
// is parsed; that returns the exit status.
#pragma once

#include <functional>
#include <stdexcept>

namespace CLI {
class App;
}

namespace kestrel::simhost::cli {

using Command = std::function<int()>;

Command addPlayCommand(CLI::App& program);
Command addEditorCommand(CLI::App& program);
Command addReferenceCommand(CLI::App& program);

// Exit statuses.
constexpr int kExitDone = 0;
constexpr int kExitFault = 1;          // in the input or a plug-in; the message is on standard error
constexpr int kExitUsage = 2;          // a command line the program does not understand
constexpr int kExitInterrupted = 130;  // Ctrl-C: 128 + SIGINT, as shells report it

// A command line that parses but asks for what cannot be done; main prints
// the usage of the command.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrel::simhost::cli
