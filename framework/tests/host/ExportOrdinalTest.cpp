// The host binds the exports of a Windows plug-in by name or by ordinal; the
// loader must give the same function either way, for every export of the
// list as the compiler reads it, and name the module after its file.
#include <gtest/gtest.h>

#include <string>

#include "TestPlugins.h"
#include "kestrel/host/Exports.h"

namespace kestrel::testing {
namespace {

struct ExportName {
  const char* name;
  WORD ordinal;
};

#define KESTREL_TEST_EXPORT_NAME(name, ordinal, argumentCount, result, parameters) {#name, ordinal},
const ExportName kExports[] = {KESTREL_ALL_EXPORTS(KESTREL_TEST_EXPORT_NAME)};
#undef KESTREL_TEST_EXPORT_NAME

// The name the export directory gives the module.
std::string moduleName(HMODULE module) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (entry.VirtualAddress == 0) return "";
  const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  return reinterpret_cast<const char*>(base + directory->Name);
}

TEST(ExportOrdinals, NameAndOrdinalGiveTheSameFunction) {
  for (const char* file : {kTestPluginFile, kSwappedPluginFile}) {
    auto plugin = loadPlugin(file);
    EXPECT_EQ(moduleName(plugin->module()), file);
    for (const ExportName& entry : kExports) {
      const FARPROC byName = GetProcAddress(plugin->module(), entry.name);
      const FARPROC byOrdinal = GetProcAddress(plugin->module(), MAKEINTRESOURCEA(entry.ordinal));
      EXPECT_NE(byName, nullptr) << file << " " << entry.name;
      EXPECT_EQ(byOrdinal, byName) << file << " " << entry.name << " at ordinal " << entry.ordinal;
    }
  }
}

}  // namespace
}  // namespace kestrel::testing
