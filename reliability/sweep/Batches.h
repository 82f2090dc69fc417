// The parts of a sweep, each run in a process of its own: every routine of
// one kind of one plug-in with every fixed value in each parameter position,
// rounds of random calls across all plug-ins, objects made with edit sizes
// the host allows but no picture fits, routines and creations while the heap
// fails, loops whose events run random actions, and the editor's queries with
// numbers out of every range. Which routines there are, and the types of their
// parameters, come from the plug-ins' own info entries.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kestrel::reliability {

class CaseRecorder;
class ParameterPools;
class SweptFrame;

struct BatchContext {
  SweptFrame& frame;
  const ParameterPools& pools;
  std::mt19937& generator;
  CaseRecorder& recorder;
  const std::string& files;              // the batch's copy of the input files
  const std::string& unreadableSkipped;  // why the unreadable file is left out, or empty
  bool privateMounts;                    // the sweep runs in a mount namespace of its own
};

struct Batch {
  std::string name;
  std::function<void(BatchContext&)> run;
};

// Named without loading any plug-in: the supervising process stays free of
// the library, whose threads would not survive its forks.
std::vector<Batch> sweepBatches(int randomRounds);

}  // namespace kestrel::reliability
