/*
 * Copies plug-in files into a folder and loads them from there, and loads a surface library for a
 * test by subfolder. The library's handle goes to the caller and is not freed here.
 */
#include "CopiedPlugins.h"

#include <filesystem>

#include "simhost/Plugin.h"

namespace fs = std::filesystem;

namespace kestrel::testing {

Plugins loadCopiedPlugins(const std::string& folder) {
  fs::create_directories(folder);
  const auto copied = [&](const char* name) {
    const fs::path copy = fs::path(folder) / name;
    // Without overwrite_existing a copy left in the folder would make this throw.
    fs::copy_file(pluginFile(name), copy, fs::copy_options::overwrite_existing);
    return simhost::Plugin::load(copy.string());
  };
  return Plugins{copied("kestrel-main.mfx"), copied("kestrel-image.mfx"), copied("kestrel-camera.mfx"),
                 copied("kestrel-points.mfx"), copied("kestrel-rectangles.mfx")};
}

HMODULE loadTestSurfaceLibrary(const std::string& subfolder) {
#if defined(_WIN32)
  const char* file = "MMFS2.dll";
#else
  const char* file = "libMMFS2.so";
#endif
  return LoadLibraryA(testModuleFile(subfolder + "/" + file).c_str());
}

}  // namespace kestrel::testing
