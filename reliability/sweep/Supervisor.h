// Runs each batch of a sweep in a forked process, so that a crash, a
// sanitizer's abort or a hang ends only that batch and is reported with the
// case that was running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Batches.h"

namespace kestrel::reliability {

struct SweepOptions {
  uint32_t seed = 1;
  int rounds = 2;
  int caseSeconds = 120;
  std::vector<std::string> only;  // run the batches whose name contains one of these; all when empty
};

struct SweepTotals {
  int passed = 0;
  int failed = 0;
};

SweepTotals runSweep(const SweepOptions& options);

}  // namespace kestrel::reliability
