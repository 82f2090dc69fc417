// What a sweep run tells the process that supervises it, in memory both
// share: the case being run (so a crash names it), how many ran and failed,
// and whether the run reached its end. Faults are printed as they are found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::reliability {

struct SharedCaseRecord {
  char batch[256];
  char lastCase[4096];
  int32_t casesRun;
  int32_t casesFailed;
  int32_t finished;
};

// Anonymous shared memory, inherited by forked children.
SharedCaseRecord* newSharedCaseRecord();

class CaseRecorder {
 public:
  // Every case gets `caseSeconds` before the process is stopped as hung.
  CaseRecorder(SharedCaseRecord& record, int caseSeconds) : record_(record), caseSeconds_(caseSeconds) {}

  void begin(const std::string& description);
  // Prints each fault under the case's description; counts the case.
  void end(const std::vector<std::string>& faults);
  // A note printed once, such as a part of the sweep that cannot run here.
  void note(const std::string& text);
  void finish();

 private:
  SharedCaseRecord& record_;
  int caseSeconds_;
};

}  // namespace kestrel::reliability
