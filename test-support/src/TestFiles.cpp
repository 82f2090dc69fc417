#include "kestrel-testing/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace kestrel::testing {
namespace fs = std::filesystem;

std::string makeUniqueFolder(const std::string& prefix) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  const fs::path parent = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = parent / (prefix + "-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(folder, error)) return folder.string();
  }
  throw std::runtime_error("cannot make a folder " + prefix + "-... in " + parent.string());
}

std::string programFolder() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length == sizeof path) throw std::runtime_error("cannot tell the program's file");
  return fs::path(std::string(path, length)).parent_path().string();
#else
  return fs::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

std::string besideProgram(const std::string& name) { return (fs::path(programFolder()) / name).string(); }

std::string pluginFile(const std::string& name) { return besideProgram(name); }

std::string testModuleFile(const std::string& name) {
  return (fs::path(programFolder()) / KESTREL_TEST_MODULES_FROM_PROGRAM / name).lexically_normal().string();
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) : folder_(makeUniqueFolder(prefix)) {}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string TemporaryFolder::path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

std::string TemporaryFolder::writeText(const std::string& name, const std::string& text) const {
  const std::string file = path(name);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

ProgramRun runProgram(const std::string& command, const std::string& outFile, const std::string& errFile) {
#ifdef _WIN32
  const char* noInput = "NUL";
#else
  const char* noInput = "/dev/null";
#endif
  const std::string redirected = command + " >" + shellQuoted(outFile) + " 2>" + shellQuoted(errFile) + " <" + noInput;
#ifdef _WIN32
  // cmd strips the outer quotes of a line that starts with one.
  const int status = std::system(("\"" + redirected + "\"").c_str());
#else
  const int raw = std::system(redirected.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  const auto read = [](const std::string& path) {
    std::ifstream file(path);  // text: Windows programs end their lines with CR LF
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  return ProgramRun{status, read(outFile), read(errFile)};
}

ProgramRun runProgram(const TemporaryFolder& scratch, const std::string& command) {
  return runProgram(command, scratch.path("program-stdout"), scratch.path("program-stderr"));
}

std::string shellQuoted(const std::string& text) {
#ifdef _WIN32
  return "\"" + text + "\"";
#else
  return "'" + text + "'";
#endif
}

}  // namespace kestrel::testing
