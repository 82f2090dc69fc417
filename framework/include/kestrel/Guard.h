// The one barrier between our code and the host: nothing thrown below an
// export or a routine (OpenCV raises C++ exceptions on bad sizes, formats and
// failed allocations) may unwind into the host, whose frames know nothing of
// C++ exceptions. Each export and routine runs its body through guarded(),
// which answers the export's fixed value instead.
#pragma once

#include <utility>

namespace kestrel {

template <typename Result, typename Body>
Result guarded(Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return fallback;
  }
}

template <typename Body>
void guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

}  // namespace kestrel
