// A shared library loaded as a host loads a plug-in (dlopen with RTLD_LOCAL,
// LoadLibraryA) and freed again at the end of the test, and the file that
// defines a piece of code.
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kestrel::testing {

struct LoadedLibrary
{
#ifdef _WIN32
    HMODULE handle;
    explicit LoadedLibrary(const char* path) : handle(LoadLibraryA(path)) {}
    ~LoadedLibrary()
    {
        if (handle)
            FreeLibrary(handle);
    }
    template <class F>
    F get(const char* name) const
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
    }
#else
    void* handle;
    explicit LoadedLibrary(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (handle)
            dlclose(handle);
    }
    template <class F>
    F get(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
#endif
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
};

// File name (no folder) of the module defining the code at addr, "?" if none.
inline std::string objectDefining(const void* addr)
{
#ifdef _WIN32
    HMODULE module = nullptr;
    char path[MAX_PATH];
    if (!addr
        || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(addr), &module))
        return "?";
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length == sizeof path)
        return "?";
    return std::filesystem::path(std::string(path, length)).filename().string();
#else
    Dl_info info{};
    if (!addr || !dladdr(addr, &info) || !info.dli_fname)
        return "?";
    return std::filesystem::path(info.dli_fname).filename().string();
#endif
}

} // namespace kestrel::testing
