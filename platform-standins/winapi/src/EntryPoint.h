// The Win32 stand-in's entry points fail the way Windows fails a call when
// their C++ throws: the call's failure value, with the last error set.
#pragma once

#include "standin/Guarded.h"
#include "winapi/windows.h"

namespace standin {

inline void setLastErrorFor(Failure failure) noexcept {
  SetLastError(failure == Failure::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR);
}

template <typename Result, typename Body>
Result entry(Result failure, Body&& body) noexcept {
  return guarded(failure, setLastErrorFor, std::forward<Body>(body));
}

template <typename Body>
void entry(Body&& body) noexcept {
  guarded(setLastErrorFor, std::forward<Body>(body));
}

}  // namespace standin
