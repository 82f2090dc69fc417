// Declares every export with the signature the host expects; the definitions
// in the framework's export files must match them exactly.
#pragma once

#include "kestrel/host/Exports.h"

#define KESTREL_DECLARE_EXPORT(name, ordinal, argumentCount, result, parameters) \
  KESTREL_EXPORT result KESTREL_STDCALL name parameters;
KESTREL_ALL_EXPORTS(KESTREL_DECLARE_EXPORT)
#undef KESTREL_DECLARE_EXPORT

KESTREL_EXPORT BOOL KESTREL_STDCALL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
