// The sweep's command line. Every number is checked against the range of the
// value it sets, so an argument that value cannot hold is refused by name
// instead of running a sweep other than the one asked for.
#pragma once

#include <string>

#include "Supervisor.h"

namespace kestrel::reliability {

extern const char kSweepUsage[];

struct SweepArguments {
  SweepOptions options;
  std::string error;  // what was wrong, empty when the whole line was understood
};

SweepArguments parseSweepArguments(int argc, const char* const* argv);

}  // namespace kestrel::reliability
