// Modules are dlopen'ed shared libraries. An HMODULE is the address of our
// record of the library; loading the same library again returns the same
// handle and counts the load, as Windows does, so DllMain sees one attach and
// one detach however often the host loads a plug-in.
//
// Where a library is looked for: a file name with a '/' is used as it is; a
// bare name is first looked for in the directory of the program (Windows'
// application directory, where the host keeps its plug-ins) and otherwise
// handed to dlopen, which searches as the dynamic linker does. No extension is
// added: plug-ins are named with theirs (.mfx).
//
// A module loaded as the program's dependency or by another library counts as
// loaded too: GetModuleHandleA finds it among the process's libraries and
// gives it a record without loading it again.
//
// Only the module's own exports count, as on Windows: dlsym on a library
// handle also finds symbols of the libraries it depends on, so each symbol is
// checked to lie in the module itself. That keeps a plug-in without DllMain
// from having the entry point of a library it links called in its name.
#include "Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EntryPoint.h"
#include "winapi/embedded_resources.h"
#include "winapi/ordinal_exports.h"
#include "winapi/standin.h"

namespace standin {
namespace {

using DllEntry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

struct Module {
  void* library = nullptr;
  link_map* image = nullptr;
  std::string path;
  int loadCount = 0;
  DllEntry entry = nullptr;
  std::optional<std::vector<ResourceEntry>> resources;
};

// The loader lock: held while an entry point runs, as on Windows, and
// recursive because an entry point may load libraries or read its resources.
std::recursive_mutex& loaderLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<std::unique_ptr<Module>>& loadedModules() {
  static std::vector<std::unique_ptr<Module>> modules;
  return modules;
}

thread_local std::string loaderError;

void failLoading(DWORD error, std::string text) {
  loaderError = std::move(text);
  SetLastError(error);
}

std::string programPath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string absolutePath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

void* ownSymbol(const Module& module, const char* name) {
  void* symbol = dlsym(module.library, name);
  if (!symbol) return nullptr;
  Dl_info info;
  link_map* owner = nullptr;
  if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != module.image)
    return nullptr;
  return symbol;
}

void describeImage(Module& module) {
  dlinfo(module.library, RTLD_DI_LINKMAP, &module.image);
  module.entry = reinterpret_cast<DllEntry>(ownSymbol(module, "DllMain"));
  // A .res that does not read as one counts as none: FindResourceA then
  // fails as it does for a module without resources.
  auto* embedded = static_cast<const StandinEmbeddedResources*>(ownSymbol(module, STANDIN_EMBEDDED_RESOURCES_SYMBOL));
  if (embedded && embedded->start && embedded->end >= embedded->start)
    module.resources = readResourceFile(embedded->start, static_cast<size_t>(embedded->end - embedded->start));
}

// The module's DllMain with `reason`; true when there is none or it agrees.
// One that throws has not agreed: the exception goes no further, as nothing
// of Windows would carry it.
bool callEntry(Module& module, DWORD reason) {
  if (!module.entry) return true;
  try {
    return module.entry(reinterpret_cast<HMODULE>(&module), reason, nullptr) != FALSE;
  } catch (...) {
    return false;
  }
}

// The program itself, for the null HMODULE.
Module& programModule() {
  static Module program = [] {
    Module module;
    module.library = dlopen(nullptr, RTLD_NOW);
    module.path = programPath();
    describeImage(module);
    return module;
  }();
  return program;
}

Module* findModule(HMODULE handle) {
  if (!handle) return &programModule();
  for (auto& module : loadedModules())
    if (reinterpret_cast<HMODULE>(module.get()) == handle) return module.get();
  return nullptr;
}

std::string libraryCandidate(const char* fileName) {
  if (std::strchr(fileName, '/')) return fileName;
  std::string program = programPath();
  std::string inProgramDirectory = program.substr(0, program.rfind('/') + 1) + fileName;
  return access(inProgramDirectory.c_str(), F_OK) == 0 ? inProgramDirectory : std::string(fileName);
}

// The function `module` exports at `ordinal`, from its table of ordinal
// exports; null when it has none there.
void* ordinalSymbol(const Module& module, WORD ordinal) {
  auto* table = static_cast<const StandinOrdinalExports*>(ownSymbol(module, STANDIN_ORDINAL_EXPORTS_SYMBOL));
  if (!table || !table->entries) return nullptr;
  for (int i = 0; i < table->count; ++i)
    if (table->entries[i].ordinal == ordinal) return reinterpret_cast<void*>(table->entries[i].function);
  return nullptr;
}

const char* baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Whether `path`'s file is what Windows would call `name`: the same file
// name, case ignored, or for "X.dll" the shared library "libX.so".
bool namesModule(const std::string& path, const char* name) {
  const char* file = baseName(path);
  if (strcasecmp(file, name) == 0) return true;
  const size_t length = std::strlen(name);
  if (length <= 4 || strcasecmp(name + length - 4, ".dll") != 0) return false;
  const std::string library = "lib" + std::string(name, length - 4) + ".so";
  return strcasecmp(file, library.c_str()) == 0;
}

// The path of a library of the process named `name`, or "".
std::string loadedLibraryPath(const char* name) {
  struct Search {
    const char* name;
    std::string path;
  } search{name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && *info->dlpi_name && namesModule(info->dlpi_name, s->name)) {
          s->path = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &search);
  return search.path;
}

void unregister(Module* module) {
  auto& modules = loadedModules();
  for (auto it = modules.begin(); it != modules.end(); ++it)
    if (it->get() == module) {
      modules.erase(it);
      return;
    }
}

}  // namespace

