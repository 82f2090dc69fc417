// A shared library dlopen'ed with RTLD_LOCAL, as a host loads a plug-in, and
// closed again at the end of the test.
#pragma once

#include <dlfcn.h>

namespace cvltest {

struct LoadedLibrary
{
    void* handle;
    explicit LoadedLibrary(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (handle)
            dlclose(handle);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    template <class F> F get(const char* name) const { return reinterpret_cast<F>(dlsym(handle, name)); }
};

} // namespace cvltest
