// What goes wrong at run time and how a plug-in says so. A routine that
// cannot do its work leaves its object as it was and reports the failure;
// the report goes through the plug-in's ErrorReporting to the error policy a
// main object chose (silence while none has), and may come back asking for
// the failed step once more (the Retry of the error box).
//
//   record.image = retried([&] { return cvLoadImage(path, flags); },
//                          [&] { return reportError(kErrorPictureNotLoaded, "...", path); });
#pragma once

#include <cstdint>
#include <string>

#include "kestrel/ObjectKind.h"

namespace kestrel {

// The codes an author reads with "Get error code(": stable, listed in the
// reference. Kestrel's own errors, stopped by the guards, keep Kestrel's
// status code, which is negative.
enum ErrorCode : int32_t {
  kErrorPictureNotLoaded = 1,   // a picture file that cannot be loaded
  kErrorPictureNotSaved = 2,    // a save that wrote nothing
  kErrorNoPicture = 3,          // an image object that holds no picture
  kErrorCascadeNotLoaded = 4,   // a Haar cascade file that cannot be loaded
  kErrorDetectionFailed = 5,    // a picture the detector cannot search
  kErrorDeviceNotOpened = 6,    // a camera device that cannot be opened
  kErrorVideoNotOpened = 7,     // a video file that cannot be opened
  kErrorNoCapture = 8,          // a frame asked of a camera with no open source
  kErrorWrongObject = 9,        // an object parameter of the wrong kind, or none
  kErrorOutOfMemory = 10,       // an allocation that failed
  kErrorUnexpected = 11,        // an exception that is not Kestrel's, stopped by a guard
  kErrorSurfacesNotBound = 12,  // the host's surface library could not be bound
  kErrorInvalidOption = 13,     // an option outside its range
};

// How a plug-in's errors leave it. The plug-ins that use Kestrel report
// through its error handler (errors/); one without sets none, and its errors
// go unreported.
struct ErrorReporting {
  // True when the answer is to run the failed step once more.
  bool (*report)(int32_t code, const char* function, const char* message, const char* file, int32_t line);
  // Reports the exception being handled; called only from inside a handler.
  void (*reportHandledException)(const char* function) noexcept;
};

// Reports a failure of the running routine, named by its display string;
// `file` is the path involved, or "". True when the step is to run again.
bool reportError(ErrorCode code, const std::string& message, const char* file = "");

// True when `object` is a Kestrel object of `kind`; otherwise reports
// kErrorWrongObject, saying what was expected and what came instead.
bool expectObject(const RunObject* object, ObjectKind kind);

// Runs `attempt` until its result converts to true or the report of its
// failure does not ask for another run; returns the last result.
template <typename Attempt, typename Report>
auto retried(Attempt attempt, Report reportFailure) -> decltype(attempt()) {
  for (;;) {
    auto result = attempt();
    if (result || !reportFailure()) {
      return result;
    }
  }
}

// A text from the host as the message shows it: null reads as "".
inline const char* textOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace kestrel
