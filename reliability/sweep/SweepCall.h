// One call of a routine with chosen parameters, run through the simulated
// host, and what must hold afterwards: every object's invariants, and what
// the routine's own rules say about what each object held before.
#pragma once

#include <string>
#include <vector>

#include "ObjectChecks.h"
#include "ObjectRoster.h"
#include "ParameterPools.h"

namespace kestrel::reliability {

struct SweepCall {
  simhost::Object* subject;
  AceKind kind;
  int number;
  std::vector<Choice> parameters;
  // The process heap fails after that many more allocations, as when memory
  // runs out (the Win32 stand-in's hook); -1 for never.
  int heapFailsAfter = -1;
  // Writes of the process past that many bytes fail during the call (ulimit
  // -f, SIGXFSZ ignored); -1 for no limit.
  long fileSizeLimit = -1;
  // Events the call fires run whatever the sweep chose, so only the
  // invariants hold, not the routine's own rules.
  bool ruled = true;
  std::string events = {};  // what those events run, for the description

  // "kestrel-image.mfx action 5 "Load image from \"%0\"" of 'image-grey' with (truncated PNG)"
  std::string describe() const;
};

// The objects as they were made, the reference of the header invariants.
class SweptFrame {
 public:
  explicit SweptFrame(ObjectRoster& roster);

  ObjectRoster& roster() { return roster_; }
  // Registers an object created after the roster, with its state as made.
  void adopt(simhost::Object& object);
  void forget(simhost::Object& object);

  // Runs the call and one loop of the frame (handle and display of every
  // object); the faults found, empty when all holds.
  std::vector<std::string> run(const SweepCall& call);
  // The invariants of every object, as after a call.
  std::vector<std::string> invariantFaults() const;

 private:
  ObjectRoster& roster_;
  std::vector<simhost::Object*> objects_;
  std::vector<ObjectSnapshot> made_;
};

}  // namespace kestrel::reliability
