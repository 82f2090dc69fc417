// Nothing a stand-in's C++ throws (an allocation that fails inside a map or
// a string, a lock that cannot be taken) may cross into its caller, a plug-in
// or a host built for Windows, whose frames know nothing of C++ exceptions.
// Every entry point that can throw runs its body through guarded(), which
// answers the call's failure value instead and tells `failed` why: the Win32
// stand-in sets the last error from it, the MMFS2 stand-in, whose services
// have no error channel, tells no one.
#pragma once

#include <new>
#include <utility>

namespace standin {

enum class Failure { OutOfMemory, Other };

template <typename Result, typename Failed, typename Body>
Result guarded(Result failure, Failed&& failed, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    failed(Failure::OutOfMemory);
  } catch (...) {
    failed(Failure::Other);
  }
  return failure;
}

template <typename Failed, typename Body>
void guarded(Failed&& failed, Body&& body) noexcept {
  guarded(0, std::forward<Failed>(failed), [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

}  // namespace standin
