// The framework's own test plug-in, as written and with two registrations
// swapped, loaded through the simulated host by file name from the
// test-module folder. The framework's tests load no other plug-in: what the
// shipped plug-ins report of themselves, their own tests check.
#pragma once

#include <memory>
#include <string>

#include "simhost/Plugin.h"
#include "kestrel-testing/FilledBuffer.h"
#include "kestrel-testing/TestFiles.h"

namespace kestrel::testing {

inline constexpr char kTestPluginFile[] = "kestrel-framework-test-plugin.mfx";
inline constexpr char kSwappedPluginFile[] = "kestrel-framework-test-plugin-swapped.mfx";

inline std::string pluginPath(const std::string& fileName) { return testModuleFile(fileName); }

inline std::unique_ptr<simhost::Plugin> loadPlugin(const std::string& fileName) {
  return simhost::Plugin::load(pluginPath(fileName));
}

}  // namespace kestrel::testing
