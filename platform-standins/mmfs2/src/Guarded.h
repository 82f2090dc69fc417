// The MMFS2 stand-in's services answer their failure value when their C++
// throws; the host's surface services have no error channel to tell more.
#pragma once

#include "standin/Guarded.h"

namespace mmfs2 {

inline void unreported(standin::Failure) noexcept {}

template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
  return standin::guarded(failure, unreported, std::forward<Body>(body));
}

template <typename Body>
void guarded(Body&& body) noexcept {
  standin::guarded(unreported, std::forward<Body>(body));
}

}  // namespace mmfs2
