/*
 * Finds the running executable's directory through /proc/self/exe, or gives the current directory
 * if that fails.
 */
#include <filesystem>

#include "Commands.h"

namespace kestrel::host::cli {

std::string programDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : program.parent_path().string();
}

}  // namespace kestrel::host::cli
