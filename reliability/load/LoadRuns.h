// The long runs of the load program, each repeated in rounds through the
// simulated host: a point collection filled with many points, looped with
// an event that reads each one's X and Y, and cleared; a polygon drawn
// through many points; and the typical event over a made video. After
// every round the resident memory is taken: once the first round has warmed
// the allocators, it must stay flat.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Memory.h"

namespace kestrel::reliability {

struct LoadSizes {
  int points = 1000000;
  int polygonPoints = 100000;
  int eventLoops = 1000;
  int rounds = 3;
};

struct RoundMemory {
  std::string run;
  int round;
  ResidentMemory memory;
};

// Calls `measured` after every round of every run.
void runLoads(const LoadSizes& sizes, const std::function<void(const RoundMemory&)>& measured);

}  // namespace kestrel::reliability
