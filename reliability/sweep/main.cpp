// kestrel-sweep: every routine of the five plug-ins through the simulated
// host with bad input; see reliability/README.md.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Supervisor.h"

namespace {

// Returns the exit status for a bad command line, so main can hand it straight on; 1 is kept for a
// sweep with failures.
int usage() {
  std::fprintf(stderr,
               "usage: kestrel-sweep [--seed S] [--rounds N] [--case-seconds T] [--only TEXT]\n"
               "  --seed S          random choices follow S (default 1); the same S gives the same cases\n"
               "  --rounds N        rounds of random calls across all plug-ins (default 2)\n"
               "  --case-seconds T  a case still running after T s counts as hung (default 120)\n"
               "  --only TEXT       only the batches whose name contains TEXT, e.g. \"image actions\";\n"
               "                    given more than once, those that contain any of them\n");
  return 2;
}

// The whole text must be the number: "12x" stops at the x and is refused, and an empty text leaves
// end at its start. `value` is written even when the answer is false.
bool readNumber(const char* text, long minimum, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= minimum;
}

}  // namespace

int main(int argc, char** argv) {
  kestrel::reliability::SweepOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Every flag takes a value, so a flag standing last is refused before its name is looked at.
    if (i + 1 >= argc) return usage();
    const char* argument = argv[++i];
    long number = 0;
    // Has to come before readNumber, which would refuse the text as no number.
    if (flag == "--only") {
      options.only.push_back(argument);
    } else if (!readNumber(argument, 0, number)) {
      return usage();
    } else if (flag == "--seed") {
      options.seed = uint32_t(number);
    } else if (flag == "--rounds") {
      // Seed and rounds may be 0, but a time limit of 0 fails the condition below and ends in the
      // usage text.
      options.rounds = int(number);
    } else if (flag == "--case-seconds" && number > 0) {
      options.caseSeconds = int(number);
    } else {
      return usage();
    }
  }
  const kestrel::reliability::SweepTotals totals = kestrel::reliability::runSweep(options);
  std::printf("sweep with seed %u and %d random rounds\n", options.seed, options.rounds);
  std::printf("%d passed, %d failed\n", totals.passed, totals.failed);
  return totals.failed == 0 ? 0 : 1;
}
