// Typed access to every export of a loaded plug-in, bound from the list in
// kestrel/host/Exports.h so a changed signature breaks the host at compile
// time too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "simhost/CallTimes.h"
#include "kestrel/host/Exports.h"

namespace kestrel::simhost {

[[noreturn]] void throwMissingExport(const std::string* fileName, const char* exportName);

// One export: called like the function it names, counts its calls (and times
// them while a CallTimes records), and throws HostError instead of jumping to
// null when the plug-in lacks it.
template <typename Function>
class Export {
 public:
  explicit Export(const char* name) : name_(name) {}
  Export(const Export&) = delete;
  Export& operator=(const Export&) = delete;

  explicit operator bool() const { return function_ != nullptr; }
  Function function() const { return function_; }
  const char* name() const { return name_; }
  unsigned long calls() const { return calls_; }

  template <typename... Arguments>
  auto operator()(Arguments&&... arguments) const {
    if (function_ == nullptr) throwMissingExport(fileName_, name_);
    ++calls_;
    const CallTimes::Call timed(fileName_, name_);
    return function_(std::forward<Arguments>(arguments)...);
  }

 private:
  friend class Plugin;
  const char* name_;
  const std::string* fileName_ = nullptr;
  Function function_ = nullptr;
  mutable unsigned long calls_ = 0;
};

struct PluginExports {
#define KESTREL_HOST_EXPORT_MEMBER(name, ordinal, argumentCount, result, parameters) \
  Export<kestrel::exports::name> name{#name};
  KESTREL_ALL_EXPORTS(KESTREL_HOST_EXPORT_MEMBER)
#undef KESTREL_HOST_EXPORT_MEMBER
};

// Name, ordinal and stack words of every export, in the order of Exports.h;
// for calling-convention checks and listings.
struct ExportDescription {
  const char* name;
  int ordinal;
  int argumentCount;
};
const std::vector<ExportDescription>& exportDescriptions();

}  // namespace kestrel::simhost
