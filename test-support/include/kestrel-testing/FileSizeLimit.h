// ulimit -f for a part of a test: while one lives, this process's writes
// past `bytes` fail with EFBIG (SIGXFSZ ignored) or kill it with SIGXFSZ.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kestrel::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes, bool ignoreSignal = true) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    if (ignoreSignal) savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    if (savedHandler_ != SIG_ERR) std::signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool applied() const { return applied_; }

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_ERR;
  bool applied_ = false;
};

}  // namespace kestrel::testing
