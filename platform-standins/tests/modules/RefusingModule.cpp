// A module whose entry point refuses to attach.
#include <winapi/windows.h>

#include "TestEvents.h"

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  testEventRecord(reason == DLL_PROCESS_ATTACH ? "refusing attach" : "refusing detach");
  return reason != DLL_PROCESS_ATTACH;
}
