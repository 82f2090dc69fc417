/*
 * Counts each error raised while a PluginErrors exists, tells it as text and passes it on to the
 * handler installed before.
 */
#include "PluginErrors.h"

#include <cv-legacy/cv-legacy.h>

namespace kestrel::simhost::cli {

PluginErrors::PluginErrors(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {
  // The handler gets `this` as its data, so the object must stay at its address until the
  // destructor puts the previous handler back.
  previous_ = cvRedirectError(&PluginErrors::handle, this, &previousData_);
}

PluginErrors::~PluginErrors() { cvRedirectError(previous_, previousData_); }

int PluginErrors::handle(int status, const char* function, const char* message, const char* file, int line,
                         void* self) {
  PluginErrors& errors = *static_cast<PluginErrors*>(self);
  ++errors.count_;
  std::string text = "error " + std::to_string(status);
  if (*function) text += std::string(" in ") + function;
  text += std::string(": ") + message;
  // A source line where the raiser gives one; the plug-ins give the path
  // involved instead, which their message names already.
  if (line > 0) {
    text += std::string(" (") + file + ":" + std::to_string(line) + ")";
  } else if (*file && std::string(message).find(file) == std::string::npos) {
    text += std::string(" (") + file + ")";
  }
  errors.tell_(text);
  // The previous handler decides what the raiser is told; without one, execution goes on.
  return errors.previous_ ? errors.previous_(status, function, message, file, line, errors.previousData_)
                          : CVLEGACY_ERROR_GO_ON;
}

}  // namespace kestrel::simhost::cli
