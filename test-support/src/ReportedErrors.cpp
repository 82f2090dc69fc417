#include "kestrel-testing/ReportedErrors.h"

namespace kestrel::testing {

std::ostream& operator<<(std::ostream& out, const ReportedError& error) {
  return out << "error " << error.code << " in '" << error.function << "': " << error.message << " (file '"
             << error.file << "', line " << error.line << ")";
}

ErrorRecorder::ErrorRecorder() { previous_ = cvRedirectError(record, this, &previousUserdata_); }

ErrorRecorder::~ErrorRecorder() { cvRedirectError(previous_, previousUserdata_, nullptr); }

std::vector<int32_t> ErrorRecorder::codes() const {
  std::vector<int32_t> result;
  for (const ReportedError& error : errors_) result.push_back(error.code);
  return result;
}

int ErrorRecorder::record(int status, const char* function, const char* message, const char* file, int line,
                          void* userdata) {
  ErrorRecorder& recorder = *static_cast<ErrorRecorder*>(userdata);
  recorder.errors_.push_back({status, function, message, file, line});
  if (recorder.whenReported_) recorder.whenReported_();
  if (recorder.previous_ != nullptr) {
    return recorder.previous_(status, function, message, file, line, recorder.previousUserdata_);
  }
  return recorder.answer_;
}

}  // namespace kestrel::testing
