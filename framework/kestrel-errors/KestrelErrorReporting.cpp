#include "kestrel/errors/KestrelErrorReporting.h"

#include <cv-legacy/cv-legacy.h>

#include <new>
#include <opencv2/core.hpp>
#include <string>

namespace kestrel {
namespace {

bool report(int32_t code, const char* function, const char* message, const char* file, int32_t line) {
  return cvReportError(code, function, message, file, line) == CVLEGACY_ERROR_RETRY;
}

// The routine whose body threw cannot run again (its parameters are read),
// so the answer does not matter here.
void reportHandledException(const char* function) noexcept {
  try {
    try {
      throw;
    } catch (const cv::Exception& error) {
      // Kestrel's status code and its own source position; its function goes
      // into the message, since the error's function is the routine's.
      const std::string message = error.func.empty() ? error.err : error.err + " (in Kestrel's " + error.func + ")";
      cvReportError(error.code, function, message.c_str(), error.file.c_str(), error.line);
    } catch (const std::bad_alloc&) {
      cvReportError(kErrorOutOfMemory, function, "out of memory", "", 0);
    } catch (const std::exception& error) {
      cvReportError(kErrorUnexpected, function, error.what(), "", 0);
    } catch (...) {
      cvReportError(kErrorUnexpected, function, "an exception of no standard type", "", 0);
    }
  } catch (...) {
    // Building the message ran out of memory: the error goes unreported.
  }
}

}  // namespace

const ErrorReporting kKestrelErrorReporting = {report, reportHandledException};

}  // namespace kestrel
