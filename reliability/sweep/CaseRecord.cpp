/*
 * Writes a sweep's progress into memory the supervisor can still read after the child has died.
 * begin and end come in pairs around a case, and finish marks that the batch got to its end.
 */
#include "CaseRecord.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kestrel::reliability {

SharedCaseRecord* newSharedCaseRecord() {
  void* memory = mmap(nullptr, sizeof(SharedCaseRecord), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("no shared memory for the sweep's case record");
  return static_cast<SharedCaseRecord*>(memory);
}

void CaseRecorder::begin(const std::string& description) {
  std::snprintf(record_.lastCase, sizeof record_.lastCase, "%s", description.c_str());
  // Nothing here handles the alarm's signal, so it ends the process, and the supervisor reports a
  // hang.
  alarm(unsigned(caseSeconds_));
}

void CaseRecorder::end(const std::vector<std::string>& faults) {
  alarm(0);
  ++record_.casesRun;
  if (faults.empty()) return;
  ++record_.casesFailed;
  std::printf("FAIL [%s] %s\n", record_.batch, record_.lastCase);
  for (const std::string& fault : faults) std::printf("    %s\n", fault.c_str());
  // Flushed at once, as a crash in a later case would lose buffered lines.
  std::fflush(stdout);
}

void CaseRecorder::note(const std::string& text) {
  std::printf("note [%s] %s\n", record_.batch, text.c_str());
  std::fflush(stdout);
}

void CaseRecorder::finish() { record_.finished = 1; }

}  // namespace kestrel::reliability
