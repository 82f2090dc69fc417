// kestrel-sweep: every routine of the five plug-ins through the simulated
// host with bad input; see reliability/README.md.
#include <cstdio>

#include "Arguments.h"
#include "Supervisor.h"

int main(int argc, char** argv) {
  using namespace kestrel::reliability;
  const SweepArguments arguments = parseSweepArguments(argc, argv);
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "kestrel-sweep: %s\n%s", arguments.error.c_str(), kSweepUsage);
    return 2;
  }
  const SweepOptions& options = arguments.options;
  const SweepTotals totals = runSweep(options);
  std::printf("sweep with seed %u and %d random rounds\n", options.seed, options.rounds);
  std::printf("%d passed, %d failed\n", totals.passed, totals.failed);
  return totals.failed == 0 ? 0 : 1;
}
