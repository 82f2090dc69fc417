/*
 * Turns the calling thread's last Windows error into one line of text.
 */
#include <string>

#include "LoaderError.h"
#include "kestrel/Platform.h"

namespace kestrel::simhost {

std::string lastLoaderError() {
  // Read before any other API call, which could overwrite it.
  const DWORD code = GetLastError();
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
  std::string message(text, length);
  // System texts end in a full stop and a line break, which would spoil the caller's sentence.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

}  // namespace kestrel::simhost
