// What the tests that drive the plug-ins through the simulated host share:
// the plug-ins by file name, found next to the test program as the host finds
// them next to itself (the test plug-ins in the test-module folder), and a
// buffer that tells which bytes a call wrote.
#pragma once

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "kestrel-host/Plugin.h"

namespace kestrel::hosttest {

inline constexpr char kTestPluginFile[] = "kestrel-testplugin.mfx";
inline constexpr char kSwappedPluginFile[] = "kestrel-testplugin-swapped.mfx";
inline constexpr char kPointsFile[] = "kestrel-points.mfx";
inline constexpr char kRectanglesFile[] = "kestrel-rectangles.mfx";

inline std::string besideTestProgram(const std::string& fileName) {
#if defined(_WIN32)
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string program = length > 0 && length < sizeof path ? std::string(path, length) : std::string();
  return program.substr(0, program.find_last_of("\\/") + 1) + fileName;
#else
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  const std::string program = length > 0 ? std::string(path, size_t(length)) : std::string();
  return program.substr(0, program.rfind('/') + 1) + fileName;
#endif
}

// The five plug-ins lie beside the test program, the test plug-ins in the
// test-module folder.
inline std::string pluginPath(const std::string& fileName) {
  const bool testModule = fileName == kTestPluginFile || fileName == kSwappedPluginFile;
  return besideTestProgram(testModule ? KESTREL_TEST_MODULES_FROM_PROGRAM "/" + fileName : fileName);
}

inline std::unique_ptr<host::Plugin> loadPlugin(const std::string& fileName) {
  return host::Plugin::load(pluginPath(fileName));
}

// Filled with a byte no plug-in writes, so a test sees exactly what a call
// copied, where its terminating zero went and that nothing else changed.
struct FilledBuffer {
  static constexpr char kFill = '\x5A';
  static constexpr size_t kSize = 256;
  char bytes[kSize];

  FilledBuffer() { std::memset(bytes, kFill, kSize); }

  bool untouchedFrom(size_t offset) const {
    for (size_t i = offset; i < kSize; ++i) {
      if (bytes[i] != kFill) return false;
    }
    return true;
  }
  bool untouched() const { return untouchedFrom(0); }

  // The text written, when it ends with a zero and nothing after the zero was
  // written; "<not terminated>" or "<written past the zero>" otherwise.
  std::string text() const {
    const void* zero = std::memchr(bytes, '\0', kSize);
    if (zero == nullptr) return "<not terminated>";
    const size_t length = size_t(static_cast<const char*>(zero) - bytes);
    if (!untouchedFrom(length + 1)) return "<written past the zero>";
    return std::string(bytes, length);
  }
};

}  // namespace kestrel::hosttest
