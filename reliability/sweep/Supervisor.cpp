#include "Supervisor.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "CaseRecord.h"
#include "InputFiles.h"
#include "ObjectRoster.h"
#include "ParameterPools.h"
#include "SweepCall.h"
#include "Traps.h"
#include "kestrel-testing/TestFiles.h"

namespace kestrel::reliability {
namespace fs = std::filesystem;
namespace {

// The process's exit status after a batch ran to its end.
constexpr int kBatchRan = 0;

template <typename Body>
int inChild(Body body) {
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  // The child leaves here and never returns into the caller's loop. std::exit also runs the exit
  // handlers and flushes its output.
  if (child == 0) std::exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

int runBatch(const Batch& batch, size_t index, const SweepOptions& options, const std::string& pristine,
             const std::string& work, bool privateMounts, SharedCaseRecord& record) {
  CaseRecorder recorder(record, options.caseSeconds);
  try {
    // What a reader of standard input ("pipe:0") would wait on for ever.
    silenceStandardInput();
    fs::copy(pristine, work, fs::copy_options::recursive);
    // Texts are paths too, and relative ones (a log file the main object is
    // told to write among them) land in the batch's folder, which goes with
    // it, not in the folder the sweep was started from.
    fs::current_path(work);
    InputFiles::makePipe(work);
    const std::string unreadableSkipped = makeUnreadable(InputFiles::unreadable(work));
    if (!unreadableSkipped.empty()) recorder.note("the unreadable file is left out: " + unreadableSkipped);
    std::seed_seq seed{options.seed, uint32_t(index)};
    std::mt19937 generator(seed);
    {
      recorder.begin("making the frame of every kind of object");
      ObjectRoster roster(work);
      SweptFrame frame(roster);
      ParameterPools pools(roster, work, unreadableSkipped);
      recorder.end(frame.invariantFaults());
      BatchContext context{frame, pools, generator, recorder, work, unreadableSkipped, privateMounts};
      batch.run(context);
      recorder.begin("destroying the frame");
    }
    recorder.end({});
  } catch (const std::exception& error) {
    recorder.end({std::string("stopped by an exception: ") + error.what()});
  }
  recorder.finish();
  return kBatchRan;
}

std::string endOf(int status, int caseSeconds) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGALRM) return "hung: still running after " + std::to_string(caseSeconds) + " s";
    return std::string("crashed: signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "ended with exit status " + std::to_string(WEXITSTATUS(status)) +
         " (a sanitizer's or valgrind's report is above)";
}

}  // namespace

SweepTotals runSweep(const SweepOptions& options) {
  // A mount namespace of our own, its mounts private, for the full disks of
  // the batches; the batches' processes share it, no one else sees it.
  const bool privateMounts = unshare(CLONE_NEWNS) == 0 && mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0;
  const fs::path root = testing::makeUniqueFolder("kestrel-sweep");
  const std::string pristine = (root / "inputs").string();
  fs::create_directory(pristine);
  // The library writes the files: in a process of its own, so this one never
  // starts the library's threads before it forks.
  if (inChild([&] {
        InputFiles::make(pristine);
        return 0;
      }) != 0) {
    throw std::runtime_error("cannot make the sweep's input files in " + pristine);
  }

  SharedCaseRecord* record = newSharedCaseRecord();
  SweepTotals totals;
  const std::vector<Batch> batches = sweepBatches(options.rounds);
  for (size_t i = 0; i < batches.size(); ++i) {
    const auto named = [&](const std::string& part) { return batches[i].name.find(part) != std::string::npos; };
    if (!options.only.empty() && std::none_of(options.only.begin(), options.only.end(), named)) continue;
    std::memset(record, 0, sizeof *record);
    std::snprintf(record->batch, sizeof record->batch, "%s", batches[i].name.c_str());
    const std::string work = (root / ("batch-" + std::to_string(i))).string();
    const int status =
        inChild([&] { return runBatch(batches[i], i, options, pristine, work, privateMounts, *record); });
    totals.passed += record->casesRun - record->casesFailed;
    totals.failed += record->casesFailed;
    if (!record->finished || status != kBatchRan) {
      ++totals.failed;
      std::printf("FAIL [%s] %s\n    %s\n", record->batch, record->lastCase,
                  endOf(status, options.caseSeconds).c_str());
    }
    std::printf("batch [%s]: %d cases, %d failed\n", record->batch, record->casesRun, record->casesFailed);
    std::fflush(stdout);
    std::error_code ignored;
    fs::permissions(fs::path(work) / "unreadable.png", fs::perms::owner_all, ignored);
    umount2((fs::path(work) / "full-disk").c_str(), MNT_DETACH);  // left mounted by a batch that ended early
    fs::remove_all(work, ignored);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return totals;
}

}  // namespace kestrel::reliability
