/*
 * Takes a waiting WM_QUIT off this thread's message queue and returns its exit code.
 */
#include "simhost/QuitRequest.h"

#include "kestrel/Platform.h"

namespace kestrel::simhost {

std::optional<int> takeQuitRequest() {
  MSG message{};
  if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return std::nullopt;
  return int(message.wParam);
}

}  // namespace kestrel::simhost
