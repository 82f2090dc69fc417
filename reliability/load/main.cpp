// kestrel-load: long runs of the plug-ins through the simulated host, with
// the resident memory after every round; see reliability/README.md.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "LoadRuns.h"

namespace {

// Returns the exit status for a wrong command line, 2, which keeps it apart from the 1 that
// reports memory growth.
int usage() {
  std::fprintf(stderr,
               "usage: kestrel-load [--points N] [--polygon-points N] [--event-loops N] [--rounds N]\n"
               "                    [--max-growth-kib K]\n"
               "  defaults: 10^6 points, a polygon of 10^5 points, 1000 loops of the typical event, 3 rounds\n"
               "  --max-growth-kib K  fail when resident memory grows by more than K KiB from the end of a\n"
               "                      run's first round to the end of its last\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kestrel::reliability::LoadSizes sizes;
  // Negative means no limit. The command line cannot set that, since values below 1 are refused.
  long maxGrowthKiB = -1;
  const std::map<std::string, int*> counts = {{"--points", &sizes.points},
                                              {"--polygon-points", &sizes.polygonPoints},
                                              {"--event-loops", &sizes.eventLoops},
                                              {"--rounds", &sizes.rounds}};
  // The condition amounts to i < argc, so a last flag without its value still enters the loop and
  // is answered with the usage text.
  for (int i = 1; i + 1 < argc + 1; i += 2) {
    if (i + 1 >= argc) return usage();
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    // Trailing characters, as in "10x", leave end short of the terminator; an empty argument
    // parses as 0 and fails the lower bound.
    if (*end != '\0' || value < 1) return usage();
    const std::string flag = argv[i];
    if (flag == "--max-growth-kib") {
      maxGrowthKiB = value;
    } else if (counts.count(flag)) {
      *counts.at(flag) = int(value);
    } else {
      return usage();
    }
  }

  const kestrel::reliability::ResidentMemory start = kestrel::reliability::residentMemory();
  std::printf("start: resident %ld KiB, peak %ld KiB\n", start.currentKiB, start.peakKiB);
  std::map<std::string, long> firstRound;
  int failed = 0;
  kestrel::reliability::runLoads(sizes, [&](const kestrel::reliability::RoundMemory& round) {
    std::printf("%-8s round %d: resident %ld KiB, peak %ld KiB\n", round.run.c_str(), round.round,
                round.memory.currentKiB, round.memory.peakKiB);
    // Must come before the growth is computed: in round 1 growth is then 0, so a program run with
    // one round cannot exceed a limit.
    if (round.round == 1) firstRound[round.run] = round.memory.currentKiB;
    const long growth = round.memory.currentKiB - firstRound[round.run];
    // Only the last round is judged; a rise in between that has gone again by then does not count.
    if (maxGrowthKiB >= 0 && round.round == sizes.rounds && growth > maxGrowthKiB) {
      std::printf("%s: resident memory grew by %ld KiB after its first round, more than %ld KiB\n", round.run.c_str(),
                  growth, maxGrowthKiB);
      // Counts instead of stopping, so the remaining runs are still measured.
      ++failed;
    }
    // Keeps the lines already printed if a later round ends the process abruptly.
    std::fflush(stdout);
  });
  const kestrel::reliability::ResidentMemory end = kestrel::reliability::residentMemory();
  std::printf("end: resident %ld KiB, peak %ld KiB\n", end.currentKiB, end.peakKiB);
  return failed == 0 ? 0 : 1;
}
