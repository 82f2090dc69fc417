// Files and folders for tests, on Linux and on Windows alike, without
// anything of Kestrel: folders of their own, the folder of the running
// program, and other programs run with their output caught.
#pragma once

#include <string>

namespace kestrel::testing {

// A new, empty folder in the system's temporary folder, named
// `prefix`-<random>; throws when none can be made.
std::string makeUniqueFolder(const std::string& prefix);

// The folder of the running program (the build's bin folder for tests).
std::string programFolder();

// The folder of the running program's file, by name.
std::string besideProgram(const std::string& name);

// A program run through the system's shell with no input: its exit status
// (-1 when a signal ended it) and what it wrote.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};
// `command` is a shell command line (sh on Linux, cmd on Windows); its
// output goes through the files `outFile` and `errFile`.
ProgramRun runProgram(const std::string& command, const std::string& outFile, const std::string& errFile);

// `text` quoted as one word of a shell command line (it holds no quote).
std::string shellQuoted(const std::string& text);

}  // namespace kestrel::testing