const std::vector<ResourceEntry>* resourcesOf(HMODULE handle) {
  std::lock_guard<std::recursive_mutex> lock(loaderLock());
  Module* module = findModule(handle);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!module->resources) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return &*module->resources;
}

}  // namespace standin

using namespace standin;

const char* StandinLastLoaderError() { return loaderError.c_str(); }

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
  return standin::entry<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!fileName || !*fileName) {
      failLoading(ERROR_INVALID_PARAMETER, "LoadLibraryA: no file name");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    void* library = dlopen(libraryCandidate(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = dlerror();
      failLoading(ERROR_MOD_NOT_FOUND, reason ? reason : std::string("cannot load ") + fileName);
      return nullptr;
    }
    for (auto& loaded : loadedModules())
      if (loaded->library == library) {
        // dlopen counted this load too; FreeLibrary gives each one back.
        ++loaded->loadCount;
        return reinterpret_cast<HMODULE>(loaded.get());
      }

    Module* module = nullptr;
    try {
      auto record = std::make_unique<Module>();
      module = record.get();
      module->library = library;
      module->loadCount = 1;
      describeImage(*module);
      module->path = absolutePath(module->image ? module->image->l_name : fileName);
      loadedModules().push_back(std::move(record));
    } catch (...) {
      dlclose(library);  // no record of it: nothing would ever give this load back
      throw;
    }

    HMODULE handle = reinterpret_cast<HMODULE>(module);
    if (!callEntry(*module, DLL_PROCESS_ATTACH)) {
      // Windows answers a refused attach with a detach before it unloads.
      callEntry(*module, DLL_PROCESS_DETACH);
      std::string path = std::move(module->path);
      unregister(module);
      dlclose(library);
      failLoading(ERROR_DLL_INIT_FAILED, path + ": DllMain refused DLL_PROCESS_ATTACH");
      return nullptr;
    }
    return handle;
  });
}

BOOL WINAPI FreeLibrary(HMODULE handle) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    Module* module = handle ? findModule(handle) : nullptr;
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    void* library = module->library;
    if (--module->loadCount == 0) {
      callEntry(*module, DLL_PROCESS_DETACH);
      unregister(module);
    }
    dlclose(library);
    return TRUE;
  });
}

FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR name) {
  return standin::entry<FARPROC>(nullptr, [&]() -> FARPROC {
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    Module* module = findModule(handle);
    if (!module) {
      failLoading(ERROR_INVALID_HANDLE, "GetProcAddress: not a loaded module");
      return nullptr;
    }
    const bool byOrdinal = IS_INTRESOURCE(name);
    const WORD ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    void* symbol = byOrdinal ? (ordinal != 0 ? ordinalSymbol(*module, ordinal) : nullptr) : ownSymbol(*module, name);
    if (!symbol) {
      failLoading(ERROR_PROC_NOT_FOUND, module->path + (byOrdinal ? ": no export at ordinal " + std::to_string(ordinal)
                                                                  : std::string(": no export named ") + name));
      return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
  });
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  return standin::entry<HMODULE>(nullptr, [&]() -> HMODULE {
    if (!moduleName) return reinterpret_cast<HMODULE>(&programModule());
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    for (auto& loaded : loadedModules())
      if (namesModule(loaded->path, moduleName)) return reinterpret_cast<HMODULE>(loaded.get());
    const std::string path = loadedLibraryPath(moduleName);
    void* library = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    // Loaded by the dynamic linker, not by LoadLibraryA: a record without
    // loads, which FreeLibrary never gives back and DllMain never hears of.
    auto record = std::make_unique<Module>();
    record->library = library;
    dlinfo(library, RTLD_DI_LINKMAP, &record->image);
    record->path = absolutePath(path.c_str());
    HMODULE handle = reinterpret_cast<HMODULE>(record.get());
    loadedModules().push_back(std::move(record));
    return handle;
  });
}

// Vista's rules: a path that does not fit is cut to size - 1 characters and
// terminated, and the whole size is returned with ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameA(HMODULE handle, LPSTR buffer, DWORD size) {
  return standin::entry<DWORD>(0u, [&]() -> DWORD {
    std::lock_guard<std::recursive_mutex> lock(loaderLock());
    Module* module = findModule(handle);
    if (!module) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    if (!buffer || size == 0) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    DWORD length = static_cast<DWORD>(module->path.size());
    if (length < size) {
      std::memcpy(buffer, module->path.c_str(), length + 1);
      return length;
    }
    std::memcpy(buffer, module->path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  });
}
