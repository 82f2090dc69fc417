// A module whose entry point records each call, with the first string of
// its own resources read through the instance handle it was given: that
// shows the handle is the module's, valid during DLL_PROCESS_ATTACH.
#include <winapi/windows.h>

#include <string>

#include "TestEvents.h"

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                                      LPVOID reserved) {
  char text[32];
  LoadStringA(instance, 1, text, sizeof text);
  const char* name = reason == DLL_PROCESS_ATTACH ? "attach" : reason == DLL_PROCESS_DETACH ? "detach" : "other";
  testEventRecord((std::string(name) + "(" + text + (reserved ? ",reserved" : "") + ")").c_str());
  return TRUE;
}

extern "C" __attribute__((visibility("default"))) int loaderTestAnswer() { return 42; }
