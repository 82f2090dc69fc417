// The errors the plug-ins report while a frame plays. Every plug-in that
// reports one raises it through the dependency layer's error handler, one
// for the whole process (cvRedirectError), so the player installs its own
// before it creates any object and puts the one before back after the last
// is gone; the one before is still called.
#pragma once

#include <functional>
#include <string>

namespace kestrel::simhost::cli {

class PluginErrors {
 public:
  // `tell` gets each error as one line: "error 1 in Load image from "%0":
  // why", the code and the export or display string of the routine.
  explicit PluginErrors(std::function<void(const std::string&)> tell);
  ~PluginErrors();
  PluginErrors(const PluginErrors&) = delete;
  PluginErrors& operator=(const PluginErrors&) = delete;

  int count() const { return count_; }

 private:
  static int handle(int status, const char* function, const char* message, const char* file, int line, void* self);

  std::function<void(const std::string&)> tell_;
  int count_ = 0;
  using Handler = int (*)(int, const char*, const char*, const char*, int, void*);
  Handler previous_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace kestrel::simhost::cli
