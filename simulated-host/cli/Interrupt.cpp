#include "Interrupt.h"

#include "StandardErrorCapture.h"

#include <csignal>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestrel::simhost::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

// On a line of its own, below the progress bar. Written with write(), the
// one output a signal handler may use.
constexpr char kStopping[] = "\nkestrel-host: stopping after this loop (Ctrl-C again to stop now)\n";

extern "C" void onInterrupt(int) {
  interrupted = 1;
  std::signal(SIGINT, SIG_DFL);
  // The terminal's, also while a trace captures standard error.
  const int terminal = originalStandardError();
#ifdef _WIN32
  (void)_write(terminal, kStopping, unsigned(sizeof kStopping - 1));
#else
  (void)!write(terminal, kStopping, sizeof kStopping - 1);
#endif
}

}  // namespace

InterruptRequest::InterruptRequest() {
  interrupted = 0;
  std::signal(SIGINT, onInterrupt);
}

InterruptRequest::~InterruptRequest() { std::signal(SIGINT, SIG_DFL); }

bool InterruptRequest::requested() const { return interrupted != 0; }

}  // namespace kestrel::simhost::cli
