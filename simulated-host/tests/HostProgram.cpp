/*
 * Runs kestrel-host through the system shell with its two output streams sent to files in a
 * temporary folder, and gives back the exit status with what those files hold.
 */
#include "HostProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string playCommand(const std::string& frame) {
  return "play " + quoted(frame) + " --plugins " + quoted(pluginDirectory());
}

HostRun runHost(const std::string& arguments) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/out";
  const std::string err = directory.path() + "/err";
  const std::string command =
      quoted(KESTREL_HOST_PROGRAM) + " " + arguments + " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  // Both files are read while directory is still in scope, before the temporary folder goes.
  return HostRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

}  // namespace kestrel::simhost::testing
