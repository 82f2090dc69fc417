// Files and folders for tests, on Linux and on Windows alike, without
// anything of Kestrel: folders of their own, the folder of the running
// program and the plug-ins and test modules found from it, and other
// programs run with their output caught.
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

// The path of a plug-in next to the running program, where the host finds
// the plug-ins next to itself.
std::string pluginFile(const std::string& name);
// The path of a module that only tests load, in the test-module folder.
std::string testModuleFile(const std::string& name);

// A folder of its own for the files one test makes; removed with them.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "kestrel-test");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder, and a file in it.
  const std::string& path() const { return folder_; }
  std::string path(const std::string& name) const;
  std::string writeText(const std::string& name, const std::string& text) const;

 private:
  std::string folder_;
};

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
// The same, its output going through files in `scratch`.
ProgramRun runProgram(const TemporaryFolder& scratch, const std::string& command);

// `text` quoted as one word of a shell command line (it holds no quote).
std::string shellQuoted(const std::string& text);

}  // namespace kestrel::testing
