// The one barrier between our code and the host: nothing thrown below an
// export or a routine (OpenCV raises C++ exceptions on bad sizes, formats and
// failed allocations) may unwind into the host, whose frames know nothing of
// C++ exceptions. Each export and routine runs its body through guarded(),
// which reports what it stopped to the error policy (kestrel/Errors.h) and
// answers the export's fixed value instead.
//
//   guarded(CallSite::ofExport("DisplayRunObject"), [&] { ... });
#pragma once

#include <cstdint>
#include <string>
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
  // The registration of the routine; null for an export or a routine that
  // is not registered.
  const AceDef* ace() const;
};

// What a routine read of its parameters, in order, while it runs: an error
// shows the call with them. Integers, colours and objects are kept as the
// words read; texts are copied as they are read, since the host's text may
// not outlive the next read.
class ParametersRead {
 public:
  static constexpr int kKept = 10;

  void word(int32_t value) noexcept {
    if (count_ < kKept) {
      words_[count_] = value;
    }
    ++count_;
  }
  // The last word read was a text.
  void text(const char* value) noexcept;

  int count() const { return count_ < kKept ? count_ : kKept; }
  int32_t word(int position) const { return words_[position]; }
  bool isText(int position) const { return (texts_ & (1u << position)) != 0; }
  std::string text(int position) const;

 private:
  int32_t words_[kKept];
  uint32_t texts_ = 0;  // bit N: parameter N is a text, at words_[N] in textBytes_
  int count_ = 0;
  std::string textBytes_;
};

class RunningSite;
namespace detail {
// The innermost running site (RunningSite.cpp). Read inline: every parameter
// read asks for it.
extern RunningSite* innermostSite;
}  // namespace detail

// The site of the guarded body running now, innermost first: routines nest
// when an action generates events.
class RunningSite {
 public:
  explicit RunningSite(const CallSite& site) noexcept;
  ~RunningSite();
  RunningSite(const RunningSite&) = delete;
  RunningSite& operator=(const RunningSite&) = delete;

  // The innermost site, or null outside every guarded body.
  static RunningSite* current() noexcept { return detail::innermostSite; }

  const CallSite& site() const { return site_; }
  ParametersRead& parametersRead() { return read_; }
  // The export's name, or the routine's call as the event editor shows it
  // with the values it read so far: `Load image from "photos/holiday.jpg"`.
  std::string callText() const;

 private:
  const CallSite& site_;
  RunningSite* previous_;
  ParametersRead read_;
};

// Reports the exception being handled; only called from inside a handler.
void reportStoppedException(const RunningSite& running) noexcept;

template <typename Result, typename Body>
Result guarded(const CallSite& site, Result fallback, Body&& body) noexcept {
  RunningSite running(site);
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    reportStoppedException(running);
    return fallback;
  }
}

template <typename Body>
void guarded(const CallSite& site, Body&& body) noexcept {
  RunningSite running(site);
  try {
    std::forward<Body>(body)();
  } catch (...) {
    reportStoppedException(running);
  }
}

}  // namespace kestrel
