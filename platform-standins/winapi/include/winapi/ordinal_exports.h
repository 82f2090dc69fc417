// How a module exports functions by ordinal on platforms without the PE
// format: a StandinOrdinalExports under the name below lists each ordinal
// with its function, and GetProcAddress(module, MAKEINTRESOURCEA(ordinal))
// looks it up there. A function in that table needs no exported name.
#pragma once

#include "winapi/windows.h"

#define STANDIN_ORDINAL_EXPORTS_SYMBOL "standinOrdinalExports"

struct StandinOrdinalExport {
  WORD ordinal;
  FARPROC function;
};

struct StandinOrdinalExports {
  const StandinOrdinalExport* entries;
  int count;
};
