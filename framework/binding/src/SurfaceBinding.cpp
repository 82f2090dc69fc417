// The services bound from the loaded surface library. GetModuleHandleA
// finds a module only when it is loaded already, so a missing host library
// leaves the services unbound instead of loading some file of that name.
#include <cstdio>
#include <memory>
#include <string>

#include "kestrel/SurfaceBinding.h"

namespace kestrel {
namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The file's text, or "" with `problem` set.
std::string readBindingFile(const std::string& path, std::string& problem) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    problem = "there is no binding file " + path + " giving the ordinals of its services";
    return "";
  }
  // One byte more than the limit is asked for, so an oversized file shows itself by filling the
  // buffer: 65536 bytes read pass, 65537 do not.
  std::string text(kSurfaceOrdinalsFileLimit + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  // fread stops short at the end of the file and on an error alike; ferror tells the two apart.
  if (text.size() > kSurfaceOrdinalsFileLimit || std::ferror(file.get())) {
    problem = path + " cannot be read as a binding file (larger than 64 KiB, or unreadable)";
    return "";
  }
  return text;
}

}  // namespace

// All ordinals are looked up before the first service is written, so a missing export returns with
// `services` as the caller passed it.
std::string bindSurfaceServices(HMODULE module, const SurfaceOrdinals& ordinals, SurfaceServices& services) {
  FARPROC found[kSurfaceServiceCount];
  for (int i = 0; i < kSurfaceServiceCount; ++i) {
    // MAKEINTRESOURCEA puts the ordinal where a name pointer would go, and GetProcAddress takes
    // such a small value as an ordinal, not as text.
    found[i] = GetProcAddress(module, MAKEINTRESOURCEA(ordinals.of[i]));
    if (found[i] == nullptr) {
      return std::string(kSurfaceLibraryModule) + " exports nothing at ordinal " + std::to_string(ordinals.of[i]) +
             " (" + kSurfaceServiceNames[i] + ")";
    }
  }
  // The list expands to one assignment per service, each taking the next entry of `found`. This
  // holds only while KESTREL_SURFACE_SERVICES, kSurfaceServiceNames and the ordinals share one
  // order; otherwise a service gets another one's address.
  int next = 0;
#define KESTREL_BIND_SERVICE(name, convention, arguments, result, parameters) \
  services.name = reinterpret_cast<decltype(services.name)>(reinterpret_cast<void (*)()>(found[next++]));
  KESTREL_SURFACE_SERVICES(KESTREL_BIND_SERVICE)
#undef KESTREL_BIND_SERVICE
  return "";
}

SurfaceBinding bindLoadedSurfaceLibrary(const std::string& folder) {
  SurfaceBinding binding;
  const std::string path = folder + kSurfaceOrdinalsFileName;
  const std::string text = readBindingFile(path, binding.problem);
  // The problem is tested, not the text: an empty file reads without a problem, and
  // parseSurfaceOrdinals then names the services it lacks.
  if (!binding.problem.empty()) {
    return binding;
  }
  SurfaceOrdinals ordinals;
  if (std::string problem = parseSurfaceOrdinals(text, ordinals); !problem.empty()) {
    binding.problem = path + ", " + problem;
    return binding;
  }
  // GetModuleHandleA takes no reference, so there is nothing to free, and the bound pointers are
  // good only while the library stays loaded.
  HMODULE module = GetModuleHandleA(kSurfaceLibraryModule);
  if (module == nullptr) {
    binding.problem = std::string(kSurfaceLibraryModule) + " is not loaded in this process";
    return binding;
  }
  binding.problem = bindSurfaceServices(module, ordinals, binding.services);
  binding.bound = binding.problem.empty();
  return binding;
}

std::string moduleFolder(HMODULE module) {
  char path[4096];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A path too long for the buffer comes back cut with the buffer's size as its length, so that
  // counts as no name.
  if (length == 0 || length >= sizeof path) {
    return "";
  }
  std::string folder(path, length);
  const size_t separator = folder.find_last_of("/\\");
  return separator == std::string::npos ? "" : folder.substr(0, separator + 1);
}

}  // namespace kestrel
