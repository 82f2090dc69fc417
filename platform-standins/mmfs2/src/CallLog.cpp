/*
 * Keeps one list of text lines for the whole library, which logCall() fills and the exported
 * functions count, read, join and clear. All of them take lock(), which must be recursive because
 * the drawing services call logCall() while holding it. They also call it inside guarded(), which
 * catches what it may throw.
 */
#include "CallLog.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>

#include "Guarded.h"
#include "mmfs2/standin.h"
#include "SurfaceObject.h"

namespace mmfs2 {
namespace {

// Bounded, so a host that runs for long does not grow without end.
constexpr size_t kKeptCalls = 65536;

std::deque<std::string>& calls() {
  static std::deque<std::string> log;
  return log;
}

std::string& joined() {
  static std::string text;
  return text;
}

}  // namespace

void logCall(const char* format, ...) {
  // A longer line is cut to 255 characters.
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::lock_guard<std::recursive_mutex> guard(lock());
  calls().emplace_back(line);
  // Dropping the oldest line shifts the rest: index 0 is the oldest line kept, not the first call
  // ever made.
  if (calls().size() > kKeptCalls) calls().pop_front();
}

}  // namespace mmfs2

using namespace mmfs2;

int32_t StandinMmfs2CallCount() {
  return mmfs2::guarded<int32_t>(0, [&]() -> int32_t {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return static_cast<int32_t>(calls().size());
  });
}

const char* StandinMmfs2Call(int32_t index) {
  return mmfs2::guarded<const char*>(nullptr, [&]() -> const char* {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (index < 0 || static_cast<size_t>(index) >= calls().size()) return nullptr;
    return calls()[static_cast<size_t>(index)].c_str();
  });
}

const char* StandinMmfs2CallLog() {
  return mmfs2::guarded<const char*>("", [&]() -> const char* {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Rebuilt in place at each call, which overwrites the text returned before.
    joined().clear();
    for (const std::string& call : calls()) joined().append(call).push_back('\n');
    return joined().c_str();
  });
}

void StandinMmfs2ClearCallLog() {
  mmfs2::guarded([&] {
    std::lock_guard<std::recursive_mutex> guard(lock());
    calls().clear();
  });
}
