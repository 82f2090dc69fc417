// The one place that chooses the Win32 API: the real one on Windows, our
// stand-in libraries elsewhere. Everything else includes this header instead
// of <windows.h>.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX  // mingw's C++ library defines it too
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <winapi/windows.h>
#endif

#include <cstdint>

// Every export and every registered routine crosses into the host with the
// stdcall convention (the callee pops its arguments).
#define KESTREL_STDCALL WINAPI

// Exports keep their undecorated names: on ELF through default visibility; on
// Windows through the module definition file.
#if defined(_WIN32)
#define KESTREL_EXPORT extern "C"
#else
#define KESTREL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The host's compiler passes `this` in ECX for virtual calls; tables of
// virtual operations that the host calls are built by hand with this
// convention (see host/PropValue.h).
#define KESTREL_THISCALL __attribute__((thiscall))

static_assert(sizeof(void*) == 4, "the host's records assume 32-bit pointers");
