// kestrel-host: plays frame description files and shows plug-ins as the
// editor sees them.
#include <exception>
#include <iostream>

#include "Arguments.h"
#include "Commands.h"
#include "kestrel-host/HostError.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  kestrel-host play FRAME.json [--loops N] [--every K] [--out DIR] [--plugins DIR]\n"
    "      start of frame, then N loops (default: what the file's \"loops\" says,\n"
    "      else 1); with --out, DIR gets FRAME.avi of every loop and pictures\n"
    "      frame-NNNN.png of every K-th loop and the last one (only the last\n"
    "      without --every); plug-ins are looked up in DIR (default: the\n"
    "      program's own directory)\n"
    "  kestrel-host editor PLUGIN.mfx [--png FILE]\n"
    "      menus, conditions, actions and expressions as an author sees them;\n"
    "      the editor picture of a new object written to FILE\n"
    "  kestrel-host reference DIR PLUGIN.mfx... [--descriptions NOTES]\n"
    "      the same for every plug-in given as one Markdown page, DIR/reference.md,\n"
    "      with each object's editor picture beside it as DIR/PLUGIN.png; with\n"
    "      --descriptions, what each object and ACE does from NOTES/PLUGIN.md\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel::host;
  const std::vector<std::string> words(argv + (argc > 1 ? 2 : argc), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "play") return cli::play(words);
    if (command == "editor") return cli::editor(words);
    if (command == "reference") return cli::reference(words);
    if (command == "--help" || command == "help") {
      std::cout << kUsage;
      return 0;
    }
    throw cli::UsageError(command.empty() ? "no command given" : "unknown command '" + command + "'");
  } catch (const cli::UsageError& error) {
    std::cerr << "kestrel-host: " << error.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "kestrel-host: " << error.what() << "\n";
    return 1;
  }
}
