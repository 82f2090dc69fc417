#include "Interrupt.h"

#include <csignal>

namespace kestrel::simhost::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) {
  interrupted = 1;
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

InterruptRequest::InterruptRequest() {
  interrupted = 0;
  std::signal(SIGINT, onInterrupt);
}

InterruptRequest::~InterruptRequest() { std::signal(SIGINT, SIG_DFL); }

bool InterruptRequest::requested() const { return interrupted != 0; }

}  // namespace kestrel::simhost::cli
