// One error as a plug-in reported it, kept by the main plug-in while its
// policy reports it.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel::mainobject {

struct ReportedError {
  int32_t code = 0;
  std::string function;  // the action's display string, or the export's name
  std::string message;
  std::string file;  // the path involved, or ""
  int32_t line = 0;  // Kestrel's source line for its own errors, else 0
};

}  // namespace kestrel::mainobject
