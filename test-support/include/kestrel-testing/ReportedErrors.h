// Every error the plug-ins report, as a host that listens sees it: through
// the dependency layer's chain of error handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <cv-legacy/cv-legacy.h>

namespace kestrel::testing {

struct ReportedError {
  int32_t code = 0;
  std::string function;
  std::string message;
  std::string file;
  int32_t line = 0;

  bool operator==(const ReportedError& other) const {
    return code == other.code && function == other.function && message == other.message && file == other.file &&
           line == other.line;
  }
};
std::ostream& operator<<(std::ostream& out, const ReportedError& error);

// Installs itself as the handler while it lives and puts back the one it
// replaced, calling that one with every error it records. Its answer is the
// replaced handler's, or `answer` without one.
class ErrorRecorder {
 public:
  ErrorRecorder();
  ~ErrorRecorder();
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  const std::vector<ReportedError>& errors() const { return errors_; }
  std::vector<int32_t> codes() const;
  void clear() { errors_.clear(); }
  // What it answers from now on when no handler came before it.
  void answer(int answer) { answer_ = answer; }
  // Runs after each error is recorded, before the handler it replaced.
  void whenReported(std::function<void()> action) { whenReported_ = std::move(action); }

 private:
  static int record(int status, const char* function, const char* message, const char* file, int line, void* recorder);

  std::vector<ReportedError> errors_;
  int answer_ = CVLEGACY_ERROR_GO_ON;
  std::function<void()> whenReported_;
  CvErrorCallback previous_ = nullptr;
  void* previousUserdata_ = nullptr;
};

}  // namespace kestrel::testing
