// The thread's message queue, as far as anything here posts to it: the quit
// request a program's message loop ends on. No program the stand-in runs has
// windows, so no other message is ever waiting.
#include "EntryPoint.h"
#include "winapi/windows.h"

namespace {

struct QuitRequest {
  bool posted = false;
  int exitCode = 0;
};

// Per thread, as Windows keeps a queue per thread.
thread_local QuitRequest quitRequest;

bool wanted(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (first <= message && message <= last);
}

}  // namespace

void WINAPI PostQuitMessage(int exitCode) { quitRequest = {true, exitCode}; }

BOOL WINAPI PeekMessageA(LPMSG message, HWND, UINT first, UINT last, UINT remove) {
  return standin::entry<BOOL>(FALSE, [&]() -> BOOL {
    if (!quitRequest.posted || !wanted(WM_QUIT, first, last)) return FALSE;
    if (message != nullptr) {
      *message = MSG{};
      message->message = WM_QUIT;
      message->wParam = WPARAM(quitRequest.exitCode);
    }
    if (remove & PM_REMOVE) quitRequest.posted = false;
    return TRUE;
  });
}
