// Every failure the simulated host reports: a plug-in that cannot be loaded or
// misbehaves, a call the plug-in does not register, a bad frame file. The
// message says which file or object and what was wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrel::simhost {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrel::simhost
