// kestrel-host run as a user runs it, through the shell, with nothing on a
// terminal: exit status and what it printed.
#pragma once

#include <string>

namespace kestrel::simhost::testing {

struct HostRun {
  int status;  // the exit status; -1 when a signal ended it
  std::string out;
  std::string err;
};

// `arguments` as the shell reads them.
HostRun runHost(const std::string& arguments);

// In single quotes, for the shell.
std::string quoted(const std::string& text);
// `play FRAME --plugins DIR` with the test plug-ins' folder, which is not the
// program's.
std::string playCommand(const std::string& frame);
std::string readFile(const std::string& path);

}  // namespace kestrel::simhost::testing
