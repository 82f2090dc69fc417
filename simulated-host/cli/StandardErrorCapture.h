// What the libraries below the plug-ins write to standard error while a
// frame is traced (libpng's "iCCP: known incorrect sRGB profile" warning,
// say): taken off the terminal, where it would land in the middle of the
// trace, so that the trace can show it under the call that wrote it.
#pragma once

#include <cstdio>
#include <string>

namespace kestrel::simhost::cli {

class StandardErrorCapture {
 public:
  // Standard error goes to a file of its own until this is destroyed; when
  // that cannot be set up, and on Windows, it stays where it was and take()
  // gives "".
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // What was written since the last call.
  std::string take();

 private:
  std::string path_;
  std::FILE* reader_ = nullptr;
  int saved_ = -1;  // the descriptor standard error had
};

// The descriptor of standard error as the program started (the terminal),
// also while it is captured: for what the host itself must show at once.
int originalStandardError();

}  // namespace kestrel::simhost::cli
