// The tables the host reads at edit time and run time, built once from the
// registered ACEs when the plug-in is attached. Every pointer handed out stays
// valid and unchanged until the plug-in is unloaded.
#pragma once

#include <cstdint>

#include "kestrel/AceRegistry.h"
#include "kestrel/Platform.h"

namespace kestrel {

// Word offsets inside one info entry; the entry is 5 + 2n words long.
enum AceInfoWord : int {
  kInfoMenuId = 0,
  kInfoStringId = 1,
  kInfoCode = 2,
  kInfoFlags = 3,
  kInfoParameterCount = 4,
  kInfoParameterTypes = 5,  // n type codes, then n title ids
};

// False, with nothing built, when the registrations are incomplete or memory
// runs out: the plug-in cannot describe itself to the host and must not load.
bool buildHostTables();
// At unload: nothing reads the tables any more, and a later load builds them
// again.
void releaseHostTables();

// The info entry of `number` (its word 0), found by walking the table as the
// host's info query does; null when no entry has that code.
const int16_t* infoEntry(AceKind kind, int32_t number);

// The number whose entry carries `menuId`, or -1.
int32_t codeFromMenu(AceKind kind, int16_t menuId);

// count + 1 routine pointers, the last null.
void* const* routineTable(AceKind kind);

HINSTANCE moduleHandle();
void setModuleHandle(HINSTANCE module);

}  // namespace kestrel
