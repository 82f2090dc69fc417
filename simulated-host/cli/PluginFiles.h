// Where kestrel-host finds the plug-ins a frame file or a command names.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace kestrel::simhost::cli {

// The folder of kestrel-host itself (links followed): the default plug-in
// folder.
std::string programDirectory();

// Adds --plugins DIR, the plug-in folder, to `command`; `folder` starts as
// the program's own.
void addPluginsOption(CLI::App& command, std::string& folder);

// A plug-in as a command names it: a bare file name lies in `folder`, as
// the plug-ins of a frame file do; a path (with a folder in it) is taken
// as given. Throws HostError when there is no such file, saying where it
// looked.
std::string pluginFile(const std::string& named, const std::string& folder);

}  // namespace kestrel::simhost::cli
