/*
 * Finds the folder that holds the running executable, and falls back to the working directory when
 * the system cannot tell its path.
 */
#include <filesystem>

#include "Commands.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrel::host::cli {

std::string programDirectory() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // GetModuleFileNameA gives the buffer's size when it had to cut the path.
  if (length == 0 || length == sizeof path) return std::filesystem::current_path().string();
  return std::filesystem::path(std::string(path, length)).parent_path().string();
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : program.parent_path().string();
#endif
}

}  // namespace kestrel::host::cli
