// The one barrier between our code and the host: nothing thrown below an
// export or a routine (OpenCV raises C++ exceptions on bad sizes, formats and
// failed allocations) may unwind into the host, whose frames know nothing of
// C++ exceptions. Each export and routine runs its body through guarded(),
// which reports what it stopped to the error policy (kestrel/Errors.h) and
// answers the export's fixed value instead.
//
//   guarded(CallSite::ofExport("DisplayRunObject"), [&] { ... });
#pragma once

#include <utility>

#include "kestrel/AceRegistry.h"

namespace kestrel {

// Where a guarded body runs: an export, or a registered routine. Errors name
// it as their function: the export's name, or the routine's display string.
struct CallSite {
  const char* exportName;  // null for a routine
  AceKind kind;
  const void* routine;  // the routine-table entry, found among the registrations by name()

  static constexpr CallSite ofExport(const char* name) { return {name, AceKind::Action, nullptr}; }
  static CallSite ofRoutine(AceKind kind, const void* routine) { return {nullptr, kind, routine}; }
  // "Load image from \"%0\"", "CreateRunObject"; "" for a routine that is
  // not registered.
  const char* name() const;
};

// The site of the guarded body running now, innermost first: routines nest
// when an action generates events.
class RunningSite {
 public:
  explicit RunningSite(const CallSite& site) noexcept;
  ~RunningSite();
  RunningSite(const RunningSite&) = delete;
  RunningSite& operator=(const RunningSite&) = delete;

  // The innermost site, or null outside every guarded body.
  static const CallSite* current() noexcept;

 private:
  const CallSite* previous_;
};

// Reports the exception being handled; only called from inside a handler.
void reportStoppedException(const CallSite& site) noexcept;

template <typename Result, typename Body>
Result guarded(const CallSite& site, Result fallback, Body&& body) noexcept {
  RunningSite running(site);
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    reportStoppedException(site);
    return fallback;
  }
}

template <typename Body>
void guarded(const CallSite& site, Body&& body) noexcept {
  RunningSite running(site);
  try {
    std::forward<Body>(body)();
  } catch (...) {
    reportStoppedException(site);
  }
}

}  // namespace kestrel
