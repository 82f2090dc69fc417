// The commands of kestrel-host; each returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace kestrel::host::cli {

int play(const std::vector<std::string>& words);
int editor(const std::vector<std::string>& words);
int reference(const std::vector<std::string>& words);

// Where kestrel-host itself lies: the default plug-in directory.
std::string programDirectory();

}  // namespace kestrel::host::cli
