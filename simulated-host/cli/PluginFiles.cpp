/*
 * Finds the program's own folder, offers it as the default of --plugins, and resolves plug-in
 * names against the chosen folder.
 */
#include "PluginFiles.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "simhost/HostError.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrel::simhost::cli {

namespace fs = std::filesystem;

std::string programDirectory() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut, so the working directory is used
  // instead.
  if (length == 0 || length == sizeof path) return fs::current_path().string();
  return fs::path(std::string(path, length)).parent_path().string();
#else
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path().string() : program.parent_path().string();
#endif
}

void addPluginsOption(CLI::App& command, std::string& folder) {
  // Set before parsing, so the value stands when the option isn't given.
  folder = programDirectory();
  command.add_option("--plugins", folder, "where plug-in file names are looked up (default: the program's folder)")
      ->type_name("DIR");
}

std::string pluginFile(const std::string& named, const std::string& folder) {
  const fs::path path(named);
  if (path.has_parent_path()) return named;
  const std::string inFolder = (fs::path(folder) / path).string();
  // With an error code, a failed lookup counts as a missing file and ends in the HostError below.
  std::error_code error;
  if (fs::exists(inFolder, error)) return inFolder;
  std::string message = named + ": no such plug-in file in " + folder;
  // "./" gives the name a parent path, so it would be taken as given.
  if (fs::exists(path, error)) message += "; for the one in the working directory, write ./" + named;
  throw HostError(message);
}

}  // namespace kestrel::simhost::cli
