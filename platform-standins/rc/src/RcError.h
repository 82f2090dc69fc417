// Errors in an .rc file, reported as "file:line: error: message" like a
// compiler, so editors and the build log point at the offending line.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourceLocation {
  std::string file;
  int line = 0;
};

class RcError : public std::runtime_error {
 public:
  RcError(const SourceLocation& where, const std::string& message)
      : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + message) {}
};

}  // namespace rc
