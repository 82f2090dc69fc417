// "Show abort-retry-ignore GUI box": the box and what its buttons do.
#pragma once

#include <string>

#include "ReportedError.h"

namespace kestrel::mainobject {

enum class BoxAnswer {
  Ignore,  // go on without the failed step
  Retry,   // run the failed step once more
  Abort,   // end the application
};

std::string boxText(const ReportedError& error);

// Shows the box, modal to the host's windows, and waits for a button. Ignore
// is the default button, so a key pressed by habit never ends the run.
BoxAnswer askAboutError(const ReportedError& error);

// The exit code Abort asks the host to end with.
constexpr int kAbortExitCode = 1;

}  // namespace kestrel::mainobject
