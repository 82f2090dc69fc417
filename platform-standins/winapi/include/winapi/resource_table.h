// How a module carries its resources on platforms without the PE format: the
// resource compiler (platform-standins/rc) writes one StandinResourceTable per
// module, exported under the name below, and FindResourceA looks it up in the
// module with dlsym. The data of each entry is in the standard Windows binary
// format of its type, so the functions that read resources parse exactly what
// they would on Windows.
#pragma once

#include "winapi/windows.h"

#define STANDIN_RESOURCE_TABLE_SYMBOL "standinResourceTable"

// A type or a name is either an integer id (`text` null) or an upper-case
// string, as Windows keeps named resources.
struct StandinResourceKey {
  WORD id;
  const char* text;
};

struct StandinResourceEntry {
  StandinResourceKey type;
  StandinResourceKey name;
  const void* data;
  DWORD size;
};

struct StandinResourceTable {
  DWORD count;
  const StandinResourceEntry* entries;
};
